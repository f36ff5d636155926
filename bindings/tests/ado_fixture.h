// A temporary folder with SQLite database files, opened through the
// database access objects, for the tests of the bindings.
#pragma once

#include "ado.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace mo {
inline void PrintTo(const Value& v, std::ostream* os) {
  *os << Value::kindName(v.kind());
  if (!v.isNull() && !v.isObject() && v.kind() != Value::Kind::Error) {
    *os << " " << v.toText().toStdString();
  }
}
}  // namespace mo

namespace mo::ado::testing {

class AdoTest : public ::testing::Test {
 protected:
  // Path of `name` in the folder; the file is created empty (an empty
  // file is an empty database) when `create` is set.
  QString file(const QString& name, bool create = true) {
    const QString path = dir_.filePath(name);
    if (create && !QFile::exists(path)) {
      QFile f(path);
      EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    }
    return path;
  }

  std::shared_ptr<Connection> openFile(const QString& path) {
    auto conn = Connection::create();
    conn->open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path);
    return conn;
  }

  // A connection to a fresh database file `name`.
  std::shared_ptr<Connection> openNew(const QString& name = QStringLiteral("test.db")) {
    return openFile(file(name));
  }

  // Runs SQL that returns no rows.
  static void run(Connection& conn, const char* sql) { conn.execute(QString::fromUtf8(sql)); }

  // The first field of the first row of a query.
  static Value scalar(Connection& conn, const QString& sql, std::span<const Value> params = {}) {
    auto rs = conn.execute(sql, params);
    return rs->fields().item(0).value();
  }

  QTemporaryDir dir_;
};

// The description of the error that `body` throws, empty when it threw none.
template <class Body>
QString errorOf(Body&& body) {
  try {
    body();
  } catch (const Error& e) {
    return e.description();
  }
  return QString();
}

}  // namespace mo::ado::testing
