// Test support: temporary folders, databases built from the SQL texts of
// config/, and reading a SQLite file directly to check what a build step
// or a conversion left in it without going through the code under test.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace mo::test {

// A fresh folder under the system's temporary folder, removed with all its
// content when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Builds the database `file` from SQL scripts of config/ (for example
// "morvane.sql"), run in the order given, then `extraSql`.
void buildFromConfig(const std::filesystem::path& file, std::initializer_list<const char*> scripts,
                     const std::string& extraSql = {});

// One row: each column's value as UTF-8 text, or nothing for null.
using Row = std::vector<std::optional<std::string>>;

// All rows of `sql` run on the database file `path` (opened read-only);
// throws std::runtime_error when the file or the query fails.
std::vector<Row> queryRows(const std::filesystem::path& path, const std::string& sql);

// The single value of a one-row, one-column query (nothing for null).
std::optional<std::string> queryValue(const std::filesystem::path& path, const std::string& sql);

// The names of the result columns of `sql`, prepared on `path` but not run;
// throws std::runtime_error when the statement does not prepare.
std::vector<std::string> resultColumns(const std::filesystem::path& path, const std::string& sql);

}  // namespace mo::test
