// The table transfer over small real databases: field matching, value
// tokens, field-function and lookup rules, normalisation per type group,
// row failures and the closing sequence.
#include "classtable.h"
#include "host.h"
#include "modriver.h"
#include "testdb.h"

#include <gtest/gtest.h>

extern "C" int32_t DllRegisterServer();
extern "C" int32_t DllUnregisterServer();

namespace mo {
namespace {

using testing::makeDatabase;
using testing::queryRows;

// A field function: returns "<function>:<field>:<value>".
class EchoFunction : public Object {
 public:
  // Static because the transfer creates the instances itself through the class table, where a test
  // cannot reach them; SetUp resets both between tests.
  static inline QStringList calls;
  static inline int created = 0;
  EchoFunction() { ++created; }
  Value invoke(const QString& member, Call kind, Args args) override {
    static const Dispatch<EchoFunction> table =
        Dispatch<EchoFunction>().method("Mora_CVT_AxCall", 3, [](EchoFunction&, Args a) {
          // For the rule "AxCall Lib.Cls,NAMEPY" on field Code with value A01 this gives
          // "NAMEPY:Code:A01", so a stored value shows which arguments arrived.
          const QString text = a[0].toText() + ':' + a[1].toText() + ':' + a[2].toText();
          calls << text;
          return Value(text);
        });
    return table.invoke(*this, member, kind, args);
  }
};

// A field function whose call always fails.
class FailingFunction : public Object {
 public:
  Value invoke(const QString&, Call, Args) override {
    throw Error(5, QStringLiteral("the function refused the value"));
  }
};

class TransferTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    sourcePath = dir.filePath("source.db");
    targetPath = dir.filePath("target.db");
    // The rows bring the awkward values: a quote in a name, nulls in text and number fields,
    // non-ASCII text, and Extra values that are exactly a token.
    makeDatabase(sourcePath,
                 "CREATE TABLE cust (Code TEXT, CustName TEXT, City TEXT, Amount INTEGER,"
                 " Extra TEXT);"
                 "INSERT INTO cust VALUES ('A01', 'O''Neil', 'Bern', 12, 'x');"
                 "INSERT INTO cust VALUES ('A02', NULL, 'Wien', NULL, 'REPEX_CVTID');"
                 "INSERT INTO cust VALUES ('A03', '王小明', NULL, 7, 'REP_FIELD_COUNT');");
    // Column names differ from the source in letter case (CODE, Code), so matching has to ignore
    // case. City has no column here, while Remark and Stamp have no source field.
    makeDatabase(targetPath,
                 "CREATE TABLE customer (ID INTEGER PRIMARY KEY, CODE VARCHAR(40),"
                 " CUSTNAME VARCHAR(40), AMOUNT INTEGER, Remark VARCHAR(20) DEFAULT 'keep',"
                 " Stamp DATETIME, Extra VARCHAR(20));"
                 "CREATE TABLE city (Name VARCHAR(20), Region VARCHAR(20));"
                 "INSERT INTO city VALUES ('Bern', 'CH'), ('Wien', 'AT');");
    classes::add(QStringLiteral("Lib.Cls"), [] { return std::make_shared<EchoFunction>(); });
    classes::add(QStringLiteral("Lib.Fails"), [] { return std::make_shared<FailingFunction>(); });
    EchoFunction::calls.clear();
    EchoFunction::created = 0;
  }
  void TearDown() override {
    classes::remove(QStringLiteral("Lib.Cls"));
    classes::remove(QStringLiteral("Lib.Fails"));
  }

  // Runs one transfer with the given rules (the closing empty element is
  // added here, as the conversion run does).
  int32_t transfer(const char* sql, const char* table, std::vector<TranType> rules = {}) {
    // The transfer never applies the last element, so without this one the caller's final rule
    // would be skipped.
    rules.push_back(TranType());
    Value source = testing::openConnection(sourcePath);
    Value target = testing::openConnection(targetPath);
    QString sSQL = QString::fromUtf8(sql);
    QString tSql = QString::fromUtf8(table);
    Value sink(log);
    const int32_t result = driver.TransferTable(source, sSQL, target, tSql, rules, sink);
    call(source, "Close");
    call(target, "Close");
    return result;
  }

  QStringList rows(const char* sql) { return queryRows(targetPath, sql); }

  QTemporaryDir dir;
  QString sourcePath, targetPath;
  Modriver driver;
  std::shared_ptr<testing::RecordingSink> log = std::make_shared<testing::RecordingSink>();
};

