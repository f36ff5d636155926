/*
 * Gives tests throwaway folders, builds databases through DatabaseBuilder and reads them back with
 * plain SQLite calls. Each read opens its own read-only connection and closes it before returning,
 * so the results are copies that outlive it. Failures surface as std::runtime_error, except in the
 * folder's destructor.
 */
#include "dbtest.h"

#include "dbbuilder.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <memory>
#include <stdexcept>

namespace mo::test {

namespace {

// One deleter serves both handle types. Callers declare the Db before the Stmt, so the statement
// is finalized first; sqlite3_close refuses to close a connection that still has statements.
struct Closer {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Db = std::unique_ptr<sqlite3, Closer>;
using Stmt = std::unique_ptr<sqlite3_stmt, Closer>;

Db openReadOnly(const std::filesystem::path& path) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  // SQLite can hand back a handle even when opening fails, so it is owned before the check and
  // closed on the throw.
  Db db(raw);
  if (rc != SQLITE_OK)
    throw std::runtime_error(path.string() + ": cannot open");
  return db;
}

Stmt prepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
    throw std::runtime_error(sql + ": " + sqlite3_errmsg(db));
  }
  return Stmt(raw);
}

}  // namespace

TempDir::TempDir() {
  // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, which
  // afterwards holds the real folder name.
  std::string pattern = (std::filesystem::temp_directory_path() / "morvane-test-XXXXXX").string();
  if (!mkdtemp(pattern.data()))
    throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
}

TempDir::~TempDir() {
  // The overload with an error code reports failure without throwing, which a destructor must not
  // do.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void buildFromConfig(const std::filesystem::path& file, std::initializer_list<const char*> scripts,
                     const std::string& extraSql) {
  DatabaseBuilder db(file);
  for (const char* name : scripts) {
    db.script(readTextFile(std::filesystem::path(MORVANE_CONFIG) / name), name);
  }
  if (!extraSql.empty())
    db.script(extraSql, "extra rows");
  // A script that throws skips this call, so a partly built database is not committed.
  db.commit();
}

std::vector<Row> queryRows(const std::filesystem::path& path, const std::string& sql) {
  Db db = openReadOnly(path);
  Stmt stmt = prepare(db.get(), sql);
  std::vector<Row> rows;
  int rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    Row row;
    for (int i = 0; i < sqlite3_column_count(stmt.get()); ++i) {
      const auto* text = sqlite3_column_text(stmt.get(), i);
      // A null pointer stands for SQL NULL, while an empty text gives a valid pointer. The text is
      // copied at once because the next step invalidates it.
      if (text) {
        row.emplace_back(reinterpret_cast<const char*>(text));
      } else {
        row.emplace_back();
      }
    }
    rows.push_back(std::move(row));
  }
  // The loop also ends on an error, so anything but SQLITE_DONE means the rows are incomplete.
  if (rc != SQLITE_DONE)
    throw std::runtime_error(sql + ": " + sqlite3_errmsg(db.get()));
  return rows;
}

std::optional<std::string> queryValue(const std::filesystem::path& path, const std::string& sql) {
  const std::vector<Row> rows = queryRows(path, sql);
  // No row at all is an error here, whereas one row holding NULL returns an empty optional.
  if (rows.size() != 1 || rows[0].size() != 1) {
    throw std::runtime_error(sql + ": not a single value");
  }
  return rows[0][0];
}

std::vector<std::string> resultColumns(const std::filesystem::path& path, const std::string& sql) {
  Db db = openReadOnly(path);
  Stmt stmt = prepare(db.get(), sql);
  std::vector<std::string> names;
  for (int i = 0; i < sqlite3_column_count(stmt.get()); ++i) {
    names.emplace_back(sqlite3_column_name(stmt.get(), i));
  }
  return names;
}

}  // namespace mo::test
