// The conversion run: its log, early stops, step order and the account
// substitution, over a small configuration, source and target database.
#include "modriver.h"
#include "testdb.h"

#include <gtest/gtest.h>

namespace mo {
namespace {

using testing::makeDatabase;
using testing::queryRows;

// Each test gets a fresh folder holding a configuration, a source and a target database, plus its
// own driver and sink, so rows and log lines never carry over from one test to another.
class ConversionRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    configPath = dir.filePath("Mora_CVT.dat");
    sourcePath = dir.filePath("source.db");
    targetPath = dir.filePath("target.db");
    // The step tables tran and tranlist start empty. A test adds its rows by calling makeDatabase
    // again on the same path, which therefore has to keep the tables and rows already there.
    makeDatabase(
        configPath,
        "CREATE TABLE Mora_Driver (DeviceID INTEGER, DeviceName VARCHAR(50) COLLATE NOCASE,"
        " EngineType VARCHAR(50), UserName VARCHAR(50), PassWord VARCHAR(50),"
        " oledbname VARCHAR(50), ConnectString VARCHAR(255), Plugin VARCHAR(50));"
        "CREATE TABLE [tran] (DeviceName VARCHAR(50) COLLATE NOCASE, step INTEGER,"
        " [table] VARCHAR(50), SQLstring MEMO);"
        "CREATE TABLE tranlist (DeviceName VARCHAR(50) COLLATE NOCASE, step INTEGER,"
        " segname VARCHAR(50), sqlstring MEMO);"
        "INSERT INTO Mora_Driver (DeviceID, DeviceName) VALUES (1, 'Shop'),"
        " (2, 'Bob''s Shop'), (3, 'Empty');");
    makeDatabase(sourcePath,
                 "CREATE TABLE item (Code TEXT, Name TEXT);"
                 "INSERT INTO item VALUES ('G1', 'Tea'), ('G2', 'Rice');");
    // There is deliberately no table named missing, so a step that names it fails in the transfer
    // itself. Acc and Acc2 are two columns so that one statement can carry the account token
    // twice.
    makeDatabase(targetPath,
                 "CREATE TABLE goods (Code VARCHAR(10), Name VARCHAR(20), Acc INTEGER,"
                 " Acc2 INTEGER, Other VARCHAR(20), Note VARCHAR(20));"
                 "CREATE TABLE unit (Code VARCHAR(10), Name VARCHAR(20));");
    // The account set the run converts into. 7 shows up in the converted rows, and a test sets 0
    // or -1 to make the choice fail.
    sink->accountId = 7;
  }

  // MoConvert takes its texts by reference, so each needs a named variable here. An empty location
  // or config selects the fixture's own database, so an empty path cannot be tested through this
  // helper, nor can another target.
  int32_t run(const char* source, const QString& location = {}, const QString& config = {}) {
    QString mdb = config.isEmpty() ? configPath : config;
    QString name = QString::fromUtf8(source);
    QString sDBN = location.isEmpty() ? sourcePath : location;
    QString tName = QStringLiteral("Morvane");
    QString tDBN = targetPath;
    Value sinkValue(sink);
    return driver.MoConvert(mdb, name, sDBN, tName, tDBN, sinkValue);
  }

  QTemporaryDir dir;
  QString configPath, sourcePath, targetPath;
  Modriver driver;
  std::shared_ptr<testing::RecordingSink> sink = std::make_shared<testing::RecordingSink>();
};