TEST_F(TransferTableTest, CopiesMatchedFieldsAndFillsValueTokens) {
  driver.REPEX_CVTID = QStringLiteral("07090503");
  ASSERT_EQ(
      transfer("SELECT Code, CustName, Amount, Extra, City FROM cust ORDER BY Code", "customer"),
      1);
  // City has no target field; Remark keeps its default; quotes are removed
  // from texts, null texts become "" and null numbers 0.
  EXPECT_EQ(rows("SELECT CODE, CUSTNAME, AMOUNT, Remark, Extra FROM customer ORDER BY ID"),
            QStringList({"A01|ONeil|12|keep|x", "A02||0|keep|07090503", "A03|王小明|7|keep|2"}));
  EXPECT_TRUE(log->lines.isEmpty()) << log->lines.join('\n').toStdString();
}

TEST_F(TransferTableTest, TokensMatchOnlyTheWholeValueInExactCase) {
  makeDatabase(sourcePath,
               "CREATE TABLE tok (Extra TEXT);"
               "INSERT INTO tok VALUES ('repex_cvtid'), ('REPEX_CVTID '), ('REP_FIELD_COUNT');");
  driver.REPEX_CVTID = QStringLiteral("25235959");
  // A token value is never handed to the field's rule.
  ASSERT_EQ(transfer("SELECT Extra FROM tok", "customer", {{"EXTRA", "AxCall Lib.Cls,F"}}), 1);
  // Wrong case and a trailing space make the first two values plain text, so they reach the
  // function; counting rows from 0, the third becomes 2.
  EXPECT_EQ(rows("SELECT Extra FROM customer ORDER BY ID"),
            QStringList({"F:Extra:repex_cvtid", "F:Extra:REPEX_CVTID ", "2"}));
}

TEST_F(TransferTableTest, FirstRuleOfAFieldWinsAndTheLastPositionIsNeverUsed) {
  // Rules are matched to fields without regard to case: custname and CUSTNAME both fit CustName,
  // and the earlier one applies. Code still works as the third rule because transfer() adds a
  // fourth element.
  ASSERT_EQ(transfer("SELECT Code, CustName FROM cust ORDER BY Code", "customer",
                     {{"custname", "AxCall Lib.Cls,FIRST"},
                      {"CUSTNAME", "AxCall Lib.Cls,SECOND"},
                      {"Code", "AxCall Lib.Cls,LAST"}}),
            1);
  // transfer() adds the closing element, so put the Code rule at the very
  // end by hand: it must not run.
  std::vector<TranType> atEnd = {{"Code", "AxCall Lib.Cls,NEVER"}};
  Value source = testing::openConnection(sourcePath), target = testing::openConnection(targetPath);
  QString sSQL = "SELECT Code FROM cust", tSql = "customer";
  Value sink(log);
  ASSERT_EQ(driver.TransferTable(source, sSQL, target, tSql, atEnd, sink), 1);

  // The first three rows come from the first run, the last three from the second. The function
  // gets the field name as the source query spells it, CustName, not as the rule or the table
  // does. In the second run CODE stays plain and CUSTNAME, absent from the query, stays null.
  EXPECT_EQ(rows("SELECT CODE, CUSTNAME FROM customer ORDER BY ID"),
            QStringList({"LAST:Code:A01|FIRST:CustName:ONeil", "LAST:Code:A02|",
                         "LAST:Code:A03|FIRST:CustName:王小明", "A01|<null>", "A02|<null>",
                         "A03|<null>"}));
}

