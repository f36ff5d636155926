// Molib through its members by name, as front ends and drivers call it:
// the conversion entry with the default driver and the Acme.so plug-in,
// the log file, and the account-set choice without windows.
#include "classtable.h"
#include "codepage.h"
#include "host.h"
#include "mocvt_testing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ctime>
#include <functional>

namespace mo {
namespace {

using testing::LocaleScope;
using testing::makeDatabase;
using testing::readFile;

// The tests look this identifier up in the class table after a conversion, to see whether the
// plug-in's registration was undone.
const QString kAcme = QStringLiteral("Acme.modriver");

// What the stand-in default driver was given, and what it answers.
struct FakeRun {
  int calls = 0;
  QStringList texts;
  ObjectPtr sink;
  // The default answer 1 differs from the 2 expected of the plug-in and the 0 of a failed
  // conversion, so the number returned by MoConvert tells which driver ran.
  std::function<Value(Args)> answer = [](Args) { return Value(int32_t{1}); };
};

// The entry creates its driver through the class table, so a test never holds the FakeDriver
// itself. This one static record is how the two exchange data; it outlives a test, hence the reset
// in SetUp.
FakeRun& fakeRun() {
  static FakeRun run;
  return run;
}

// Stands in for "MoCvt.modriver" so that the entry can be followed
// without a real conversion.
class FakeDriver : public Object {
 public:
  Value invoke(const QString& member, Call kind, Args args) override {
    // The table is built at the first call and shared by all FakeDriver objects; the object
    // concerned is passed in with each invoke.
    static const Dispatch<FakeDriver> table =
        Dispatch<FakeDriver>().method("MoConvert", 6, [](FakeDriver&, Args a) {
          FakeRun& run = fakeRun();
          ++run.calls;
          run.texts.clear();
          // The texts are copied before the answer runs. A driver that then overwrites an argument
          // still leaves the value it received in the record.
          for (size_t i = 0; i < 5; ++i)
            run.texts.append(a[i].toText());
          run.sink = a[5].toObject();
          // The answer works on the caller's own arguments, so what it assigns to them can be seen
          // after MoConvert returns.
          return run.answer(a);
        });
    return table.invoke(*this, member, kind, args);
  }
};

// No column has a default or a NOT NULL rule, so a row inserted with DeviceName alone has a null
// Plugin.
const char* const kDriverTable =
    "CREATE TABLE Mora_Driver(DeviceID INTEGER, DeviceName TEXT, EngineType TEXT,"
    " UserName TEXT, PassWord TEXT, oledbname TEXT, ConnectString TEXT, Plugin TEXT);";

// A scratch folder with Acme.so in it, the stand-in default driver and a
// fresh Molib object.
class MolibTest : public ::testing::Test {
 protected:
  // The order matters: the first newMolib() registers the real driver, and the fake has to be
  // added after that to answer under the same identifier. A failed ASSERT here makes GoogleTest
  // skip the test body, while TearDown still runs.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    molib_ = testing::newMolib();  // registers MoCvt.so and its real driver
    classes::add(QStringLiteral("MoCvt.modriver"), [] { return std::make_shared<FakeDriver>(); });
    fakeRun() = FakeRun();
    ASSERT_TRUE(QFile::copy(QStringLiteral(ACME_SO), path("Acme.so")));
  }
  void TearDown() override {
    classes::remove(QStringLiteral("MoCvt.modriver"));
    // An echo installed by a test may refer to that test's local variables, which are gone by now,
    // so it must not stay installed.
    host::installLogEcho({});
  }

  QString path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
  QString config() const { return path("Mora_CVT.dat"); }
  QString log() const { return path("Mora_Log.txt"); }

  // The configuration database beside Acme.so, made afresh from `sql`.
  void makeConfig(const char* sql) {
    // The table SQL is a plain CREATE TABLE. With the old file gone it cannot meet the table or
    // the rows of the case before.
    QFile::remove(config());
    makeDatabase(config(), sql);
  }

  // Runs MoConvert with fixed source, type and target texts, for tests that care about the
  // configuration and the device alone. The arguments are named variables because the entry passes
  // them on by reference; changes made to them are dropped here.
  int32_t convert(const QString& mdbFile, const QString& device) {
    Value m(mdbFile), s(device), src(QStringLiteral("src.mdb")), t(QStringLiteral("Morvane")),
        tgt(QStringLiteral("tgt.mdb"));
    return call(molib_, QStringLiteral("MoConvert"), m, s, src, t, tgt).toInt32();
  }

