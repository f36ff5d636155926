/*
 * Builds SQLite files for the copy benchmarks and runs the sqlite3 shell as the yardstick. The
 * source and target builders both go through one helper that replaces the file and runs a single
 * SQL script. Errors are not returned: they end the calling process, which a parent waiting in
 * inChild sees as a failed child.
 */
#include "copyfixture.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdlib>

namespace bench {

namespace {

// Shared by src and dst because the copy is a SELECT * that matches columns by position.
const char* const kColumns =
    "(id INTEGER PRIMARY KEY, code VARCHAR(12), NAMEPY VARCHAR(64), city VARCHAR(30), "
    "qty INTEGER, price DOUBLE, ratio REAL, amount CURRENCY, created DATETIME, "
    "shipped DATETIME, note VARCHAR(80), flag SMALLINT)";

void withNewDatabase(const QString& path, const std::string& sql) {
  QFile::remove(path);
  sqlite3* db = nullptr;
  if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
    fail("cannot create database");
  exec(db, sql);
  sqlite3_close(db);
}

}  // namespace

void fail(const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what.c_str());
  std::exit(1);
}

void exec(sqlite3* db, const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    // The message is not freed, since fail() ends the process.
    fail(std::string(message ? message : "sqlite3_exec failed") + ": " + sql);
  }
}

// The recursion emits 1 before it tests the limit, so a `rows` below 1 still gives one row. Row 8,
// for example, gets code C00000008, the first name, price 2.0 and a creation time 296 seconds
// after the start of 2020.
void makeSource(const QString& path, long rows) {
  withNewDatabase(
      path,
      std::string("CREATE TABLE src ") + kColumns +
          "; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
          std::to_string(rows) +
          ") INSERT INTO src SELECT i, printf('C%08d', i), "
          "CASE i % 8 WHEN 0 THEN '王小明' WHEN 1 THEN '李四' WHEN 2 THEN '张伟' "
          "WHEN 3 THEN '西湖龙井' WHEN 4 THEN '曾国强' WHEN 5 THEN '刘芳' "
          "WHEN 6 THEN '陈长江' ELSE '赵行' END, "
          "printf('City %d', i % 500), i % 1000, i * 0.25, (i % 97) / 7.0, (i % 10000) / 100.0, "
          "datetime('2020-01-01', printf('+%d seconds', i * 37)), "
          "datetime('2021-06-01', printf('+%d days', i % 900)), "
          "printf('Note for row %d: delivered', i), i % 2 FROM n");
}

void makeTarget(const QString& path, const std::string& moreSql) {
  withNewDatabase(path, std::string("CREATE TABLE dst ") + kColumns + ";" + moreSql);
}

Run shellCopy(const QString& source, const QString& target) {
  // Made before the child starts, so the measured time covers only the shell and its copy.
  makeTarget(target);
  const std::string attach =
      "ATTACH '" + source.toStdString() + "' AS s; INSERT INTO dst SELECT * FROM s.src;";
  const std::string targetPath = target.toStdString();
  return inChild([&] {
    execlp("sqlite3", "sqlite3", targetPath.c_str(), attach.c_str(), static_cast<char*>(nullptr));
    // Reached only if execlp could not start the shell; the nonzero status makes inChild fail.
    _exit(127);
  });
}

}  // namespace bench
