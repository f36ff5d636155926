/*
 * Builds a SQLite database over one connection, with a transaction open from the constructor until
 * commit(). Scripts go through sqlite3_exec and single statements with values through a prepared
 * statement; SQL that fails in either ends in an exception. A non-null db_ marks an unfinished
 * build, which the destructor discards. commit() clears db_, so no SQL may be run through the
 * object afterwards.
 */
#include "dbbuilder.h"

#include <sqlite3.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace mo {

namespace {

// Removes a file and the journal the engine may have left beside it.
void removeDatabaseFile(const std::filesystem::path& file) {
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  std::filesystem::remove(file.string() + "-journal", ignored);
}

}  // namespace

// The process id in the temporary name, as in x.db.tmp-4711, keeps two processes that build the
// same file apart.
DatabaseBuilder::DatabaseBuilder(std::filesystem::path path)
    : path_(std::move(path)),
      temp_(path_.string() + ".tmp-" + std::to_string(static_cast<long>(getpid()))) {
  // A leftover file of the same name would otherwise be opened with its old tables.
  removeDatabaseFile(temp_);
  if (sqlite3_open_v2(temp_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    fail("cannot create");
  }
  script("BEGIN", "builder");
}

DatabaseBuilder::~DatabaseBuilder() {
  if (db_) {
    sqlite3_close(db_);
    removeDatabaseFile(temp_);
  }
}

void DatabaseBuilder::fail(const std::string& what) const {
  std::string message = path_.string() + ": " + what;
  if (db_)
    message += ": " + std::string(sqlite3_errmsg(db_));
  throw std::runtime_error(message);
}

void DatabaseBuilder::script(const std::string& sql, const std::string& origin) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    // The text is copied first because sqlite3_free releases it.
    const std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error(path_.string() + ": " + origin + ": " + message);
  }
}

void DatabaseBuilder::run(const std::string& sql, std::initializer_list<SqlParam> params) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) !=
      SQLITE_OK) {
    fail("cannot prepare \"" + sql + "\"");
  }
  // SQLite numbers the '?' marks from 1.
  int index = 1;
  for (const SqlParam& p : params) {
    if (const auto* i = std::get_if<int64_t>(&p)) {
      sqlite3_bind_int64(stmt, index, *i);
    } else if (const auto* d = std::get_if<double>(&p)) {
      sqlite3_bind_double(stmt, index, *d);
    } else if (const auto* s = std::get_if<std::string>(&p)) {
      sqlite3_bind_text(stmt, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
    } else {
      sqlite3_bind_null(stmt, index);
    }
    ++index;
  }
  const int rc = sqlite3_step(stmt);
  sqlite3_finalize(stmt);
  // A statement that yields a row stops at SQLITE_ROW and counts as a failure too.
  if (rc != SQLITE_DONE)
    fail("cannot run \"" + sql + "\"");
}

void DatabaseBuilder::commit() {
  script("COMMIT", "builder");
  if (sqlite3_close(db_) != SQLITE_OK)
    fail("cannot close");
  db_ = nullptr;
  std::error_code ec;
  std::filesystem::rename(temp_, path_, ec);
  if (ec) {
    // db_ is already null, so the destructor would leave the temporary file behind.
    removeDatabaseFile(temp_);
    throw std::runtime_error(path_.string() + ": cannot move into place: " + ec.message());
  }
}

std::string readTextFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw std::runtime_error(path.string() + ": cannot read");
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad())
    throw std::runtime_error(path.string() + ": cannot read");
  return content.str();
}

}  // namespace mo