  QTemporaryDir dir_;
  ObjectPtr molib_;
};

// ---- MoConvert -------------------------------------------------------------

TEST_F(MolibTest, PluginColumnChoosesTheDriver) {
  // A result of 1 comes from the fake driver, 2 from Acme.so and 0 from a conversion that did not
  // run. The row with 'Nowhere' expects 0 and defaultRan false: a plug-in that cannot be loaded
  // does not fall back to the default driver.
  struct Case {
    const char* label;
    const char* rows;
    const char* device;
    int32_t result;
    bool defaultRan;
  };
  const Case cases[] = {
      {"null Plugin", "INSERT INTO Mora_Driver(DeviceName, Plugin) VALUES('Shop', NULL);", "Shop",
       1, true},
      {"empty Plugin", "INSERT INTO Mora_Driver(DeviceName, Plugin) VALUES('Shop', '');", "Shop", 1,
       true},
      {"named plug-in", "INSERT INTO Mora_Driver(DeviceName, Plugin) VALUES('Shop', 'Acme');",
       "Shop", 2, false},
      {"plug-in file missing",
       "INSERT INTO Mora_Driver(DeviceName, Plugin) VALUES('Shop', 'Nowhere');", "Shop", 0, false},
      {"Plugin of spaces taken unchanged",
       "INSERT INTO Mora_Driver(DeviceName, Plugin) VALUES('Shop', '  ');", "Shop", 0, false},
      {"name with a single quote",
       "INSERT INTO Mora_Driver(DeviceName, Plugin) VALUES('O''Brien''s Shop', 'Acme');",
       "O'Brien's Shop", 2, false},
      {"first of two rows decides (plug-in)",
       "INSERT INTO Mora_Driver(DeviceName, Plugin) VALUES('Shop', 'Acme'), ('Shop', NULL);",
       "Shop", 2, false},
      {"first of two rows decides (default)",
       "INSERT INTO Mora_Driver(DeviceName, Plugin) VALUES('Shop', NULL), ('Shop', 'Acme');",
       "Shop", 1, true},
      {"unknown source system", "INSERT INTO Mora_Driver(DeviceName, Plugin) VALUES('Shop', NULL);",
       "Store", 0, false},
  };
  // Each case starts from a new database, no log, a cleared record and a new Molib. The object
  // remembers its log folder between calls, and an old log line could satisfy the check for
  // Acme.modriver.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    makeConfig((QByteArray(kDriverTable) + c.rows).constData());
    QFile::remove(log());
    fakeRun() = FakeRun();
    molib_ = testing::newMolib();

    EXPECT_EQ(convert(config(), QString::fromUtf8(c.device)), c.result);
    EXPECT_EQ(fakeRun().calls, c.defaultRan ? 1 : 0);
    // Acme.modriver proves that it ran by its log line beside the database.
    EXPECT_EQ(readFile(log()).contains("Acme.modriver converts " + QByteArray(c.device)),
              c.result == 2);
    EXPECT_FALSE(classes::contains(kAcme)) << "the plug-in stays registered after the call";
  }
}

TEST_F(MolibTest, DatabaseWithoutPluginColumnUsesTheDefaultDriver) {
  // Here the column itself is absent, not just null, so asking for Plugin finds no such field; the
  // device must still be converted by the default driver.
  makeConfig("CREATE TABLE Mora_Driver(DeviceName TEXT); INSERT INTO Mora_Driver VALUES('Shop');");
  EXPECT_EQ(convert(config(), QStringLiteral("Shop")), 1);
  EXPECT_EQ(fakeRun().calls, 1);
}

// Besides the result 0, the test checks that the failed call leaves no log file in the folder
// named by the path.
TEST_F(MolibTest, MissingConfigurationGivesZeroAndRunsNothing) {
  EXPECT_EQ(convert(path("absent.dat"), QStringLiteral("Shop")), 0);
  EXPECT_EQ(fakeRun().calls, 0);
  EXPECT_FALSE(QFile::exists(log()));
}

