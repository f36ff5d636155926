// Helpers for the tests of MoCvt.so through its identifiers: the library
// loaded the way a front end loads it, files and locales. Databases are
// made with testdb.h.
#pragma once

#include "object.h"
#include "testdb.h"

#include <QByteArray>
#include <QString>

#include <string>

namespace mo::testing {

// A new "Mocvt.MoLib" object; MoCvt.so is registered through RegisterDll
// at the first call. Throws when that fails.
ObjectPtr newMolib();

QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);

// Switches LC_ALL for the life of the object; ok() is false when the
// locale is not installed.
class LocaleScope {
 public:
  explicit LocaleScope(const char* name);
  ~LocaleScope();
  bool ok() const { return ok_; }

 private:
  std::string saved_;
  bool ok_;
};

}  // namespace mo::testing
