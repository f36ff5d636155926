// mocvt end to end: the program run as a user runs it, in an installation
// of its own, on real databases in temporary folders.
#include "dbbuilder.h"
#include "installation.h"
#include "morvanetarget.h"
#include "shopsource.h"

#include <QFile>

#include <regex>

#include <gtest/gtest.h>

#include <regex>

namespace mo::test {
namespace {

// The texts given to --account. They must match the names in kTwoSets character for character,
// since a name that no set carries ends the run with exit code 1.
const QString kFirst = QStringLiteral("东风商贸有限公司");
const QString kSecond = QStringLiteral("西湖分店");
const cli::AccountSet kTwoSets[] = {{101, "东风商贸有限公司"}, {102, "西湖分店"}};

// MORVANE_CONFIG comes from the build. An unreadable schema makes readTextFile throw, which fails
// the test before a target is built.
std::string morvaneSchema() {
  return readTextFile(std::filesystem::path(MORVANE_CONFIG) / "morvane.sql");
}

// The file is opened without text translation, so the CR LF ends stay in the result and a caller
// has to convert them before comparing with LF text. A file that cannot be opened gives an empty
// string.
QString readAll(const std::filesystem::path& file) {
  QFile f(qpath(file));
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Results are compared as text, so an expected count is written "7". A missing value becomes
// "<null>", which equals no number and shows up in the failure message.
std::string count(const std::filesystem::path& db, const std::string& sql) {
  return queryValue(db, sql).value_or("<null>");
}

// The log of a run that converted every step.
QStringList fullRunLog(const QString& source) {
  QStringList lines = {QStringLiteral("转换%1到Morvane").arg(source)};
  // The tables stand in step order, and that order matters: the lookups of goods need the units
  // and suppliers, a bill needs its customer, and a sale line needs its bill and its goods. With
  // the opening and closing lines this makes 1 + 6 * 2 + 1 = 14 texts.
  for (const char* table : {"unit", "supplier", "customer", "goods", "salebill", "saleitem"}) {
    lines << QStringLiteral("转换表%1...").arg(QString::fromUtf8(table)) << QStringLiteral("成功");
  }
  return lines << QStringLiteral("结束");
}

// The rows that one conversion of the sample leaves in account set `id`.
void expectSampleConverted(const std::filesystem::path& target, int id) {
  // Limiting each query to one account set lets the same checks run on a target that holds several
  // converted sets. The leading blank allows the text to be appended straight to a table name.
  const std::string acc = " WHERE AccountID = " + std::to_string(id);
  EXPECT_EQ(count(target, "SELECT count(*) FROM unit" + acc), "7");
  EXPECT_EQ(count(target, "SELECT count(*) FROM supplier" + acc), "4");
  EXPECT_EQ(count(target, "SELECT count(*) FROM customer" + acc), "5");
  EXPECT_EQ(count(target, "SELECT count(*) FROM goods" + acc), "8");
  EXPECT_EQ(count(target, "SELECT count(*) FROM salebill" + acc), "12");
  EXPECT_EQ(count(target, "SELECT count(*) FROM saleitem" + acc), "30");

  // Nulls became empty texts and zeros, quotes left the texts, and the
  // row counter numbered the customers.
  EXPECT_EQ(queryRows(target,
                      "SELECT CustCode, CustName, Phone, Address, CreditLimit = 0, SortNo "
                      "FROM customer" +
                          acc + " ORDER BY CustCode"),
            (std::vector<Row>{
                {"C001", "张三便利店", "13800000001", "北京市朝阳区建国路88号", "0", "0"},
                {"C002", "李四超市", "", "", "1", "1"},
                {"C003", "OBriens Deli", "021-55501010", "上海市静安区南京西路1266号", "0", "2"},
                {"C004", "长安大酒店", "029-88886666", "西安市长安区韦曲街道", "0", "3"},
                {"C005", "零售客户", "", "", "1", "4"},
            }));

  // The lookups found units and suppliers of the same account set.
  EXPECT_EQ(queryRows(target,
                      "SELECT g.GoodsCode, g.GoodsName, g.Size, u.UnitName, s.SuppName, "
                      "printf('%.2f/%.2f', g.Price, g.Cost) FROM goods g "
                      "JOIN unit u ON u.ID = g.UnitID AND u.AccountID = g.AccountID "
                      "JOIN supplier s ON s.ID = g.SupplierID AND s.AccountID = g.AccountID"
                      " WHERE g.AccountID = " +
                          std::to_string(id) + " ORDER BY g.GoodsCode"),
            (std::vector<Row>{
                {"G001", "西湖龙井", "250g", "盒", "杭州西湖茶叶公司", "128.00/86.50"},
                {"G002", "青岛啤酒", "500ml", "瓶", "青岛啤酒华东经销处", "4.50/3.20"},
                {"G003", "Lays 薯片", "70g", "包", "Marys Food Supply", "6.80/4.10"},
                {"G004", "重庆火锅底料", "400g", "袋", "重庆德庄食品厂", "18.80/12.00"},
                {"G005", "长城干红", "750ml", "瓶", "青岛啤酒华东经销处", "68.00/45.00"},
                {"G006", "农夫山泉", "550ml", "瓶", "青岛啤酒华东经销处", "2.00/1.20"},
                {"G007", "散装大米", "", "kg", "重庆德庄食品厂", "5.60/0.00"},
                {"G008", "Coca-Cola", "330ml", "瓶", "青岛啤酒华东经销处", "3.00/1.90"},
            }));

  // The inner join drops a bill whose CustomerID finds no customer in its own account set, so a
  // failed lookup shows as a missing row here.
  EXPECT_EQ(
      queryRows(target,
                "SELECT b.BillNo, b.BillDate, c.CustName, b.Operator, b.Memo "
                "FROM salebill b JOIN customer c ON c.ID = b.CustomerID "
                "AND c.AccountID = b.AccountID WHERE b.AccountID = " +
                    std::to_string(id) +
                    " AND b.BillNo IN ('XS0001', 'XS0004')"
                    " ORDER BY b.BillNo"),
      (std::vector<Row>{{"XS0001", "2003-03-01 00:00:00", "长安大酒店", "小王", ""},
                        {"XS0004", "2003-03-07 00:00:00", "OBriens Deli", "小李", "送货上门"}}));

  // Every line found its bill and its goods; SeqNo counts the lines from 0.
  EXPECT_EQ(
      count(target,
            "SELECT count(*) || ' ' || min(i.SeqNo) || ' ' || max(i.SeqNo) || ' ' || "
            "printf('%.2f', sum(i.Amount)) || ' ' || printf('%.2f', sum(i.Qty * i.Price)) "
            "FROM saleitem i JOIN salebill b ON b.ID = i.BillID AND b.AccountID = i.AccountID "
            "JOIN goods g ON g.ID = i.GoodsID AND g.AccountID = i.AccountID "
            "WHERE i.AccountID = " +
                std::to_string(id)),
      "30 0 29 6135.10 6135.10");

  // One conversion id, 8 digits, stamped into every row of the run.
  const std::vector<Row> ids =
      queryRows(target, "SELECT DISTINCT CvtID FROM (SELECT CvtID FROM unit" + acc +
                            " UNION ALL SELECT CvtID FROM supplier" + acc +
                            " UNION ALL SELECT CvtID FROM "
                            "customer" +
                            acc + " UNION ALL SELECT CvtID FROM goods" + acc +
                            " UNION ALL SELECT CvtID FROM salebill" + acc +
                            " UNION ALL SELECT CvtID FROM saleitem" + acc + ")");
  // This has to be an ASSERT, because the next check reads ids[0]. Rows stamped with different
  // ids, or no rows at all, stop here.
  ASSERT_EQ(ids.size(), 1u);
  // The null test comes first so that an empty optional is not dereferenced. The pattern must
  // match the whole text and bounds its four pairs of digits by 39, 29, 59 and 59: 25235959
  // passes, 25236000 does not.
  EXPECT_TRUE(ids[0][0] &&
              std::regex_match(*ids[0][0], std::regex("[0-3][0-9][0-2][0-9][0-5][0-9][0-5][0-9]")))
      << ids[0][0].value_or("<null>");
}

// A source and a Morvane target with the given account sets, in `dir`.
struct SampleDatabases {
  // The struct keeps paths and not the TempDir itself, so `dir` has to stay in scope for as long
  // as the databases are used.
  SampleDatabases(const TempDir& dir, std::span<const cli::AccountSet> sets)
      : folder(dir.path()), target(dir / "Morvane.db") {
    // The data file needs exactly this name, because --from passes the folder alone and the
    // program looks for the file inside it.
    cli::makeShopSource(dir / cli::kShopDataFile);
    cli::makeMorvaneTarget(target, morvaneSchema(), sets);
  }
  // `more` goes after the fixed arguments, so their positions do not change; FailedRunsExitOne
  // relies on this when it replaces the source name at index 2. Without `more` no account set is
  // named.
  QStringList runArgs(const QStringList& more = {}) const {
    return QStringList{QStringLiteral("run"),
                       QStringLiteral("--source"),
                       QStringLiteral("EasyShop 2000"),
                       QStringLiteral("--from"),
                       qpath(folder),
                       QStringLiteral("--to"),
                       qpath(target)} +
           more;
  }
  std::filesystem::path folder;
  std::filesystem::path target;
};

TEST(MocvtUsageTest, WrongCommandLinesExitTwoWithTheUsage) {
  Installation inst;
  // In order: no command, an unknown command, missing options (all of them, then --from and --to,
  // then --source), a surplus argument, --account and --config without their values, and an
  // unknown option.
  const QStringList cases[] = {
      {},
      {QStringLiteral("convert")},
      {QStringLiteral("run")},
      {QStringLiteral("run"), QStringLiteral("--source"), QStringLiteral("EasyShop 2000")},
      {QStringLiteral("run"), QStringLiteral("--from"), QStringLiteral("a"), QStringLiteral("--to"),
       QStringLiteral("b")},
      {QStringLiteral("run"), QStringLiteral("--source"), QStringLiteral("s"),
       QStringLiteral("--from"), QStringLiteral("a"), QStringLiteral("--to"), QStringLiteral("b"),
       QStringLiteral("extra")},
      {QStringLiteral("run"), QStringLiteral("--source"), QStringLiteral("s"),
       QStringLiteral("--from"), QStringLiteral("a"), QStringLiteral("--to"), QStringLiteral("b"),
       QStringLiteral("--account")},
      {QStringLiteral("list"), QStringLiteral("--config")},
      {QStringLiteral("demo"), QStringLiteral("--bogus")},
  };
  for (const QStringList& args : cases) {
    const ProgramRun run = inst.mocvt(args);
    // Exit code 2 is kept for command lines that cannot be understood; a well-formed command that
    // fails exits with 1, as the later tests expect.
    EXPECT_EQ(run.exitCode, 2) << args.join(' ').toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Usage: mocvt"))) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
  }
  // None of the cases may get as far as starting a log.
  EXPECT_FALSE(std::filesystem::exists(inst.log()));

  // Help that was asked for is a success even though the required options of run are absent, and
  // its text goes to standard output instead of standard error.
  const ProgramRun help = inst.mocvt({QStringLiteral("run"), QStringLiteral("--help")});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.out.contains(QStringLiteral("--account"))) << help.out.toStdString();
}

TEST(MocvtListTest, ListsTheShippedSourceSystem) {
  Installation inst;
  const ProgramRun run = inst.mocvt({QStringLiteral("list")});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  // Comparing the whole output also shows that nothing but the names is printed to standard
  // output.
  EXPECT_EQ(run.out, QStringLiteral("EasyShop 2000\n"));
}

TEST(MocvtListTest, ListsByDeviceIdWithDuplicatesAndFailsOnAMissingDatabase) {
  Installation inst;
  TempDir dir;
  const std::filesystem::path config = dir / "other.dat";
  // The rows are inserted out of order so that sorting is visible. SQLite sorts NULL before
  // numbers, which puts the driver without a DeviceID first, then 1, 2 and 3. Both rows named
  // Alpha must appear, since equal names are not merged.
  buildFromConfig(config, {"schema.sql"},
                  "INSERT INTO Mora_Driver (DeviceID, DeviceName) VALUES "
                  "(3, 'Alpha'), (1, '小店通 2.0'), (2, 'Alpha'), (NULL, 'O''Hara POS')");
  const ProgramRun run =
      inst.mocvt({QStringLiteral("list"), QStringLiteral("--config"), qpath(config)});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, QStringLiteral("O'Hara POS\n小店通 2.0\nAlpha\nAlpha\n"));