TEST_F(MolibTest, DriverGetsTheTextsByReferenceAndTheLibAsItsSink) {
  makeConfig((QByteArray(kDriverTable) + "INSERT INTO Mora_Driver(DeviceName) VALUES('Shop');")
                 .constData());
  // This answer uses both ways back to the caller: it writes into the fifth argument and calls
  // WriteLog on the object received as the sixth.
  fakeRun().answer = [](Args a) {
    a[4] = Value(QStringLiteral("changed.mdb"));
    call(a[5], QStringLiteral("WriteLog"), QStringLiteral("from the driver"));
    return Value(int32_t{1});
  };
  // The arguments are spelled out instead of using convert(), because tgt has to be read after the
  // call.
  Value m(config()), s(QStringLiteral("Shop")), src(QStringLiteral("src.mdb")),
      t(QStringLiteral("Morvane")), tgt(QStringLiteral("tgt.mdb"));

  EXPECT_EQ(call(molib_, QStringLiteral("MoConvert"), m, s, src, t, tgt).toInt32(), 1);
  // The last text is still "tgt.mdb", although the driver changed that argument, since FakeDriver
  // records before it answers.
  EXPECT_EQ(fakeRun().texts, QStringList({config(), "Shop", "src.mdb", "Morvane", "tgt.mdb"}));
  EXPECT_EQ(fakeRun().sink, molib_);
  EXPECT_EQ(tgt.toText(), QStringLiteral("changed.mdb"));
  // The log folder is set before the driver starts.
  EXPECT_TRUE(readFile(log()).contains("from the driver"));
}

TEST_F(MolibTest, DriverResultOrFailureBecomesTheResult) {
  struct Case {
    const char* label;
    std::function<Value(Args)> answer;
    int32_t result;
  };
  // The failing answer needs its written return type: a lambda that does nothing but throw would
  // be deduced as returning void. "abc" is no number and 2^40 lies beyond the 32-bit range, so
  // both end as 0.
  const Case cases[] = {
      {"returns 7", [](Args) { return Value(int32_t{7}); }, 7},
      {"fails", [](Args) -> Value { throw Error(err::kInvalidArgument, "driver broke"); }, 0},
      {"returns no number", [](Args) { return Value(QStringLiteral("abc")); }, 0},
      {"returns more than 32 bits", [](Args) { return Value(int64_t{1} << 40); }, 0},
  };
  makeConfig((QByteArray(kDriverTable) + "INSERT INTO Mora_Driver(DeviceName) VALUES('Shop');")
                 .constData());
  // The same Molib object serves all cases, so a failed driver must also leave it fit for the next
  // conversion.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fakeRun().answer = c.answer;
    EXPECT_EQ(convert(config(), QStringLiteral("Shop")), c.result);
  }
  // With the identifier gone no driver can be created, and the entry answers 0 instead of letting
  // an error out. TearDown removes the identifier a second time, so removing an absent one has to
  // be harmless.
  classes::remove(QStringLiteral("MoCvt.modriver"));
  EXPECT_EQ(convert(config(), QStringLiteral("Shop")), 0) << "no driver class";
}

TEST_F(MolibTest, PluginIsUnregisteredOnEveryPath) {
  // Acme2.so registers Acme.modriver, so "Acme2.modriver" cannot be made.
  ASSERT_TRUE(QFile::copy(QStringLiteral(ACME_SO), path("Acme2.so")));
  makeConfig((QByteArray(kDriverTable) +
              "INSERT INTO Mora_Driver(DeviceName, Plugin) VALUES('Shop', 'Acme'),"
              " ('Other', 'Acme2');")
                 .constData());
  // The source text "fail" makes the plug-in fail after it was registered and created, which is
  // the first of the three paths.
  Value m(config()), s(QStringLiteral("Shop")), src(QStringLiteral("fail")),
      t(QStringLiteral("Morvane")), tgt(QStringLiteral("tgt.mdb"));

  EXPECT_EQ(call(molib_, QStringLiteral("MoConvert"), m, s, src, t, tgt).toInt32(), 0);
  EXPECT_FALSE(classes::contains(kAcme)) << "after a failing plug-in";

  EXPECT_EQ(convert(config(), QStringLiteral("Other")), 0);
  EXPECT_FALSE(classes::contains(kAcme)) << "after a plug-in class that cannot be created";

  // The good run comes last on purpose: it shows that the two failures before it left nothing
  // behind that stops Acme.so from being registered again.
  EXPECT_EQ(convert(config(), QStringLiteral("Shop")), 2);
  EXPECT_FALSE(classes::contains(kAcme)) << "after a plug-in that ran";
}

