#include "mocvt_testing.h"

#include "classtable.h"
#include "modefine.h"
#include "modefine_testing.h"

#include <QFile>

#include <sqlite3.h>

#include <clocale>
#include <stdexcept>

namespace mo::testing {

ObjectPtr newMolib() {
  static const bool registered = [] {
    // The test program lives outside <build>/bin, where kestral.so is.
    modefine::testing::bindRegistrationLibrary(KESTRAL_SO);
    QString path = QStringLiteral(MOCVT_SO);
    return modefine::RegisterDll(path) != 0;
  }();
  if (!registered)
    throw std::runtime_error("RegisterDll of " MOCVT_SO " failed");
  return createObject(QStringLiteral("Mocvt.MoLib"));
}

void makeDatabase(const QString& path, const char* sql) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open(QFile::encodeName(path).constData(), &db);
  char* message = nullptr;
  if (rc != SQLITE_OK || sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string what = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    sqlite3_close(db);
    throw std::runtime_error("making " + path.toStdString() + ": " + what);
  }
  sqlite3_close(db);
}

Value openDatabase(const QString& path) {
  QString location = path;
  QString none[5];
  return modefine::OpenConnection(location, none[0], none[1], none[2], none[3], none[4]);
}

QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
    throw std::runtime_error("cannot write " + path.toStdString());
  }
}

LocaleScope::LocaleScope(const char* name) : saved_(std::setlocale(LC_ALL, nullptr)) {
  ok_ = std::setlocale(LC_ALL, name) != nullptr;
}

LocaleScope::~LocaleScope() {
  std::setlocale(LC_ALL, saved_.c_str());
}

}  // namespace mo::testing