// The steps are inserted as 20, 10, 30 but must run by step number: goods, unit, missing. The
// failing last step does not change the result 1 or suppress the end line.
TEST_F(ConversionRunTest, FullRunLogsEveryStepInOrderAndSubstitutesTheAccount) {
  // Doubled quotes are one quote in the stored text, so the driver sees 'REP_Account' with its
  // quotes. The rule for Note turns into SELECT 7 || '/' || 7 and overrides the 'x' of the main
  // statement. The last rule belongs to the source system Other, so it must leave Name alone for
  // Shop.
  makeDatabase(configPath,
               "INSERT INTO [tran] VALUES ('Shop', 20, 'unit', 'SELECT Code FROM item');"
               "INSERT INTO [tran] VALUES ('Shop', 10, 'goods',"
               " 'SELECT Code, Name, ''REP_Account'' AS Acc, ''REP_Account'' AS Acc2,"
               " ''rep_account'' AS Other, ''x'' AS Note FROM item');"
               "INSERT INTO [tran] VALUES ('Shop', 30, 'missing', 'SELECT Code FROM item');"
               "INSERT INTO tranlist VALUES ('Shop', 10, 'Note',"
               " 'SELECT ''REP_Account'' || ''/'' || ''REP_Account'' AS Note');"
               "INSERT INTO tranlist VALUES ('Other', 10, 'Name', 'AxCall Never.Called,X');");
  EXPECT_EQ(run("Shop"), 1);
  // Nine lines: the heading, two for each successful step, three for the failed one (table,
  // description, failure mark) and the end line.
  ASSERT_EQ(sink->lines.size(), 9) << sink->lines.join('\n').toStdString();
  EXPECT_EQ(sink->lines[0], "转换Shop到Morvane");
  EXPECT_EQ(sink->lines.mid(1, 4),
            QStringList({"转换表goods...", "成功", "转换表unit...", "成功"}));
  EXPECT_EQ(sink->lines[5], "转换表missing...");
  EXPECT_EQ(sink->lines[7], "▲失败");  // line 6 is the transfer's own description
  EXPECT_EQ(sink->lines[8], "结束");
  // The lower-case rep_account arrives as plain text because the account token is matched with
  // regard to case.
  EXPECT_EQ(queryRows(targetPath, "SELECT Code, Name, Acc, Acc2, Other, Note FROM goods"),
            QStringList({"G1|Tea|7|7|rep_account|7/7", "G2|Rice|7|7|rep_account|7/7"}));
  EXPECT_EQ(driver.REPEX_CVTID.size(), 8);
}

// Rules are found by source system and step number, not by table, so the single Name rule applies
// to both steps numbered 5. Its stored token ''REP_Code'' takes the Code of the current row,
// giving N-G1 and N-G2 in each table. The apostrophe in the system's name also has to survive the
// lookups.
TEST_F(ConversionRunTest, StepsWithTheSameNumberBothRunWithTheirSharedRules) {
  makeDatabase(
      configPath,
      "INSERT INTO [tran] VALUES ('Bob''s Shop', 5, 'unit', 'SELECT Code, Name FROM item');"
      "INSERT INTO [tran] VALUES ('Bob''s Shop', 5, 'goods', 'SELECT Code, Name FROM item');"
      "INSERT INTO tranlist VALUES ('Bob''s Shop', 5, 'Name',"
      " 'SELECT ''N-'' || ''''REP_Code'''' AS Name');");
  EXPECT_EQ(run("Bob's Shop"), 1);
  EXPECT_EQ(sink->lines.size(), 6) << sink->lines.join('\n').toStdString();
  EXPECT_EQ(queryRows(targetPath, "SELECT Name FROM unit UNION ALL SELECT Name FROM goods"),
            QStringList({"N-G1", "N-G2", "N-G1", "N-G2"}));
}

// With no SQL text the table is still announced before the failure mark; with no table name only
// the mark is logged. Neither adds a description line as a failed transfer does, and step 3 still
// runs.
TEST_F(ConversionRunTest, IncompleteStepRowsFailAndTheRunGoesOn) {
  makeDatabase(configPath,
               "INSERT INTO [tran] VALUES ('Shop', 1, 'goods', NULL);"
               "INSERT INTO [tran] VALUES ('Shop', 2, NULL, 'SELECT Code FROM item');"
               "INSERT INTO [tran] VALUES ('Shop', 3, 'unit', 'SELECT Code FROM item');");
  EXPECT_EQ(run("Shop"), 1);
  EXPECT_EQ(sink->lines, QStringList({"转换Shop到Morvane", "转换表goods...", "▲失败", "▲失败",
                                      "转换表unit...", "成功", "结束"}));
  EXPECT_EQ(queryRows(targetPath, "SELECT Code FROM unit"), QStringList({"G1", "G2"}));
  EXPECT_TRUE(queryRows(targetPath, "SELECT * FROM goods").isEmpty());
}

TEST_F(ConversionRunTest, SourceSystemWithoutStepsEndsNormally) {
  EXPECT_EQ(run("Empty"), 1);
  EXPECT_EQ(sink->lines, QStringList({"转换Empty到Morvane", "结束"}));
}