TEST_F(MolibTest, RefusedRegistrationIsUndoneAndRunsNothing) {
  ASSERT_TRUE(QFile::copy(QStringLiteral(REFUSE_SO), path("Refuse.so")));
  makeConfig((QByteArray(kDriverTable) +
              "INSERT INTO Mora_Driver(DeviceName, Plugin) VALUES('Shop', 'Refuse');")
                 .constData());
  EXPECT_EQ(convert(config(), QStringLiteral("Shop")), 0);
  // The marker file beside the library is the evidence that the registration was undone. The zero
  // calls below show that the default driver did not step in.
  EXPECT_TRUE(QFile::exists(path("Refuse.so.unregistered")));
  EXPECT_EQ(fakeRun().calls, 0);
}

TEST_F(MolibTest, PathWithoutSeparatorLeavesTheLogFolderAsItWas) {
  const char* rows =
      "INSERT INTO Mora_Driver(DeviceName, Plugin) VALUES('Shop', NULL), ('AcmeShop', 'Acme');";
  makeConfig((QByteArray(kDriverTable) + rows).constData());
  // This folder receives a copy of the database but neither Acme.so nor a log, so whatever is
  // found or written later must come from the folder remembered by the object.
  QTemporaryDir elsewhere;
  ASSERT_TRUE(QFile::copy(config(), elsewhere.filePath("Mora_CVT.dat")));
  // The current folder belongs to the whole process, so it is noted here and put back at the end
  // for the tests that follow.
  const QString home = QDir::currentPath();

  // A fresh object: the folder stays empty, so the plug-in is sought in
  // the root folder, not beside the database found in the current folder.
  ASSERT_TRUE(QDir::setCurrent(dir_.path()));
  // The default driver comes from the class table and needs no folder, so this conversion works;
  // the plug-in on the next line has to be found as a file and does not.
  EXPECT_EQ(convert(QStringLiteral("Mora_CVT.dat"), QStringLiteral("Shop")), 1);
  EXPECT_EQ(convert(QStringLiteral("Mora_CVT.dat"), QStringLiteral("AcmeShop")), 0);

  // After a full path the folder is kept: Acme.so is found beside the
  // first database and logs there, though the current folder has neither.
  molib_ = testing::newMolib();
  EXPECT_EQ(convert(config(), QStringLiteral("Shop")), 1);
  ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
  EXPECT_EQ(convert(QStringLiteral("Mora_CVT.dat"), QStringLiteral("AcmeShop")), 2);
  EXPECT_TRUE(readFile(log()).contains("Acme.modriver converts AcmeShop"));

  QDir::setCurrent(home);
}

// ---- WriteLog --------------------------------------------------------------

// "<date> <time>" of this moment in the locale's formats and code page.
QByteArray stampNow() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char date[128], time[128];
  // %x and %X follow the current locale, which LocaleScope switches. strftime returns the number
  // of bytes written, or 0 when the buffer is too small, so the result is built from that length.
  const size_t d = std::strftime(date, sizeof date, "%x", &tm);
  const size_t t = std::strftime(time, sizeof time, "%X", &tm);
  return QByteArray(date, d) + ' ' + QByteArray(time, t);
}

// WriteLog takes no folder; the object learns it from the path of a conversion's database. This
// fixture therefore runs one conversion before each test.
class WriteLogTest : public MolibTest {
 protected:
  void SetUp() override {
    // The base part comes first: aimAt needs the scratch folder, the Molib object and the fake
    // driver that answers 1.
    MolibTest::SetUp();
    aimAt(dir_.path());
  }

  // Points the object's log at `folder`, by a conversion whose
  // configuration database lies there.
  void aimAt(const QString& folder) {
    const QString db = folder + QStringLiteral("/Mora_CVT.dat");
    // Without a Plugin column the fake driver runs, and it logs nothing, so the log file does not
    // exist yet when a test begins.
    makeDatabase(db,
                 "CREATE TABLE Mora_Driver(DeviceName TEXT);"
                 " INSERT INTO Mora_Driver VALUES('Shop');");
    ASSERT_EQ(convert(db, QStringLiteral("Shop")), 1);
  }

