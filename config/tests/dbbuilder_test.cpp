// Building a database file: all or nothing.
#include "dbbuilder.h"
#include "dbtest.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace mo::test {
namespace {

// Counts the direct entries of the folder, so a leftover file beside the database shows as a count
// above 1.
size_t filesIn(const std::filesystem::path& dir) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir))
    ++n;
  return n;
}

TEST(DatabaseBuilderTest, ReplacesTheFileOnlyWhenEveryStatementRan) {
  TempDir dir;
  const std::filesystem::path file = dir / "Mora_CVT.dat";
  {
    DatabaseBuilder db(file);
    db.script("CREATE TABLE t (name TEXT); INSERT INTO t VALUES ('old');", "first");
    db.commit();
  }

  // A failing script and a failing statement leave the old file and nothing else.
  EXPECT_THROW(
      {
        DatabaseBuilder db(file);
        db.script("CREATE TABLE t (name TEXT); INSERT INTO nowhere VALUES (1);", "broken");
        db.commit();
      },
      std::runtime_error);
  // Here the script succeeds and the null bound to a NOT NULL column makes run throw, so a table
  // already created must be dropped with the rest.
  EXPECT_THROW(
      {
        DatabaseBuilder db(file);
        db.script("CREATE TABLE t (name TEXT NOT NULL)", "second");
        db.run("INSERT INTO t VALUES (?)", {nullptr});
      },
      std::runtime_error);
  // Neither failed build inserted a name, so reading "old" proves that the first file is still in
  // place.
  EXPECT_EQ(queryValue(file, "SELECT group_concat(name) FROM t"), "old");
  EXPECT_EQ(filesIn(dir.path()), 1u);

  {
    DatabaseBuilder db(file);
    db.script("CREATE TABLE t (name TEXT, n INTEGER, x REAL)", "third");
    // The apostrophe would end a quoted SQL literal, so this value arrives whole only if it is
    // bound as a parameter.
    db.run("INSERT INTO t VALUES (?, ?, ?)", {std::string("O'Neil 张"), int64_t{7}, 2.5});
    db.run("INSERT INTO t VALUES (?, ?, ?)", {nullptr, nullptr, nullptr});
    db.commit();
  }
  // The reader returns text for numbers too, hence "7" and "2.5"; the nulls come back as empty
  // optionals, which differ from empty strings.
  EXPECT_EQ(queryRows(file, "SELECT name, n, x FROM t"),
            (std::vector<Row>{{"O'Neil 张", "7", "2.5"}, {{}, {}, {}}}));
  EXPECT_EQ(filesIn(dir.path()), 1u);
}

TEST(DatabaseBuilderTest, ErrorsNameTheFileAndTheScript) {
  TempDir dir;
  try {
    DatabaseBuilder db(dir / "x.db");
    db.script("CREATE TABLE", "schema.sql");
    // Without this line a script that wrongly succeeds would let the test pass, as the checks sit
    // in the handler.
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("x.db"), std::string::npos) << message;
    EXPECT_NE(message.find("schema.sql"), std::string::npos) << message;
  }
  EXPECT_THROW(readTextFile(dir / "missing.sql"), std::runtime_error);
}

}  // namespace
}  // namespace mo::test