TEST_F(TransferTableTest, FieldFunctionRuleLayouts) {
  // The keyword is accepted in either case. The last comma parts the class identifier from the
  // function name, so "Lib.Cls,a,b" asks for the class "Lib.Cls,a", and a closing bracket stays in
  // the name as "NAMEPY)". Without a comma the function name is empty; without an identifier
  // nothing is called, the value is kept and no line is logged.
  const struct {
    const char* rule;
    const char* stored;  // CODE of the first row
  } cases[] = {
      {"axcall Lib.Cls,NAMEPY", "NAMEPY:Code:A01"},
      {"AxCall(Lib.Cls,NAMEPY)", "NAMEPY):Code:A01"},
      {"AxCall Lib.Cls", ":Code:A01"},
      {"AxCall Lib.Cls,a,b", ""},  // identifier "Lib.Cls,a" is not registered
      {"AxCall", "A01"},
      {"AxCall,NAMEPY", "A01"},
  };
  for (const auto& c : cases) {
    makeDatabase(targetPath, "DELETE FROM customer;");
    log->lines.clear();
    ASSERT_EQ(transfer("SELECT Code FROM cust WHERE Code = 'A01'", "customer", {{"CODE", c.rule}}),
              1)
        << c.rule;
    // An empty stored marks the case whose object cannot be created: the source value A01 is kept
    // and one line names the identifier.
    if (*c.stored) {
      EXPECT_EQ(rows("SELECT CODE FROM customer"), QStringList(c.stored)) << c.rule;
      EXPECT_TRUE(log->lines.isEmpty()) << c.rule;
    } else {
      EXPECT_EQ(rows("SELECT CODE FROM customer"), QStringList("A01")) << c.rule;
      ASSERT_EQ(log->lines.size(), 1) << c.rule;
      EXPECT_TRUE(log->lines[0].startsWith("连接外部物体失败：")) << c.rule;
      EXPECT_TRUE(log->lines[0].contains("Lib.Cls,a")) << log->lines[0].toStdString();
    }
  }
}

TEST_F(TransferTableTest, FailingFieldFunctionsLogEveryValueAndKeepTheSourceValue) {
  for (const char* rule : {"AxCall Not.Registered,NAMEPY", "AxCall Lib.Fails,NAMEPY"}) {
    makeDatabase(targetPath, "DELETE FROM customer;");
    log->lines.clear();
    ASSERT_EQ(
        transfer("SELECT Code, CustName FROM cust ORDER BY Code", "customer", {{"CustName", rule}}),
        1);
    EXPECT_EQ(rows("SELECT CODE, CUSTNAME FROM customer ORDER BY ID"),
              QStringList({"A01|ONeil", "A02|", "A03|王小明"}))
        << rule;
    ASSERT_EQ(log->lines.size(), 3) << rule;
    for (const QString& line : log->lines) {
      EXPECT_TRUE(line.startsWith("连接外部物体失败：")) << line.toStdString();
    }
  }
  // After the loop, log holds the lines of its last pass, the Lib.Fails rule, so the text thrown
  // by FailingFunction ends the line.
  EXPECT_TRUE(log->lines[0].endsWith("the function refused the value"));
}

TEST_F(TransferTableTest, LookupRulesSubstituteSourceValuesAndReportMisses) {
  // City is not a target field, but its value fills the lookup; the quote
  // in O'Neil is doubled so that the lookup finds the row. A token stands
  // for the bare value, so a text constant wraps it in quotes of its own.
  makeDatabase(targetPath, "INSERT INTO city VALUES ('O''Neil', 'IE');");
  driver.REPEX_CVTID = QStringLiteral("01020304");
  ASSERT_EQ(
      transfer(
          "SELECT Code, CustName, City, Amount FROM cust ORDER BY Code", "customer",
          {{"CODE", "SELECT Region || 'REPEX_CVTID' AS Code FROM city WHERE Name = ''REP_City''"},
           {"CUSTNAME", "SELECT Region AS CustName FROM city WHERE Name=''REP_CustName''"}}),
      1);
  // Row A01: Bern finds CH, followed by the token's 01020304, and O'Neil finds IE. Where a lookup
  // fails the source value is kept, so A03 keeps its code and name.
  EXPECT_EQ(rows("SELECT CODE, CUSTNAME, AMOUNT FROM customer ORDER BY ID"),
            QStringList({"CH01020304|IE|12", "AT01020304||0", "A03|王小明|7"}));
  // Row 2: CustName and Amount are null, so their tokens cannot be filled
  // and the CustName lookup fails; row 3: City is null and 王小明 has no
  // city row. Every row with a failure is stored and reported.
  ASSERT_EQ(log->lines.size(), 2) << log->lines.join('\n').toStdString();
  // A report is made per row, not per lookup: both lookups of A03 fail, yet the log has two lines
  // in total, for A02 and A03.
  EXPECT_TRUE(log->lines[0].startsWith("更新数据失败：")) << log->lines[0].toStdString();
  // The details list the stored values, each followed by a comma and a space; the empty name shows
  // as nothing between two commas. City is left out, having no target field.
  EXPECT_TRUE(log->lines[0].endsWith("详细数据：AT01020304, , 0, ")) << log->lines[0].toStdString();
  EXPECT_TRUE(log->lines[1].endsWith("详细数据：A03, 王小明, 7, ")) << log->lines[1].toStdString();
}

