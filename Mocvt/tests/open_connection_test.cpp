// OpenConnection: how a location and five option texts become provider
// settings and an open, shown with a recording connection class that
// stands in for ADODB.Connection; then against the embedded engine.
#include "classtable.h"
#include "error.h"
#include "modefine.h"
#include "object.h"
#include "testdb.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace mo {
namespace {

// What the connections of one test were told, in order: "Provider=...",
// "<property>=...", "Open()" or "Open(<text>)".
struct Recorder {
  // The fixture, the connections and their properties share one Recorder through shared_ptr, so
  // entries from different objects fall into one common order.
  QStringList log;
  // Empty by default, which matches none of the property names used here, so no setting is
  // refused.
  QString refusedProperty;  // a property whose setting fails
  bool failOpen = false;
};

// Stands for one entry of the connection's Properties. The object is short-lived; what a test
// checks is the line it leaves in the shared log.
class FakeProperty : public Object {
 public:
  FakeProperty(std::shared_ptr<Recorder> recorder, QString name)
      : recorder_(std::move(recorder)), name_(std::move(name)) {}

  Value invoke(const QString& member, Call kind, Args args) override {
    static const Dispatch<FakeProperty> table = Dispatch<FakeProperty>().property(
        "Value", [](FakeProperty& self) { return self.value_; },
        [](FakeProperty& self, const Value& v) {
          // The refusal comes before the value is stored and logged, so a refused setting leaves
          // no trace in the log.
          if (self.name_ == self.recorder_->refusedProperty) {
            throw Error(err::kDatabase, QStringLiteral("refused: ") + self.name_);
          }
          self.value_ = v;
          self.recorder_->log << self.name_ + QLatin1Char('=') + v.toText();
        });
    return table.invoke(*this, member, kind, args);
  }

 private:
  std::shared_ptr<Recorder> recorder_;
  QString name_;
  Value value_;
};

class FakeConnection : public Object {
 public:
  explicit FakeConnection(std::shared_ptr<Recorder> recorder) : recorder_(std::move(recorder)) {}

  Value invoke(const QString& member, Call kind, Args args) override {
    static const Dispatch<FakeConnection> table =
        Dispatch<FakeConnection>()
            .property(
                "Provider", [](FakeConnection& self) { return Value(self.provider_); },
                [](FakeConnection& self, const Value& v) {
                  self.provider_ = v.toText();
                  self.recorder_->log << QStringLiteral("Provider=") + self.provider_;
                })
            .method("Properties", 1,
                    [](FakeConnection& self, Args a) {
                      // Each access makes a new property object and accepts any name. A value set
                      // through one access is therefore not seen through the next; the log alone
                      // keeps it.
                      return Value(std::make_shared<FakeProperty>(self.recorder_, a[0].toText()));
                    })
            .method(
                "Open", 0,
                [](FakeConnection& self, Args a) {
                  // Open takes no argument or one. A missing argument and an empty text both
                  // appear as "Open()", while a connection text appears between the brackets.
                  const QString text = a.size() == 1 ? a[0].toText() : QString();
                  // The attempt is logged before the possible failure, so even an Open that fails
                  // can be seen in the log.
                  self.recorder_->log << QStringLiteral("Open(%1)").arg(text);
                  if (self.recorder_->failOpen) {
                    throw Error(err::kDatabase, QStringLiteral("cannot open"));
                  }
                  return Value();
                },
                1);
    return table.invoke(*this, member, kind, args);
  }

