// Helpers for the tests of MoCvt.so: the library loaded the way a front
// end loads it, scratch folders and SQLite databases made on disk.
#pragma once

#include "object.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <string>

namespace mo::testing {

// A new "Mocvt.MoLib" object; MoCvt.so is registered through RegisterDll
// at the first call. Throws when that fails.
ObjectPtr newMolib();

// Creates (or extends) the SQLite database `path` by running `sql`.
// Throws with SQLite's message when a statement fails.
void makeDatabase(const QString& path, const char* sql);

// An open connection to the database `path`, made by OpenConnection.
Value openDatabase(const QString& path);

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