TEST_F(TransferTableTest, EmptyRuleIsARejectedLookup) {
  ASSERT_EQ(transfer("SELECT Code FROM cust WHERE Code = 'A01'", "customer", {{"Code", ""}}), 1);
  EXPECT_EQ(rows("SELECT CODE FROM customer"), QStringList("A01"));
  ASSERT_EQ(log->lines.size(), 1);
  EXPECT_TRUE(log->lines[0].startsWith("更新数据失败：")) << log->lines[0].toStdString();
}

TEST_F(TransferTableTest, NormalisesNullsPerTypeGroup) {
  // The second taken off leaves room for rounding of the stored time; in this format text order is
  // also time order, so the strings can be compared.
  const QString before = QDateTime::currentDateTime().addSecs(-1).toString("yyyy-MM-dd hh:mm:ss");
  ASSERT_EQ(transfer("SELECT Code, NULL AS Stamp, NULL AS Amount, NULL AS Extra FROM cust"
                     " WHERE Code = 'A01'",
                     "customer"),
            1);
  const QStringList stored = rows("SELECT Stamp, AMOUNT, Extra FROM customer");
  ASSERT_EQ(stored.size(), 1);
  const QStringList fields = stored[0].split('|');
  EXPECT_GE(fields[0], before) << "a null date becomes the moment of the row";
  EXPECT_EQ(fields[1], "0");
  EXPECT_EQ(fields[2], "");
}

TEST_F(TransferTableTest, UpdateFailureListsTheRowValuesAndTheCopyGoesOn) {
  makeDatabase(targetPath,
               "CREATE TABLE strict (Code VARCHAR(3) NOT NULL PRIMARY KEY, Note VARCHAR(10),"
               " Qty INTEGER);");
  makeDatabase(sourcePath,
               "CREATE TABLE dup (Code TEXT, Qty INTEGER, Note TEXT);"
               "INSERT INTO dup VALUES ('A01', 12, NULL), ('A01', 12, NULL),"
               " ('B02', 3, 'ok'), ('TOOLONG', 1, 'x');");
  // Note is left out of the source, so the row being added keeps it null.
  ASSERT_EQ(transfer("SELECT Code, Qty, 'REP_FIELD_COUNT' AS rowno FROM dup", "strict"), 1);
  // Two of the four rows arrive. The second A01 breaks the primary key, and TOOLONG has 7
  // characters for a VARCHAR(3); SQLite does not enforce that length, so the refusal comes from
  // the layer above it. B02, between the two failures, is still stored.
  EXPECT_EQ(queryRows(targetPath, "SELECT Code, Qty FROM strict ORDER BY Code"),
            QStringList({"A01|12", "B02|3"}));
  ASSERT_EQ(log->lines.size(), 2) << log->lines.join('\n').toStdString();
  EXPECT_TRUE(log->lines[0].startsWith("更新数据失败：")) << log->lines[0].toStdString();
  EXPECT_TRUE(log->lines[0].endsWith("详细数据：A01, 12, ")) << log->lines[0].toStdString();
  EXPECT_TRUE(log->lines[1].startsWith("更新数据失败：")) << log->lines[1].toStdString();
}

TEST_F(TransferTableTest, FailuresToOpenOrMapGiveZeroAndOneLine) {
  const struct {
    const char* sql;
    const char* table;
  } cases[] = {
      {"SELECT NoSuchColumn FROM cust", "customer"},
      {"SELECT Code FROM cust", "no_such_table"},
  };
  for (const auto& c : cases) {
    log->lines.clear();
    // 0 means that the copy could not start; rows that fail later still give 1, as the tests above
    // show.
    EXPECT_EQ(transfer(c.sql, c.table), 0) << c.sql;
    EXPECT_EQ(log->lines.size(), 1) << c.sql << ": " << log->lines.join('\n').toStdString();
    EXPECT_TRUE(rows("SELECT * FROM customer").isEmpty());
  }
}

TEST_F(TransferTableTest, EmptySourceAddsNothingAndSucceeds) {
  EXPECT_EQ(transfer("SELECT Code FROM cust WHERE 0", "customer"), 1);
  EXPECT_TRUE(rows("SELECT * FROM customer").isEmpty());
  EXPECT_TRUE(log->lines.isEmpty());
}

