/*
 * Builds SQLite files directly through sqlite3 and reads them back as text rows. openConnection
 * reaches the same files the other way, through an ADODB.Connection object created by name.
 * RecordingSink serves as the log object of a run and keeps what it is told in its public fields.
 */
#include "testdb.h"

#include "classtable.h"
#include "dbtest.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace mo::testing {

void makeDatabase(const QString& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "") << "\n" << sql;
  // sqlite3_exec allocates the message, so it is released here; after a success it is null, which
  // sqlite3_free accepts.
  sqlite3_free(message);
  sqlite3_close(db);
}

QStringList queryRows(const QString& path, const char* sql) {
  QStringList rows;
  for (const test::Row& row : test::queryRows(path.toStdString(), sql)) {
    QStringList values;
    for (const auto& v : row) {
      values << (v ? QString::fromStdString(*v) : QStringLiteral("<null>"));
    }
    rows << values.join(QLatin1Char('|'));
  }
  return rows;
}

Value openConnection(const QString& path) {
  Value conn(createObject(QStringLiteral("ADODB.Connection")));
  call(conn, QStringLiteral("Open"),
       QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path);
  return conn;
}

Value RecordingSink::invoke(const QString& member, Call kind, Args args) {
  // Built once and shared by all instances, so the handlers reach the object through self.
  static const Dispatch<RecordingSink> table =
      Dispatch<RecordingSink>()
          .method("WriteLog", 1,
                  [](RecordingSink& self, Args a) {
                    self.lines << a[0].toText();
                    return Value(int32_t{1});
                  })
          .method("Mora_SelectCorp", 1,
                  [](RecordingSink& self, Args) { return Value(self.accountId); });
  return table.invoke(*this, member, kind, args);
}

}  // namespace mo::testing
