#include "modefine.h"

#include "classtable.h"
#include "codepage.h"
#include "error.h"
#include "kestral.h"
#include "modefine_testing.h"
#include "object.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>

namespace mo::modefine {

// ---------------------------------------------------------------------------
// Registration: the binding to the registration library.
//
// The library is loaded by file name at the first call and each export is
// looked up at its first call; both then stay bound for the life of the
// process. A failed binding is tried again at the next call.

namespace {

using Regsvr = decltype(&VBRegsvr32);

enum Export { kRegister, kUnregister };
constexpr const char* kExportNames[] = {"VBRegsvr32", "VBUnregsvr32"};

struct Binding {
  std::mutex mutex;
  QByteArray file;  // empty: kestral.so beside this module
  void* library = nullptr;
  Regsvr exports[2] = {nullptr, nullptr};
};

Binding& binding() {
  static Binding b;
  return b;
}

// kestral.so in the folder of the module that carries this code: MoCvt.so
// or the program itself.
QByteArray libraryBesideThisModule() {
  Dl_info info;
  link_map* map = nullptr;
  std::filesystem::path module;
  if (dladdr1(reinterpret_cast<void*>(&libraryBesideThisModule), &info,
              reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) != 0 &&
      map != nullptr && map->l_name[0] != '\0') {
    module = map->l_name;
  } else {
    // The main program has no name in its link map.
    std::error_code ignored;
    module = std::filesystem::read_symlink("/proc/self/exe", ignored);
  }
  std::filesystem::path folder = module.parent_path();
  if (folder.empty())
    folder = ".";
  return QByteArray::fromStdString((folder / "kestral.so").native());
}

Regsvr bindExport(Export which) {
  Binding& b = binding();
  std::lock_guard lock(b.mutex);
  if (b.exports[which] != nullptr)
    return b.exports[which];

  const QByteArray file = b.file.isEmpty() ? libraryBesideThisModule() : b.file;
  if (b.library == nullptr) {
    b.library = dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
    if (b.library == nullptr) {
      const bool exists = access(file.constData(), F_OK) == 0;
      throw Error(exists ? err::kFileBindingFailed : err::kFileNotFound,
                  QStringLiteral("%1: %2 (the registration library could not be loaded: %3)")
                      .arg(exists ? QStringLiteral("Error in loading DLL")
                                  : QStringLiteral("File not found"),
                           fromLocalePage(file), QString::fromLocal8Bit(dlerror())));
    }
  }
  auto fn = reinterpret_cast<Regsvr>(dlsym(b.library, kExportNames[which]));
  if (fn == nullptr) {
    throw Error(err::kFileBindingFailed,
                QStringLiteral("Can't find DLL entry point %1 in %2")
                    .arg(QLatin1StringView(kExportNames[which]), fromLocalePage(file)));
  }
  b.exports[which] = fn;
  return fn;
}

// Hands `path` to the export in the locale's code page and writes the
// text converted back into it, as the platform's by-reference text
// arguments do.
int32_t callRegistration(Export which, QString& path) {
  const Regsvr fn = bindExport(which);
  const QByteArray bytes = toLocalePage(path);
  const int32_t result = fn(bytes.constData());
  path = fromLocalePage(bytes);
  return result;
}

}  // namespace

int32_t RegisterDll(QString& path) {
  return callRegistration(kRegister, path);
}

int32_t UnregisterDll(QString& path) {
  return callRegistration(kUnregister, path);
}

namespace testing {

void bindRegistrationLibrary(const QByteArray& file) {
  Binding& b = binding();
  std::lock_guard lock(b.mutex);
  if (b.library != nullptr)
    dlclose(b.library);
  b.library = nullptr;
  b.exports[kRegister] = b.exports[kUnregister] = nullptr;
  b.file = file;
}

}  // namespace testing

// ---------------------------------------------------------------------------
// The connection opener.

namespace {

constexpr int kMinConnectStringLength = 8;

// The first `n` characters of `text`; a negative `n` is an invalid
// argument, as the platform's Left function has it.
QString leftChars(const QString& text, qsizetype n) {
  if (n < 0) {
    throw Error(err::kInvalidArgument,
                QStringLiteral("Invalid procedure call or argument: Left with length %1").arg(n));
  }
  return text.left(n);
}

void setProperty(const Value& conn, const char* name, const QString& value) {
  Value property = get(conn, "Properties", name);
  put(property, "Value", value);
}

}  // namespace

Value OpenConnection(QString& location, QString& userId, QString& dbPassword, QString& engineType,
                     QString& password, QString& connectString) {
  // Jump-on-error: any failure below goes to the recovery block at the end.
  try {
    Value conn(createObject(QStringLiteral("ADODB.Connection")));
    if (connectString.size() >= kMinConnectStringLength) {
      call(conn, "Open", connectString);
      return conn;
    }

    // Continue-on-error for the settings: one that fails is skipped and
    // the open decides.
    ErrorState settings;
    if (engineType.toUpper() == QLatin1StringView("SQLSERVER")) {
      settings.attempt([&] { put(conn, "Provider", "sqloledb"); });
      const qsizetype p = location.indexOf(QLatin1Char('\\')) + 1;  // 0: no backslash
      settings.attempt([&] { setProperty(conn, "Data Source", leftChars(location, p - 1)); });
      settings.attempt([&] { setProperty(conn, "Initial Catalog", location.mid(p)); });
      settings.attempt([&] { setProperty(conn, "User ID", userId); });
      settings.attempt([&] { setProperty(conn, "Password", password); });
    } else {
      settings.attempt([&] { put(conn, "Provider", "Microsoft.Jet.OLEDB.4.0"); });
      if (!engineType.isEmpty()) {
        settings.attempt([&] { setProperty(conn, "Extended Properties", engineType); });
      }
      settings.attempt([&] { setProperty(conn, "Data Source", location); });
      if (!userId.isEmpty())
        settings.attempt([&] { setProperty(conn, "User ID", userId); });
      if (!password.isEmpty())
        settings.attempt([&] { setProperty(conn, "Password", password); });
      if (!dbPassword.isEmpty()) {
        settings.attempt([&] { setProperty(conn, "Jet OLEDB:Database Password", dbPassword); });
      }
    }

    call(conn, "Open");
    return conn;
  } catch (const std::exception&) {
    // Recovery block: no object. The failure is not reported; callers
    // test for no object and write their own message.
    return Value(ObjectPtr());
  }
}

}  // namespace mo::modefine
