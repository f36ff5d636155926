/*
 * Maps identifiers to factories and creates objects through them. Two maps share one mutex:
 * registered classes, which can be replaced and removed, and built-in ones, which are looked up
 * second and so reappear once a registered class of the same name is removed. Keys are stored in
 * upper case, and lookups convert the identifier likewise. Lookups first make sure the built-in
 * classes are installed.
 */
#include "classtable.h"

#include <QHash>

#include <mutex>

namespace mo {

// Installs the built-in classes (builtins.cpp).
void registerBuiltInClasses();

namespace {

struct Table {
  std::mutex mutex;
  QHash<QString, Factory> registered;
  QHash<QString, Factory> builtIn;
};

Table& table() {
  static Table t;
  return t;
}

// The built-in classes are installed at the first question about the
// table, so that they are present for every lookup.
void ensureBuiltIns() {
  static std::once_flag once;
  // Must run before the caller locks the table: the installation calls addBuiltIn(), which takes
  // the same non-recursive mutex and would deadlock. For the same reason addBuiltIn() must not
  // call this function.
  std::call_once(once, registerBuiltInClasses);
}

}  // namespace

namespace classes {

void add(const QString& identifier, Factory factory) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  t.registered.insert(identifier.toUpper(), std::move(factory));
}

void remove(const QString& identifier) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  t.registered.remove(UpperText(identifier).text());
}

bool contains(const QString& identifier) {
  ensureBuiltIns();
  Table& t = table();
  std::lock_guard lock(t.mutex);
  const UpperText key(identifier);
  return t.registered.contains(key.text()) || t.builtIn.contains(key.text());
}

void addBuiltIn(const QString& identifier, Factory factory) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  t.builtIn.insert(identifier.toUpper(), std::move(factory));
}

}  // namespace classes

ObjectPtr createObject(const QString& identifier) {
  ensureBuiltIns();

  // The factory is copied out under the lock and called after its release, so it may use the class
  // table itself, and a removal meanwhile cannot destroy it while it runs.
  Factory factory;
  {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    const UpperText key(identifier);
    auto it = t.registered.constFind(key.text());
    if (it != t.registered.constEnd()) {
      factory = *it;
    } else if (auto b = t.builtIn.constFind(key.text()); b != t.builtIn.constEnd()) {
      factory = *b;
    }
  }
  if (!factory) {
    throw Error(err::kCannotCreateObject,
                QStringLiteral("ActiveX component can't create object: no class is registered "
                               "as '%1'")
                    .arg(identifier));
  }
  ObjectPtr obj = factory();
  if (!obj) {
    throw Error(err::kCannotCreateObject,
                QStringLiteral("ActiveX component can't create object: '%1'").arg(identifier));
  }
  return obj;
}

}  // namespace mo