  const ProgramRun missing =
      inst.mocvt({QStringLiteral("list"), QStringLiteral("--config"), qpath(dir / "none.dat")});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_TRUE(missing.out.isEmpty());
  EXPECT_TRUE(missing.err.contains(QStringLiteral("none.dat"))) << missing.err.toStdString();
}

// The main job: `mocvt demo` with its default folder, as scripts/demo.sh runs it.
TEST(MocvtDemoTest, ConvertsTheSampleIntoTheFirstAccountSet) {
  Installation inst;
  TempDir work;
  // Starting without a log means that the lines compared below can come from this run alone.
  QFile::remove(qpath(inst.log()));
  // The demo gets no folder, so it creates its default one under the working directory; passing
  // work.path() keeps that out of the installation.
  const ProgramRun run = inst.mocvt({QStringLiteral("demo")}, work.path());
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

  const std::filesystem::path dir = work / "morvane-demo";
  const std::filesystem::path target = dir / "Morvane.db";
  EXPECT_TRUE(run.out.contains(qpath(target))) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains(qpath(inst.log()))) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains(kFirst)) << run.out.toStdString();
  EXPECT_TRUE(std::filesystem::exists(dir / cli::kShopDataFile));

  EXPECT_EQ(queryRows(target, "SELECT AccountID, CorpName FROM corp ORDER BY AccountID"),
            (std::vector<Row>{{"101", "东风商贸有限公司"}, {"102", "西湖分店"}}));
  expectSampleConverted(target, 101);
  // The demo creates two account sets but converts into the first, so no unit may belong to
  // another set.
  EXPECT_EQ(count(target, "SELECT count(*) FROM unit WHERE AccountID <> 101"), "0");

  EXPECT_EQ(logTexts(inst.log()), fullRunLog(QStringLiteral("EasyShop 2000")));
  // Every log line was echoed to standard error as it was written.
  EXPECT_EQ(run.err, readAll(inst.log()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

  // A second demo starts afresh.
  const ProgramRun again = inst.mocvt({QStringLiteral("demo")}, work.path());
  EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
  // Had the second demo added to the old target, there would be 14 units here.
  EXPECT_EQ(count(target, "SELECT count(*) FROM unit"), "7");
  EXPECT_EQ(logTexts(inst.log()), fullRunLog(QStringLiteral("EasyShop 2000")));
}

// The pinyin initials of the names, from the field function in MoCvt.so.
TEST(MocvtDemoTest, FillsThePinyinInitialsOfCustomersAndGoods) {
  Installation inst;
  TempDir work;
  // --out is a relative path and is resolved against the working directory, hence the target under
  // work / "d".
  ASSERT_EQ(inst.mocvt({QStringLiteral("demo"), QStringLiteral("--out"), QStringLiteral("d")},
                       work.path())
                .exitCode,
            0);
  const std::filesystem::path target = work / "d" / "Morvane.db";
  // The second character of C001 after the surname and number, 便, can be read bian or pian, so the
  // field holds both spellings, joined by a bar. Text that is not Chinese is kept as it is.
  EXPECT_EQ(queryRows(target,
                      "SELECT CustCode, NAMEPY FROM customer WHERE CustCode IN "
                      "('C001', 'C003') ORDER BY CustCode"),
            (std::vector<Row>{{"C001", "ZSBLD|ZSPLD"}, {"C003", "OBriens Deli"}}));
  // Mixed names keep their Latin part and the blank: in G003 only the two Chinese characters turn
  // into initials, SP.
  EXPECT_EQ(queryRows(target,
                      "SELECT GoodsCode, NAMEPY FROM goods WHERE GoodsCode IN "
                      "('G001', 'G003', 'G008') ORDER BY GoodsCode"),
            (std::vector<Row>{{"G001", "XHLJ"}, {"G003", "Lays SP"}, {"G008", "Coca-Cola"}}));
}

TEST(MocvtRunTest, EachAccountSetGetsItsOwnRowsAndLookups) {
  Installation inst;
  TempDir dir;
  const SampleDatabases dbs(dir, kTwoSets);
  ProgramRun run = inst.mocvt(dbs.runArgs({QStringLiteral("--account"), kFirst}));
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  run = inst.mocvt(dbs.runArgs({QStringLiteral("--account"), kSecond}));
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  // Both sets are checked after the second run, which shows that converting into 102 left the rows
  // of 101 in place. Each set is checked for one conversion id of its own, so the two runs may
  // carry different ids.
  expectSampleConverted(dbs.target, 101);
  expectSampleConverted(dbs.target, 102);
  // The run deleted the log of the run before.
  EXPECT_EQ(logTexts(inst.log()), fullRunLog(QStringLiteral("EasyShop 2000")));
}

TEST(MocvtRunTest, WithoutATerminalTheOnlyAccountSetIsTaken) {
  Installation inst;
  TempDir one, two;
  // The id 7 differs from the 101 used elsewhere, so the run has to take the id from the target
  // database.
  const cli::AccountSet single[] = {{7, "唯一帐套"}};
  const SampleDatabases onlyOne(one, single);
  const ProgramRun run = inst.mocvt(onlyOne.runArgs());
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  expectSampleConverted(onlyOne.target, 7);

  const SampleDatabases twoSets(two, kTwoSets);
  // With two sets, no --account and no terminal to ask on, the run must fail instead of picking
  // one. The log then ends with the error, and no table has been started.
  EXPECT_EQ(inst.mocvt(twoSets.runArgs()).exitCode, 1);
  EXPECT_EQ(logTexts(inst.log()), (QStringList{QStringLiteral("转换EasyShop 2000到Morvane"),
                                               QStringLiteral("▲选择帐套错误或没有帐到存在")}));
  EXPECT_EQ(count(twoSets.target, "SELECT count(*) FROM unit"), "0");
}

TEST(MocvtRunTest, FailedRunsExitOne) {
  Installation inst;
  TempDir dir, elsewhere;
  const SampleDatabases dbs(dir, kTwoSets);

  // The log lies beside the configuration database named by --config,
  // and the run deletes the one that is there.
  const std::filesystem::path config = elsewhere / "Mora_CVT.dat";
  // The installation keeps its own configuration, so a log appearing in `elsewhere` proves that
  // --config decides where the log goes.
  std::filesystem::copy_file(inst.config(), config);
  const std::filesystem::path log = elsewhere / "Mora_Log.txt";
  {
    QFile old(qpath(log));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // This line has no date and time, so logTexts would fail the test if it survived the run. The
    // enclosing block closes the file before the program starts.
    old.write("old run\r\n");
  }
  const ProgramRun unknownSet =
      inst.mocvt(dbs.runArgs({QStringLiteral("--config"), qpath(config),
                              QStringLiteral("--account"), QStringLiteral("没有这个帐套")}));
  EXPECT_EQ(unknownSet.exitCode, 1);
  EXPECT_EQ(logTexts(log), (QStringList{QStringLiteral("转换EasyShop 2000到Morvane"),
                                        QStringLiteral("▲选择帐套错误或没有帐到存在")}));
  EXPECT_EQ(count(dbs.target, "SELECT count(*) FROM unit"), "0");

  // A source system that the configuration does not know: nothing is logged.
  QStringList args = dbs.runArgs({QStringLiteral("--config"), qpath(config)});
  // Index 2 is the value that follows --source in runArgs.
  args[2] = QStringLiteral("No Such Shop");
  EXPECT_EQ(inst.mocvt(args).exitCode, 1);
  // The log of the unknownSet run lay here until now, so its absence shows that the old log is
  // deleted even when the run writes none.
  EXPECT_FALSE(std::filesystem::exists(log));

  // A source location without the data file.
  const ProgramRun noSource = inst.mocvt({QStringLiteral("run"), QStringLiteral("--source"),
                                          QStringLiteral("EasyShop 2000"), QStringLiteral("--from"),
                                          qpath(elsewhere.path()), QStringLiteral("--to"),
                                          qpath(dbs.target), QStringLiteral("--account"), kFirst});
  EXPECT_EQ(noSource.exitCode, 1);
  EXPECT_EQ(logTexts(inst.log()),
            (QStringList{
                QStringLiteral("转换EasyShop 2000到Morvane"),
                QStringLiteral("▲原数据库%1/shopdata.db不能被打开").arg(qpath(elsewhere.path()))}));
}

// Without the conversion library beside it, mocvt cannot take its road.
TEST(MocvtRunTest, WithoutTheConversionLibraryNothingRuns) {
  Installation inst({"MoCvt.so"});
  TempDir dir;
  const SampleDatabases dbs(dir, kTwoSets);
  // The databases and the account set are the same as in the runs that succeed, so the failure can
  // only come from the library left out above.
  const ProgramRun run = inst.mocvt(dbs.runArgs({QStringLiteral("--account"), kFirst}));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.err.contains(QStringLiteral("cannot register"))) << run.err.toStdString();
  EXPECT_FALSE(std::filesystem::exists(inst.log()));
}

}  // namespace
}  // namespace mo::test
