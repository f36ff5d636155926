// Building a new SQLite database file from SQL.
//
// A DatabaseBuilder writes the new database under a temporary name beside
// its final path, inside one transaction, and commit() moves it into place
// in one rename, so a reader never sees a half-built file and a failed
// build leaves the old file untouched. Without commit() the temporary file
// is removed. Every failure throws std::runtime_error naming the file and
// the engine's message.
//
//   mo::DatabaseBuilder db("bin/Mora_CVT.dat");
//   db.script(readTextFile("schema.sql"), "schema.sql");
//   db.run("INSERT INTO corp VALUES (?, ?)", {int64_t{1}, std::string("东风商店")});
//   db.commit();
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <variant>

struct sqlite3;

namespace mo {

// A value bound to one '?' mark: null, an integer, a real or UTF-8 text.
using SqlParam = std::variant<std::nullptr_t, int64_t, double, std::string>;

class DatabaseBuilder {
 public:
  explicit DatabaseBuilder(std::filesystem::path path);
  ~DatabaseBuilder();
  DatabaseBuilder(const DatabaseBuilder&) = delete;
  DatabaseBuilder& operator=(const DatabaseBuilder&) = delete;

  // Runs a script of SQL statements; `origin` names it in error messages.
  void script(const std::string& sql, const std::string& origin);
  // Runs one statement with its '?' marks bound to `params` in order.
  void run(const std::string& sql, std::initializer_list<SqlParam> params);
  // Ends the transaction and moves the file to its final path, replacing
  // what was there.
  void commit();

 private:
  [[noreturn]] void fail(const std::string& what) const;

  std::filesystem::path path_;
  std::filesystem::path temp_;
  sqlite3* db_ = nullptr;
};

// The whole content of a text file; throws std::runtime_error when it
// cannot be read.
std::string readTextFile(const std::filesystem::path& path);

}  // namespace mo