  // Writes `text` and checks that exactly its line, with a stamp of the
  // moment of the call, was added behind what the file held.
  void expectLogged(const QString& text, const QByteArray& textBytes) {
    const QByteArray before = readFile(log());
    // The clock may tick during the call. Stamps are taken before and after it, and the line may
    // carry either: a call begun at 10:00:00 can be logged as 10:00:01.
    const QByteArray early = stampNow();
    Value v(text);
    EXPECT_EQ(call(molib_, QStringLiteral("WriteLog"), v).toInt32(), 1);
    const QByteArray late = stampNow();
    EXPECT_EQ(v.toText(), text) << "the argument is not changed";

    const QByteArray after = readFile(log());
    ASSERT_TRUE(after.startsWith(before)) << "earlier bytes changed";
    const QByteArray line = after.mid(before.size());
    // The text "ok" gives a stamp, a space, "ok" and CR LF. For the empty text the space after the
    // stamp remains.
    const QByteArray tail = ' ' + textBytes + "\r\n";
    EXPECT_TRUE(line == early + tail || line == late + tail) << line.toStdString();
  }
};

TEST_F(WriteLogTest, AppendsOneLineBehindWhatTheFileHolds) {
  struct Case {
    const char* label;
    bool exists;
    QByteArray content;
  };
  // The length 28 is given because the content holds a zero byte, at which a plain C string would
  // end. It has no final line break either, so the new line must start directly behind its last
  // byte.
  const Case cases[] = {
      {"missing file", false, {}},
      {"empty file", true, {}},
      {"file of N bytes", true, QByteArray("earlier line\r\n\xff\x00 no line end", 28)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    QFile::remove(log());
    if (c.exists)
      testing::writeFile(log(), c.content);
    expectLogged(QStringLiteral("步骤 1 ok"), toLocalePage(QStringLiteral("步骤 1 ok")));
  }
  // Lines follow each other in call order.
  expectLogged(QStringLiteral("second"), "second");
}

TEST_F(WriteLogTest, EmptyTextGivesStampAndLineEnd) {
  expectLogged(QString(), QByteArray());
}

TEST_F(WriteLogTest, EchoesTheLineWithoutItsEnd) {
  QStringList echoed;
  host::installLogEcho([&](const QString& line) { echoed.append(line); });
  Value v(QStringLiteral("to the console"));
  call(molib_, QStringLiteral("WriteLog"), v);
  // This must stop the test on failure, as echoed[0] is read next. The comparison with the whole
  // file works because nothing was logged before.
  ASSERT_EQ(echoed.size(), 1);
  EXPECT_EQ(toLocalePage(echoed[0] + QStringLiteral("\r\n")), readFile(log()));
}

TEST_F(WriteLogTest, MissingFolderGivesZero) {
  const QString sub = dir_.filePath("gone");
  ASSERT_TRUE(QDir().mkdir(sub));
  // The conversion moves the log to the subfolder, which is then deleted with its database.
  // WriteLog has to report 0 and must not create the folder again.
  aimAt(sub);
  ASSERT_TRUE(QDir(sub).removeRecursively());
  Value v(QStringLiteral("lost"));
  EXPECT_EQ(call(molib_, QStringLiteral("WriteLog"), v).toInt32(), 0);
  EXPECT_FALSE(QFile::exists(sub));
}

struct LocaleCase {
  // The label also becomes part of the test's name, where GoogleTest accepts letters and digits
  // but no spaces.
  const char* label;
  const char* locale;
  const char* text;    // UTF-8
  QByteArray written;  // the text as it must stand in the file
};

// GoogleTest finds this function by argument lookup and prints the label with it; otherwise it
// would dump the bytes of the structure.
void PrintTo(const LocaleCase& c, std::ostream* os) {
  *os << c.label;
}

class WriteLogLocaleTest : public WriteLogTest, public ::testing::WithParamInterface<LocaleCase> {};

TEST_P(WriteLogLocaleTest, TextIsWrittenInTheLocalesCodePage) {
  const LocaleCase& c = GetParam();
  // The locale must be switched before expectLogged, since both the expected stamps and WriteLog
  // depend on it. It lasts to the end of the test body.
  LocaleScope locale(c.locale);
  if (!locale.ok()) {
    GTEST_SKIP() << "locale " << c.locale << " is not installed (scripts/setup.sh makes it)";
  }
  expectLogged(QString::fromUtf8(c.text), c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, WriteLogLocaleTest,
    ::testing::Values(
        // Double-byte code page: two bytes for each Chinese character or symbol.
        LocaleCase{"Gbk", "zh_CN.GBK", "▲失败：商品",
                   QByteArray("\xa1\xf8\xca\xa7\xb0\xdc\xa3\xba\xc9\xcc\xc6\xb7")},
        // A character the code page lacks becomes '?'.
        LocaleCase{"GbkLacksHangul", "zh_CN.GBK", "商品 한국", QByteArray("\xc9\xcc\xc6\xb7 ??")},
        LocaleCase{"Utf8", "C.UTF-8", "▲失败", QByteArray("\xe2\x96\xb2\xe5\xa4\xb1\xe8\xb4\xa5")},
        LocaleCase{"AsciiLacksChinese", "C", "失败 ok", QByteArray("?? ok")}),
    [](const ::testing::TestParamInfo<LocaleCase>& info) { return info.param.label; });

// ---- Mora_SelectCorp without windows -----------------------------------------

class SelectCorpHeadlessTest : public MolibTest {
 protected:
  void SetUp() override {
    MolibTest::SetUp();
    // The rows cover a name with a quote, a null name, two accounts with the same name and a name
    // whose AccountID is null.
    makeDatabase(path("target.mdb"),
                 "CREATE TABLE corp(AccountID INTEGER, CorpName TEXT);"
                 "INSERT INTO corp VALUES (1, 'Acme Ltd'), (7, 'O''Hara & Co'), (9, NULL),"
                 " (3, 'Twin'), (4, 'Twin'), (NULL, 'NoId');");
    conn_ = testing::openConnection(path("target.mdb"));
    ASSERT_FALSE(isNothing(conn_));
  }
  // The chooser refers to local variables of the test that installed it, so it is removed before
  // anything else.
  void TearDown() override {
    host::installCorpChooser({});
    MolibTest::TearDown();
  }

  int32_t select(Value& conn) {
    return call(molib_, QStringLiteral("Mora_SelectCorp"), conn).toInt32();
  }

  Value conn_;
};

TEST_F(SelectCorpHeadlessTest, InstalledChooserAnswersTheChoice) {
  // "Twin" belongs to 3 and 4, and the first row wins. "NoId" can be chosen but has no number, so
  // it gives -1, as do an unknown name and the empty answer.
  const std::pair<QString, int32_t> cases[] = {
      {"Acme Ltd", 1}, {"O'Hara & Co", 7}, {"Twin", 3}, {"NoId", -1}, {"Nobody", -1}, {"", -1},
  };
  for (const auto& [answer, id] : cases) {
    SCOPED_TRACE(answer.toStdString());
    QStringList offered;
    // The name is captured as a copy of its own because C++17 does not let a lambda capture a
    // structured binding directly.
    host::installCorpChooser([&, answer = answer](const QStringList& names) {
      offered = names;
      return answer;
    });
    EXPECT_EQ(select(conn_), id);
    // Five of the six rows are offered, in table order: the null name is left out and the double
    // name stays double.
    EXPECT_EQ(offered, QStringList({"Acme Ltd", "O'Hara & Co", "Twin", "Twin", "NoId"}));
  }
}

TEST_F(SelectCorpHeadlessTest, NoChooserAndNoWindowGivesMinusOne) {
  // The premise of the test: without a Qt application object there can be no window to ask in. No
  // chooser is installed either, as SetUp adds none.
  ASSERT_EQ(QCoreApplication::instance(), nullptr);
  EXPECT_EQ(select(conn_), -1);
}

TEST_F(SelectCorpHeadlessTest, UnusableConnectionGivesMinusOneWithoutAsking) {
  bool asked = false;
  // The chooser would give a usable name, so the flag, not just the result, shows that a bad
  // connection is rejected before any question is put.
  host::installCorpChooser([&](const QStringList&) {
    asked = true;
    return QStringLiteral("Acme Ltd");
  });
  makeDatabase(path("nocorp.mdb"), "CREATE TABLE other(x INTEGER);");
  Value noCorp = testing::openConnection(path("nocorp.mdb"));
  Value text(QStringLiteral("not a connection"));
  Value empty;
  for (Value* conn : {&noCorp, &text, &empty})
    EXPECT_EQ(select(*conn), -1);
  EXPECT_FALSE(asked);
}

}  // namespace
}  // namespace mo
