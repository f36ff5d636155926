#include "testdb.h"

#include "classtable.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace mo::testing {

void makeDatabase(const QString& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "") << "\n" << sql;
  sqlite3_free(message);
  sqlite3_close(db);
}

QStringList queryRows(const QString& path, const char* sql) {
  QStringList rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << path.toStdString();
    sqlite3_close(db);
    return rows;
  }
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sqlite3_errmsg(db) << ": " << sql;
  } else {
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      QStringList row;
      for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        const unsigned char* text = sqlite3_column_text(stmt, i);
        row << (text ? QString::fromUtf8(reinterpret_cast<const char*>(text))
                     : QStringLiteral("<null>"));
      }
      rows << row.join(QLatin1Char('|'));
    }
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return rows;
}

Value openConnection(const QString& path) {
  Value conn(createObject(QStringLiteral("ADODB.Connection")));
  call(conn, QStringLiteral("Open"),
       QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path);
  return conn;
}

Value RecordingSink::invoke(const QString& member, Call kind, Args args) {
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
