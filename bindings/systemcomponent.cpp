/*
 * Builds factories that put off dlopen() until an object is first asked for. Copies of one factory
 * share a single Loader and so its cached export pointer. create() reads that pointer without a
 * lock; only while it is null does it go through load(), which looks the export up under the
 * mutex.
 */
#include "systemcomponent.h"

#include <QFileInfo>

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace mo {

namespace {

// Any object of libmobindings.so: dladdr() on it names the library's file.
const char kAnchor = 0;

QString bindingsFolder() {
  Dl_info info{};
  if (dladdr(&kAnchor, &info) == 0 || !info.dli_fname)
    return QString();
  return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

// One system component library, loaded at most once and never unloaded:
// objects it made may live until the process ends.
class Loader {
 public:
  Loader(QString identifier, QString file)
      : identifier_(std::move(identifier)), file_(std::move(file)) {}

  ObjectPtr create() {
    SystemComponentCreator creator = creator_.load(std::memory_order_acquire);
    if (!creator)
      creator = load();
    ObjectPtr obj;
    creator(&obj);
    return obj;
  }

 private:
  SystemComponentCreator load() {
    std::lock_guard lock(mutex_);
    // A thread that waited for the mutex finds the pointer another has stored meanwhile. A relaxed
    // read is enough, as the mutex already orders the two.
    if (SystemComponentCreator c = creator_.load(std::memory_order_relaxed))
      return c;
    const QString path = bindingsFolder() + QLatin1Char('/') + file_;
    void* handle = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
      throw failure(QString::fromLocal8Bit(dlerror()));
    auto c = reinterpret_cast<SystemComponentCreator>(dlsym(handle, kSystemComponentExport));
    if (!c) {
      // Copied before dlclose(), which may overwrite or free the text dlerror() returned.
      const QString why = QString::fromLocal8Bit(dlerror());
      dlclose(handle);
      throw failure(why);
    }
    // Pairs with the acquire load in create(), which runs without the mutex.
    creator_.store(c, std::memory_order_release);
    return c;
  }

  Error failure(const QString& why) const {
    return Error(
        err::kCannotCreateObject,
        QStringLiteral("ActiveX component can't create object: '%1' (%2)").arg(identifier_, why));
  }

  const QString identifier_;
  const QString file_;
  std::mutex mutex_;
  std::atomic<SystemComponentCreator> creator_{nullptr};
};

}  // namespace

Factory systemComponent(const QString& identifier, const QString& file) {
  auto loader = std::make_shared<Loader>(identifier, file);
  return [loader] { return loader->create(); };
}

}  // namespace mo