TEST_F(TransferTableTest, PumpsOncePerRowAndCreatesAFunctionPerValue) {
  std::vector<int64_t> pumped;
  // The lambda refers to the local pumped, so the pump has to be removed before this test ends,
  // which is done ahead of the checks.
  host::installPump([&](const host::Progress& p) {
    EXPECT_EQ(p.table, "customer");
    pumped.push_back(p.rows);
  });
  const int32_t result =
      transfer("SELECT Code FROM cust", "customer", {{"Code", "AxCall Lib.Cls,F"}});
  host::installPump({});
  EXPECT_EQ(result, 1);
  // The three rows report 0, 1 and 2: the count of rows before each, with no further call of 3 at
  // the end.
  EXPECT_EQ(pumped, std::vector<int64_t>({0, 1, 2}));
  // Three rows with one ruled field make three objects: an instance is not kept for the next
  // value.
  EXPECT_EQ(EchoFunction::created, 3);
}

// A log sink whose WriteLog always fails.
class BrokenSink : public Object {
 public:
  Value invoke(const QString&, Call, Args) override {
    throw Error(5, QStringLiteral("the log is broken"));
  }
};

TEST_F(TransferTableTest, ASinkThatFailsOrHoldsNoObjectIsIgnored) {
  for (Value sink : {Value(), Value(ObjectPtr(std::make_shared<BrokenSink>()))}) {
    makeDatabase(targetPath, "DELETE FROM customer;");
    Value source = testing::openConnection(sourcePath),
          target = testing::openConnection(targetPath);
    QString sSQL = "SELECT Code FROM cust", tSql = "customer";
    // The unknown class makes each row try to log, so the sink is really used; the empty element
    // closes the array, as transfer() does elsewhere.
    std::vector<TranType> rules = {{"Code", "AxCall Not.There,F"}, {}};
    EXPECT_EQ(driver.TransferTable(source, sSQL, target, tSql, rules, sink), 1);
    call(target, "Close");
    EXPECT_EQ(rows("SELECT CODE FROM customer"), QStringList({"A01", "A02", "A03"}));
  }
}

TEST_F(TransferTableTest, TheRegisteredDriverWorksThroughCallByName) {
  ASSERT_EQ(DllRegisterServer(), 0);
  ObjectPtr driverObject = createObject("MoCvt.modriver");
  // The object is created before the class is removed, and the rest of the test uses it: it does
  // not depend on the registration staying in place.
  ASSERT_EQ(DllUnregisterServer(), 0);
  EXPECT_THROW(createObject("MoCvt.modriver"), Error);

  EXPECT_EQ(get(driverObject, "REPEX_CVTID"), Value(QString())) << "empty when created";
  put(driverObject, "repex_cvtid", "11111111");
  EXPECT_EQ(get(driverObject, "REPEX_CVTID").toText(), "11111111");
  Value source = testing::openConnection(sourcePath), target = testing::openConnection(targetPath);
  Value rules(ObjectPtr(std::make_shared<TranArray>(std::vector<TranType>{{}})));
  Value sink(log);
  EXPECT_EQ(call(driverObject, "TransferTable", source, "SELECT Extra FROM cust", target,
                 "customer", rules, sink)
                .toInt32(),
            1);
  EXPECT_EQ(rows("SELECT Extra FROM customer ORDER BY ID"), QStringList({"x", "11111111", "2"}));
}

TEST(FormatFieldValueTest, TypeGroups) {
  // For 202, 8, 130 and 203 the result is text with the quotes removed and null made empty, so the
  // number 12 becomes "12". Types 6 and 135 keep their quotes, and a null of type 3 becomes 0.
  const struct {
    int32_t type;
    Value in;
    Value out;
  } cases[] = {
      {202, Value("O'Neil"), Value("ONeil")}, {8, Value(12), Value("12")},
      {130, Value::null(), Value("")},        {203, Value("''"), Value("")},
      {3, Value::null(), Value(int16_t{0})},  {5, Value(2.5), Value(2.5)},
      {6, Value("it's"), Value("it's")},      {135, Value("x'y"), Value("x'y")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Modriver::FormatFieldValue(c.in, Value(c.type)), c.out) << c.type;
  }
  // The result holds the current moment, which changes from run to run, so just its kind is
  // compared.
  EXPECT_EQ(Modriver::FormatFieldValue(Value::null(), Value(7)).kind(), Value::Kind::Date);
}

}  // namespace
}  // namespace mo