 private:
  std::shared_ptr<Recorder> recorder_;
  QString provider_;
};

// The six arguments of OpenConnection, in their order.
struct Options {
  // All six are QString and the cases fill them by position, so a change of this order would still
  // compile but swap the values silently.
  QString location, userId, dbPassword, engineType, password, connectString;
};

class OpenConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The factory holds its own reference to the recorder, so each connection the opener creates
    // writes to the log that the test reads.
    classes::add(QStringLiteral("ADODB.Connection"),
                 [r = recorder_] { return std::make_shared<FakeConnection>(r); });
  }
  // The engine test further down uses the built-in class under the same identifier, so the fake
  // must not outlive its test.
  void TearDown() override { classes::remove(QStringLiteral("ADODB.Connection")); }

  // Opens with `options` and checks that the opener left them unchanged.
  Value open(const Options& options) {
    // The opener works on a copy, which is then compared field by field with the original to show
    // that no argument was written to.
    Options o = options;
    Value result = modefine::OpenConnection(o.location, o.userId, o.dbPassword, o.engineType,
                                            o.password, o.connectString);
    EXPECT_TRUE(o.location == options.location && o.userId == options.userId &&
                o.dbPassword == options.dbPassword && o.engineType == options.engineType &&
                o.password == options.password && o.connectString == options.connectString);
    return result;
  }

  // Initialized with the fixture, before SetUp runs, so the factory registered there never
  // captures a null pointer.
  std::shared_ptr<Recorder> recorder_ = std::make_shared<Recorder>();
};

struct SettingsCase {
  const char* what;
  Options options;
  QStringList expected;
};

TEST_F(OpenConnectionTest, OptionsBecomeProviderSettingsInOrder) {
  const QString jet = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0");
  const QString sql = QStringLiteral("Provider=sqloledb");
  // The logs are compared whole, so order and absence count too. "SRV\INST\DATA" gives server SRV
  // and catalog INST\DATA. For SQL Server the Jet password "jetpw" is left out and empty user and
  // password are set; Jet skips empty options. A connection text of eight characters replaces
  // everything, even the provider.
  const SettingsCase cases[] = {
      {"SQL Server splits server and database",
       {"SRV\\DATA", "sa", "jetpw", "SQLSERVER", "secret", ""},
       {sql, "Data Source=SRV", "Initial Catalog=DATA", "User ID=sa", "Password=secret", "Open()"}},
      {"SQL Server splits at the first backslash",
       {"SRV\\INST\\DATA", "sa", "", "sqlserver", "secret", ""},
       {sql, "Data Source=SRV", "Initial Catalog=INST\\DATA", "User ID=sa", "Password=secret",
        "Open()"}},
      {"SQL Server with an empty server; empty user and password are still set",
       {"\\DATA", "", "", "SqlServer", "", ""},
       {sql, "Data Source=", "Initial Catalog=DATA", "User ID=", "Password=", "Open()"}},
      {"SQL Server without a backslash keeps the default data source",
       {"SRVONLY", "sa", "", "SQLSERVER", "secret", ""},
       {sql, "Initial Catalog=SRVONLY", "User ID=sa", "Password=secret", "Open()"}},
      {"a leading blank makes it a Jet extended-properties text",
       {"SRV\\DATA", "sa", "jetpw", " SQLSERVER", "secret", ""},
       {jet, "Extended Properties= SQLSERVER", "Data Source=SRV\\DATA", "User ID=sa",
        "Password=secret", "Jet OLEDB:Database Password=jetpw", "Open()"}},
      {"Jet with all options empty",
       {"/data/Mora_CVT.dat", "", "", "", "", ""},
       {jet, "Data Source=/data/Mora_CVT.dat", "Open()"}},
      {"Jet sets only the options that are not empty",
       {"/data/book.xls", "", "", "Excel 8.0", "pw", ""},
       {jet, "Extended Properties=Excel 8.0", "Data Source=/data/book.xls", "Password=pw",
        "Open()"}},
      {"a connection text of 7 characters is ignored",
       {"/data/a.mdb", "", "", "", "", "DSN=abc"},
       {jet, "Data Source=/data/a.mdb", "Open()"}},
      {"a connection text of 8 characters is used whole",
       {"SRV\\DATA", "sa", "jetpw", "SQLSERVER", "secret", "DSN=abcd"},
       {"Open(DSN=abcd)"}},
  };
  for (const SettingsCase& c : cases) {
    // All cases share the recorder, so the entries of the case before have to go first.
    recorder_->log.clear();
    const Value result = open(c.options);
    EXPECT_EQ(recorder_->log, c.expected) << c.what;
    // The cast shows that the caller receives the connection created through the class table and
    // not some other object.
    EXPECT_TRUE(!isNothing(result) && dynamic_cast<FakeConnection*>(result.object().get()))
        << c.what;
  }
}