// Every stop returns 0 and leaves exactly two lines, the heading and the reason, without the end
// line. One driver object serves all the cases, so a stopped run must not disturb the next.
TEST_F(ConversionRunTest, EarlyStopsLogTheirLineAndNoEnd) {
  // The folder nowhere does not exist either, so even an open that would create a missing file
  // fails.
  const QString missing = dir.filePath("nowhere/none.db");
  const struct {
    const char* source;
    QString location;
    QString config;
    int32_t account;
    QString line;
  } cases[] = {
      {"Shop", {}, missing, 7, "▲打开" + missing + "失败！"},
      {"Nobody", {}, {}, 7, "▲非法驱动名称：Nobody"},
      {"shop'", {}, {}, 7, "▲非法驱动名称：shop'"},
      {"Shop", missing, {}, 7, "▲原数据库" + missing + "不能被打开"},
      {"Shop", {}, {}, 0, "▲选择帐套错误或没有帐到存在"},
      {"Shop", {}, {}, -1, "▲选择帐套错误或没有帐到存在"},
  };
  for (const auto& c : cases) {
    sink->lines.clear();
    sink->accountId = c.account;
    EXPECT_EQ(run(c.source, c.location, c.config), 0) << c.line.toStdString();
    EXPECT_EQ(sink->lines, QStringList({QStringLiteral("转换") + c.source + "到Morvane", c.line}));
  }

  // The target is opened from tDBN, which run() fixes to the good path, so this case calls the
  // driver directly.
  sink->lines.clear();
  sink->accountId = 7;
  QString mdb = configPath, name = "Shop", sDBN = sourcePath, tName = "Morvane", tDBN = missing;
  Value sinkValue(sink);
  EXPECT_EQ(driver.MoConvert(mdb, name, sDBN, tName, tDBN, sinkValue), 0);
  EXPECT_EQ(sink->lines,
            QStringList({"转换Shop到Morvane", "▲目标数据库" + missing + "不能被打开"}));
}

// None of these sources can be opened, and the path in the failure line shows how it was put
// together. The join adds its slash without checking for one, so a location ending in a slash
// yields two: src//data.db.
TEST_F(ConversionRunTest, SourceLocationJoinsTheDriverFileName) {
  makeDatabase(
      configPath,
      "INSERT INTO Mora_Driver (DeviceID, DeviceName, oledbname) VALUES (4, 'Sub', 'data.db');"
      "INSERT INTO Mora_Driver (DeviceID, DeviceName, ConnectString)"
      " VALUES (5, 'Text', '');");
  const QString folder = dir.filePath("src");
  const struct {
    const char* source;
    QString location;
    QString opened;
  } cases[] = {
      {"Sub", folder, folder + "/data.db"},
      {"Sub", folder + "/", folder + "//data.db"},
      // An empty connection text makes the location a connection text, which
      // a plain path is not.
      {"Text", sourcePath, sourcePath},
  };
  for (const auto& c : cases) {
    sink->lines.clear();
    EXPECT_EQ(run(c.source, c.location), 0);
    ASSERT_EQ(sink->lines.size(), 2);
    EXPECT_EQ(sink->lines[1], "▲原数据库" + c.opened + "不能被打开");
  }
}

// writeToSink skips a sink that holds no object, but MoConvert does not run without one: it throws
// to its caller instead of returning 0.
TEST_F(ConversionRunTest, ASinkWithoutObjectIsAFailureOfTheCaller) {
  QString mdb = configPath, name = "Shop", sDBN = sourcePath, tName = "Morvane", tDBN = targetPath;
  Value nothing;
  EXPECT_THROW(driver.MoConvert(mdb, name, sDBN, tName, tDBN, nothing), Error);
}

// Two digits each, with leading zeros: the 7th at 09:05:03 gives 07090503. Month and year are not
// part of it, so the same text can come back in another month.
TEST(ConversionIdTest, IsDayHourMinuteSecond) {
  EXPECT_EQ(Modriver::conversionId(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3))), "07090503");
  EXPECT_EQ(Modriver::conversionId(QDateTime(QDate(2026, 1, 25), QTime(23, 59, 59))), "25235959");
  // The quotes belong to the token and vanish with it, leaving a bare number. Text without the
  // quotes or in another case stays as it is.
  EXPECT_EQ(
      Modriver::substituteAccount("a 'REP_Account' b 'REP_Account' 'rep_account' REP_Account", 12),
      "a 12 b 12 'rep_account' REP_Account");
}

}  // namespace
}  // namespace mo