TEST_F(OpenConnectionTest, FailingSettingIsSkippedAndTheOpenDecides) {
  recorder_->refusedProperty = QStringLiteral("Extended Properties");
  // "dBASE IV" would go to Extended Properties, which is refused. That entry is missing from the
  // log, yet the data source and user are still set and Open is reached.
  const Value result = open({"/data", "u", "", "dBASE IV", "", ""});
  EXPECT_EQ(recorder_->log, (QStringList{"Provider=Microsoft.Jet.OLEDB.4.0", "Data Source=/data",
                                         "User ID=u", "Open()"}));
  EXPECT_FALSE(isNothing(result));
}

TEST_F(OpenConnectionTest, NoFailureLeavesTheOpener) {
  recorder_->failOpen = true;
  // The empty text takes the way through the single settings and the longer one goes straight to
  // Open with the text, so a failing Open is tried on both ways.
  for (const QString& connectString : {QString(), QStringLiteral("Provider=x;Data Source=y")}) {
    Value result;
    ASSERT_NO_THROW(result = open({"/data/a.mdb", "", "", "", "", connectString}));
    EXPECT_TRUE(isNothing(result)) << connectString.toStdString();
  }
  // No class answers the identifier.
  classes::add(QStringLiteral("ADODB.Connection"), [] { return ObjectPtr(); });
  // The factory now yields no object, so the opener fails at creating the connection, before any
  // setting; that too must end as no object rather than an exception.
  Value result;
  ASSERT_NO_THROW(result = open({"/data/a.mdb", "", "", "", "", ""}));
  EXPECT_TRUE(isNothing(result));
}

// The built-in ADODB.Connection over real files.
TEST(OpenConnectionEngineTest, RealDatabaseOpensAndMissingOneGivesNoObject) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("Mora_CVT.dat"));
  testing::makeDatabase(file, "CREATE TABLE t (a INTEGER); INSERT INTO t VALUES (1), (2);");
  // This path is never created. It serves as the location in one case and inside the connection
  // text in another.
  const QString missing = dir.filePath(QStringLiteral("missing.mdb"));

  // The two cases with a connection text cross the paths: the text wins over the location, so a
  // missing location still opens when the text names the real file, and the reverse fails.
  const struct {
    const char* what;
    Options options;
    bool opens;
  } cases[] = {
      {"a Jet file", {file, "", "", "", "", ""}, true},
      {"a connection text",
       {missing, "", "", "", "", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file},
       true},
      {"a missing file", {missing, "", "", "", "", ""}, false},
      {"a missing file in a connection text",
       {file, "", "", "", "", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + missing},
       false},
      // The server is this machine, where none listens.
      {"a SQL Server database", {"127.0.0.1\\nodb", "sa", "", "SQLSERVER", "", ""}, false},
  };
  for (const auto& c : cases) {
    Options o = c.options;
    Value conn;
    ASSERT_NO_THROW(conn = modefine::OpenConnection(o.location, o.userId, o.dbPassword,
                                                    o.engineType, o.password, o.connectString))
        << c.what;
    // Stops the test on a mismatch, since the calls below need a real connection.
    ASSERT_EQ(!isNothing(conn), c.opens) << c.what;
    if (c.opens) {
      // Counting the two inserted rows proves that the connection reads this very file; a newly
      // made empty database would have no table t.
      Value rs = call(conn, "Execute", "SELECT COUNT(*) AS rc FROM t");
      EXPECT_EQ(get(call(rs, "Item", "rc"), "Value").toInt32(), 2) << c.what;
      call(conn, "Close");
    }
  }
  EXPECT_FALSE(QFile::exists(missing)) << "opening created the missing file";
}

}  // namespace
}  // namespace mo
