// Database access objects over the embedded engine: connections, queries,
// recordsets, typed reads and the rows added to a table.
#include "ado_fixture.h"
#include "classtable.h"

#include <QFile>

namespace mo::ado::testing {
namespace {

using V = std::vector<Value>;

// ---- Connections ---------------------------------------------------------

TEST_F(AdoTest, OpensFromProviderAndPropertiesOrFromAConnectionText) {
  // The file has to exist before open(), because opening a missing path is an error.
  const QString path = file(QStringLiteral("a.db"));
  auto byProperties = Connection::create();
  byProperties->setProvider(QStringLiteral("Microsoft.Jet.OLEDB.4.0"));
  // Set in lower case here and read back below as "Data Source": property names ignore case.
  byProperties->setProperty(QStringLiteral("data source"), Value(path));
  byProperties->open();
  EXPECT_TRUE(byProperties->isOpen());
  EXPECT_EQ(byProperties->property(QStringLiteral("Data Source")).toText(), path);
  // The table is made through the first connection and counted through the second, which proves
  // that both ways of opening reach the same file.
  run(*byProperties, "CREATE TABLE t (x INTEGER)");
  byProperties->close();
  EXPECT_FALSE(byProperties->isOpen());

  auto byText = openFile(path);
  EXPECT_EQ(byText->provider(), QStringLiteral("Microsoft.Jet.OLEDB.4.0"));
  EXPECT_EQ(scalar(*byText, QStringLiteral("SELECT COUNT(*) AS rc FROM t")).toInt32(), 0);
}

TEST_F(AdoTest, EveryPropertyNameIsKnownAndOthersAreErrors) {
  auto conn = Connection::create();
  for (const char* name : {"Data Source", "Initial Catalog", "User ID", "Password",
                           "Extended Properties", "Jet OLEDB:Database Password"}) {
    conn->setProperty(QString::fromUtf8(name), Value("x"));
    // The name is read back in upper case, so a lookup that compared names exactly would fail
    // here.
    EXPECT_EQ(conn->property(QString::fromUtf8(name).toUpper()).toText(), QStringLiteral("x"));
  }
  try {
    conn->setProperty(QStringLiteral("Server"), Value("x"));
    FAIL() << "an unknown property was set";
  } catch (const Error& e) {
    // The number tells callers that the name is unknown, and the description has to quote it so
    // that a misspelled property can be found.
    EXPECT_EQ(e.number(), kItemNotFound);
    EXPECT_TRUE(e.description().contains(QStringLiteral("'Server'")));
  }
}

// The engine by default creates a database that is not there. A mistyped path would then open as
// an empty database and fail later with missing tables, so open() has to refuse it and leave no
// file behind.
TEST_F(AdoTest, MissingFileFailsAndCreatesNothing) {
  const QString path = file(QStringLiteral("missing.db"), false);
  EXPECT_EQ(errorOf([&] { openFile(path); }), QStringLiteral("Could not find file '%1'").arg(path));
  EXPECT_FALSE(QFile::exists(path));
}

TEST_F(AdoTest, FileThatIsNotADatabaseFailsNamingIt) {
  const QString path = file(QStringLiteral("notes.txt"), false);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The content must not be empty, since the engine takes an empty file for a new database. It
  // also reads the header on first use, not when the file is opened, so open() has to touch the
  // content to fail here and not at the first query.
  f.write(QByteArray(4096, 'x'));
  f.close();
  EXPECT_EQ(errorOf([&] { openFile(path); }),
            QStringLiteral("Cannot open '%1': the file is not a database").arg(path));
}

TEST_F(AdoTest, ProvidersOfOtherBuildsFailClearly) {
  // This database exists, so the cases that point to it cannot fail merely because a file is
  // missing.
  const QString db = file(QStringLiteral("a.db"));
  const QString access = file(QStringLiteral("real.mdb"), false);
  QFile f(access);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The length is given because the text holds zero bytes, which would otherwise end it at once: 4
  // bytes, 15 letters and blanks, and a closing zero make 20.
  f.write(QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(2048, '\0'));
  f.close();
  // The cases fail at different stages: by provider name, by a DSN without a provider (which
  // counts as MSDASQL), by the format in Extended Properties, and by the header of the file
  // itself.
  struct Case {
    QString text;
    QString expected;  // part of the description
  } cases[] = {
      {QStringLiteral("Provider=sqloledb;Data Source=SRV;Initial Catalog=DATA"),
       QStringLiteral("Provider 'sqloledb' (SQL Server) is not available in this build")},
      {QStringLiteral("DSN=accounts;UID=sa"),
       QStringLiteral("Provider 'MSDASQL' (ODBC) is not available in this build")},
      {QStringLiteral("Provider=MSDASQL;DRIVER={SQLite3}"),
       QStringLiteral("Provider 'MSDASQL' (ODBC) is not available in this build")},
      {QStringLiteral(
           "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Extended Properties=dBASE IV")
           .arg(db),
       QStringLiteral("The Jet format 'dBASE IV' (Extended Properties) is not available")},
      {QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + access,
       QStringLiteral("is an Access database file")},
      {QStringLiteral("Provider=Acme.Engine;Data Source=") + db,
       QStringLiteral("Provider cannot be found: 'Acme.Engine'")},
  };
  for (const Case& c : cases) {
    auto conn = Connection::create();
    EXPECT_TRUE(errorOf([&] { conn->open(c.text); }).contains(c.expected)) << c.text.toStdString();
    // A failed open must leave the connection closed, or later calls would run against a
    // half-opened one.
    EXPECT_FALSE(conn->isOpen());
  }
}

// ---- Queries -------------------------------------------------------------

class QueryTest : public AdoTest {
 protected:
  // The Acme rows go in with step 2 before step 1, so a query that ignored ORDER BY would show the
  // wrong order. The column named table needs its brackets because the word is reserved in SQL.
  void SetUp() override {
    conn_ = openNew();
    run(*conn_,
        "CREATE TABLE [tran] (DeviceName TEXT(50), [step] INTEGER, [table] TEXT(50), "
        "SQLstring MEMO);"
        "INSERT INTO [tran] VALUES ('Acme', 2, 'Orders', 'SELECT 2');"
        "INSERT INTO [tran] VALUES ('Acme', 1, 'Goods', 'SELECT 1');"
        "INSERT INTO [tran] VALUES ('O''Neil', 1, 'Goods', 'SELECT 3');");
  }
  std::shared_ptr<Connection> conn_;
};

// The recordset returned by execute() already stands on its first row, so fields can be read
// without a move.
TEST_F(QueryTest, ExecuteBindsParametersAndStandsOnTheFirstRow) {
  const V acme{Value("Acme")};
  auto rs = conn_->execute(QStringLiteral("SELECT COUNT(*) AS rc FROM [tran] WHERE devicename = ?"),
                           acme);
  EXPECT_FALSE(rs->eof());
  // COUNT(*) has no declared column type, so the cell takes its type from the value: 2 fits 32
  // bits and comes back as int32_t.
  EXPECT_EQ(rs->fields().item(QStringLiteral("RC")).value(), Value(int32_t{2}));

  const V quoted{Value("O'Neil")};
  // The name is bound and not pasted into the text, so its quote needs no doubling, unlike in the
  // INSERT of SetUp().
  rs = conn_->execute(QStringLiteral("SELECT [Table] FROM [TRAN] WHERE DeviceName = ?"), quoted);
  EXPECT_EQ(rs->fields().item(QStringLiteral("table")).value(), Value("Goods"));
  // The field is named as the table declares it, not as the query spells it: [Table] gives
  // "table".
  EXPECT_EQ(rs->fields().item(0).name(), QStringLiteral("table"));
}

TEST_F(QueryTest, RecordsetOpenIteratesInOrderWithFieldsByPositionAndName) {
  auto rs = Recordset::create();
  const V acme{Value("Acme")};
  // The arguments are the source, the connection, the cursor type, the lock type and then the
  // values for the question marks.
  rs->open(QStringLiteral("SELECT * FROM [tran] WHERE DeviceName = ? ORDER BY [step]"), conn_,
           adOpenKeyset, adLockReadOnly, acme);
  // The count is known before the loop has moved, and the loop below still starts at the first
  // row.
  EXPECT_EQ(rs->recordCount(), 2);
  ASSERT_EQ(rs->fields().count(), 4);
  EXPECT_EQ(rs->fields().item(1).name(), QStringLiteral("step"));
  std::vector<int32_t> steps;
  for (; !rs->eof(); rs->moveNext()) {
    steps.push_back(rs->fields().item(QStringLiteral("STEP")).value().toInt32());
    // The text of each row ends in its own step, so this catches fields that mix values of two
    // rows.
    EXPECT_EQ(rs->fields().item(QStringLiteral("sqlSTRING")).value().toText(),
              QStringLiteral("SELECT %1").arg(steps.back()));
  }
  EXPECT_EQ(steps, (std::vector<int32_t>{1, 2}));
  // The loop stopped at the end of the rows. One more move is an error and does not quietly stay
  // there, so callers must test eof() before they move.
  EXPECT_EQ(errorOf([&] { rs->moveNext(); }),
            QStringLiteral("Either BOF or EOF is True, or the current record has been deleted"));
  rs->close();
  EXPECT_FALSE(rs->isOpen());
  // The same object opens again.
  rs->open(QStringLiteral("[tran]"), conn_, adOpenStatic, adLockReadOnly);
  // A table name alone as the source reads the whole table: the two Acme rows and the O'Neil row.
  EXPECT_EQ(rs->recordCount(), 3);
}

TEST_F(QueryTest, QueryErrorsDescribeTheQuery) {
  // The description joins the query text with the engine's own reason, so a log line is enough to
  // find the query.
  EXPECT_EQ(errorOf([&] { conn_->execute(QStringLiteral("SELECT nothere FROM [tran]")); }),
            QStringLiteral("Cannot run 'SELECT nothere FROM [tran]': no such column: nothere"));
  // A text of blanks is refused with its own message.
  EXPECT_EQ(errorOf([&] { conn_->execute(QStringLiteral("  ")); }),
            QStringLiteral("The query text is empty"));
  const V one{Value(1)};
  // The number of values must match the number of question marks. The engine would take an unbound
  // one as Null and return wrong rows without an error.
  EXPECT_EQ(errorOf([&] { conn_->execute(QStringLiteral("SELECT ?, ?"), one); }),
            QStringLiteral("'SELECT ?, ?' expects 2 parameter(s), 1 given"));
  auto rs = conn_->execute(QStringLiteral("SELECT * FROM [tran]"));
  // The query itself succeeds; the lookup of the field is what fails, and it names the field.
  EXPECT_EQ(errorOf([&] { rs->fields().item(QStringLiteral("Plugin")); }),
            QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                           "name: field 'Plugin'"));
}

// The same query text runs again while the recordset of the run before is still alive. If both
// shared one prepared statement, the second run would reset the rows of the first.
TEST_F(QueryTest, RepeatedLookupsWhileTheLastResultIsHeldGiveTheirOwnRows) {
  const QString sql =
      QStringLiteral("SELECT [table] FROM [tran] WHERE [step] = ? AND DeviceName = ?");
  std::shared_ptr<Recordset> held;
  for (int round = 0; round < 3; ++round) {
    // The two steps alternate, so a result left over from the run before would show the wrong
    // table: step 1 is Goods and step 2 is Orders.
    for (int step : {1, 2}) {
      const V params{Value(step), Value("Acme")};
      auto rs = conn_->execute(sql, params);
      EXPECT_EQ(rs->fields().item(0).value().toText(),
                step == 1 ? QStringLiteral("Goods") : QStringLiteral("Orders"));
      if (held) {
        // The earlier recordset must still stand on its row after the new run.
        EXPECT_FALSE(held->eof());
      }
      // The assignment releases the older recordset, so the following rounds also run after a
      // result of the same text has been let go.
      held = rs;
    }
  }
}

TEST_F(QueryTest, RecordCountIsExactWithoutReadingTheRows) {
  const QString sql = QStringLiteral(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
      "SELECT i FROM n WHERE i % 3 = 0");
  // Of the numbers 1 to 300000 every third passes the filter, which gives 100000 rows, with 3 as
  // the first.
  const V params{Value(300000)};
  auto rs = conn_->execute(sql, params);
  EXPECT_EQ(rs->recordCount(), 100000);
  // The recordset still stands on its first row.
  EXPECT_EQ(rs->fields().item(0).value(), Value(int32_t{3}));
  auto pragma = conn_->execute(QStringLiteral("PRAGMA table_info([tran])"));
  EXPECT_EQ(pragma->recordCount(), 4);
}

// The smallest 64-bit integer has no positive counterpart, so abs() fails, but only when the
// second row is computed. The query starts well and breaks on the move.
TEST_F(QueryTest, AFailingMoveEndsTheRows) {
  auto rs = conn_->execute(QStringLiteral(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3) "
      "SELECT CASE WHEN i = 2 THEN abs(-9223372036854775807 - 1) ELSE i END AS v FROM n"));
  EXPECT_EQ(rs->fields().item(0).value(), Value(int32_t{1}));
  EXPECT_EQ(errorOf([&] { rs->moveNext(); }),
            QStringLiteral("Cannot run 'WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                           "FROM n WHERE i < 3) SELECT CASE WHEN i = 2 THEN "
                           "abs(-9223372036854775807 - 1) ELSE i END AS v FROM n': integer "
                           "overflow"));
  // After the failure the recordset is at its end. A loop that swallows the error and tests eof()
  // then stops instead of reading the first row forever.
  EXPECT_TRUE(rs->eof());
}

TEST_F(QueryTest, ACachedQuerySeesColumnsAddedSinceItWasPrepared) {
  const QString sql = QStringLiteral("SELECT * FROM [tran]");
  // This run prepares the query with 4 columns, and its recordset is released at the end of the
  // statement.
  EXPECT_EQ(conn_->execute(sql)->fields().count(), 4);
  run(*conn_, "ALTER TABLE [tran] ADD COLUMN Extra TEXT(5) DEFAULT 'x'");
  // The engine prepares a statement again at its first step after a change of the schema, so a
  // column count taken before that step would still be 4.
  auto rs = conn_->execute(sql);
  ASSERT_EQ(rs->fields().count(), 5);
  // The existing rows show the default of the new column, although they were inserted before it.
  EXPECT_EQ(rs->fields().item(QStringLiteral("extra")).value(), Value("x"));
}

// ---- Typed reads ---------------------------------------------------------

TEST_F(AdoTest, ReadsGiveCellsOfTheColumnType) {
  auto conn = openNew();
  run(*conn,
      "CREATE TABLE k (s SMALLINT, i INTEGER, r REAL, d DOUBLE, c CURRENCY, t DATETIME, "
      "b YESNO, x TEXT(10), m MEMO, n, big BIGINT, y BYTE);"
      "INSERT INTO k VALUES (7, 70000, 1.5, 2.25, 3.1416, '2024-02-29 13:45:00', 1, 'abc', "
      "'long', 5, 5000000000, 200);"
      "INSERT INTO k VALUES (NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
      "NULL);");
  auto rs = conn->execute(QStringLiteral("SELECT * FROM k"));
  // The reference is taken once and used for both rows: after moveNext() the same collection shows
  // the values of the new row.
  Fields& f = rs->fields();
  DateTime when;
  ASSERT_TRUE(DateTime::parse(QStringLiteral("2024-02-29 13:45:00"), &when));
  const struct {
    const char* name;
    int32_t type;
    // The cell type follows the declared type. A currency counts ten-thousandths, so 3.1416 is
    // 31416; a BYTE is held in 16 bits, since 200 does not fit a signed byte; and the column n,
    // declared without a type, reports adVarWChar but still gives the integer 5.
    Value value;
  } expected[] = {
      {"s", adSmallInt, Value(int16_t{7})},
      {"i", adInteger, Value(int32_t{70000})},
      {"r", adSingle, Value(1.5f)},
      {"d", adDouble, Value(2.25)},
      {"c", adCurrency, Value(Currency{31416})},
      {"t", adDate, Value(when)},
      {"b", adBoolean, Value(true)},
      {"x", adVarWChar, Value("abc")},
      {"m", adLongVarWChar, Value("long")},
      {"n", adVarWChar, Value(int32_t{5})},
      {"big", adBigInt, Value(int64_t{5000000000})},
      {"y", adUnsignedTinyInt, Value(int16_t{200})},
  };
  for (const auto& e : expected) {
    Field& field = f.item(QString::fromUtf8(e.name));
    EXPECT_EQ(field.type(), e.type) << e.name;
    EXPECT_EQ(field.value(), e.value) << e.name;
  }
  // The size comes from the declaration TEXT(10), not from the 3 characters stored.
  EXPECT_EQ(f.item(QStringLiteral("x")).definedSize(), 10);
  // The second row is Null in every column, and Null must come through as Null for each type, not
  // as zero, False or an empty text.
  rs->moveNext();
  for (const auto& e : expected)
    EXPECT_TRUE(f.item(QString::fromUtf8(e.name)).value().isNull());
}

// An expression has no declared type to go by. A first value of Null gives no hint either and
// falls back to adVarWChar, while 10000000000 is beyond 32 bits and becomes adBigInt.
TEST_F(AdoTest, ExpressionColumnsTakeTheTypeOfTheirFirstValue) {
  auto conn = openNew();
  auto rs = conn->execute(
      QStringLiteral("SELECT 1 AS a, 2.5 AS b, 'x' AS c, NULL AS d, 10000000000 AS e"));
  const int32_t expected[] = {adInteger, adDouble, adVarWChar, adVarWChar, adBigInt};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(rs->fields().item(i).type(), expected[i]) << i;
  EXPECT_EQ(rs->fields().item(0).value(), Value(int32_t{1}));
  EXPECT_EQ(rs->fields().item(4).value(), Value(int64_t{10000000000}));
}

// ---- Adding rows ---------------------------------------------------------

class AddTest : public AdoTest {
 protected:
  // The path is kept because some tests open the same file through a second connection, to see
  // what has really been committed.
  void SetUp() override {
    path_ = file(QStringLiteral("target.db"));
    conn_ = openFile(path_);
    run(*conn_,
        "CREATE TABLE Orders (Id INTEGER PRIMARY KEY, Code TEXT(5) NOT NULL UNIQUE, "
        "Qty SMALLINT, Price CURRENCY, Shipped DATETIME, Paid BIT, Note MEMO, "
        "Kind TEXT(10) DEFAULT 'std')");
  }

  // Rows can be added because the source is a table name and the lock type is not read-only.
  std::shared_ptr<Recordset> openTable() {
    auto rs = Recordset::create();
    rs->open(QStringLiteral("Orders"), conn_, adOpenStatic, adLockOptimistic);
    return rs;
  }

  // Adds one row with a code and a quantity; the error description, or
  // empty when it was stored.
  static QString add(Recordset& rs, const Value& code, const Value& qty) {
    // The first error leaves the lambda. When setValue() refuses a value, update() is not reached
    // and the row stays pending in the recordset, which TheNextAddNewDropsAFailedRow relies on.
    return errorOf([&] {
      rs.addNew();
      rs.fields().item(QStringLiteral("code")).setValue(code);
      rs.fields().item(QStringLiteral("QTY")).setValue(qty);
      rs.update();
    });
  }

  // Takes the connection as an argument so that a test can count through the writing connection or
  // through another one.
  int64_t rowsIn(Connection& conn) {
    return scalar(conn, QStringLiteral("SELECT COUNT(*) FROM Orders")).toInt64();
  }

  QString path_;
  std::shared_ptr<Connection> conn_;
};

TEST_F(AddTest, FieldsAreConvertedToTheColumnTypeAndDefaultsApply) {
  auto rs = openTable();
  EXPECT_EQ(rs->fields().count(), 8);
  rs->addNew();
  Fields& f = rs->fields();
  f.item(QStringLiteral("Code")).setValue(Value("A01"));
  // The blanks around the number are ignored: " 12 " becomes the int16_t 12 of a SMALLINT column.
  f.item(QStringLiteral("Qty")).setValue(Value(" 12 "));
  f.item(QStringLiteral("Price")).setValue(Value("19.99"));
  f.item(QStringLiteral("Shipped")).setValue(Value("2024-01-05"));
  f.item(QStringLiteral("Paid")).setValue(Value("True"));
  // A number put into a MEMO field has to be turned into text before it is written, or it would
  // not read back as "3.5".
  f.item(QStringLiteral("Note")).setValue(Value(3.5));
  // The row being added reads back converted, unset fields as Null.
  EXPECT_EQ(f.item(QStringLiteral("Qty")).value(), Value(int16_t{12}));
  // The default of Kind does not show yet, because the engine applies it when the row is stored.
  EXPECT_TRUE(f.item(QStringLiteral("Kind")).value().isNull());
  rs->update();
  rs->close();

  auto back = conn_->execute(QStringLiteral("SELECT * FROM Orders"));
  Fields& b = back->fields();
  // Id was not set, so the engine numbers the row itself, starting at 1.
  EXPECT_EQ(b.item(QStringLiteral("Id")).value(), Value(int32_t{1}));
  // The text "19.99" is held as 199900 ten-thousandths, with no floating-point remainder.
  EXPECT_EQ(b.item(QStringLiteral("Price")).value(), Value(Currency{199900}));
  // MEMO is not a text type to the engine: it stores numbers as numbers.
  EXPECT_EQ(b.item(QStringLiteral("Note")).value(), Value("3.5"));
  // An SQL default applies only to a column left out of the INSERT, so an unset field must be left
  // out and not written as Null.
  EXPECT_EQ(b.item(QStringLiteral("Kind")).value(), Value("std"));
  // Joining the columns in SQL shows the stored form without the typed read in between: the date
  // has gained a time part, and True is stored as 1.
  EXPECT_EQ(scalar(*conn_, QStringLiteral("SELECT Shipped || '|' || Paid FROM Orders")),
            Value("2024-01-05 00:00:00|1"));
}

TEST_F(AddTest, RefusedWritesNameTheFieldAndTheReason) {
  auto rs = openTable();
  // One pending row serves all the cases. It is never stored, so no case depends on the one before
  // it.
  rs->addNew();
  const struct {
    const char* field;
    // The values fail for different reasons: 40000 is above the SMALLINT limit of 32767, ABCDEF
    // has 6 characters where 5 fit, and Null meets NOT NULL as soon as it is set, without waiting
    // for update().
    Value value;
    const char* description;
  } cases[] = {
      {"Qty", Value("ten"),
       "Cannot store 'ten' in field 'Qty' of table 'Orders': it is not a number (SMALLINT)"},
      {"Qty", Value(""),
       "Cannot store '' in field 'Qty' of table 'Orders': it is not a number (SMALLINT)"},
      {"Qty", Value(40000),
       "Cannot store '40000' in field 'Qty' of table 'Orders': out of range "
       "for SMALLINT"},
      {"Code", Value("ABCDEF"),
       "Cannot store a text of 6 characters in field 'Code' of table "
       "'Orders': the field holds at most 5 (TEXT(5))"},
      {"Code", Value::null(),
       "Cannot store Null in field 'Code' of table 'Orders': the field "
       "is required (NOT NULL)"},
      {"Shipped", Value("soon"),
       "Cannot store 'soon' in field 'Shipped' of table 'Orders': it "
       "is not a date (DATETIME)"},
      {"Shipped", Value(1e300),
       "Cannot store '1e+300' in field 'Shipped' of table 'Orders': out of range for DATETIME"},
      {"Paid", Value("maybe"),
       "Cannot store 'maybe' in field 'Paid' of table 'Orders': it is "
       "not True, False or a number (BIT)"},
  };
  for (const auto& c : cases) {
    Field& field = rs->fields().item(QString::fromUtf8(c.field));
    try {
      field.setValue(c.value);
      ADD_FAILURE() << c.field << " accepted " << c.value.toText().toStdString();
    } catch (const Error& e) {
      // The refusals share one number, so callers tell them apart by the description.
      EXPECT_EQ(e.number(), kFieldRefused);
      EXPECT_EQ(e.description(), QString::fromUtf8(c.description));
    }
    // A refused value leaves the field as it was.
    EXPECT_TRUE(field.value().isNull()) << c.field;
  }
}

// Three adds and one incomplete row run in the same transaction. A failure must undo its own row
// and nothing else, so A01 and A02 remain.
TEST_F(AddTest, AFailedRowIsUndoneAndTheRowsAroundItAreKept) {
  auto rs = openTable();
  EXPECT_EQ(add(*rs, Value("A01"), Value(1)), QString());
  // The second A01 passes the checks of setValue(), since uniqueness is known only to the engine;
  // the error therefore comes from update().
  EXPECT_EQ(add(*rs, Value("A01"), Value(2)),
            QStringLiteral("Cannot store the row in table 'Orders': duplicate key (UNIQUE "
                           "constraint failed: Orders.Code)"));
  // Code is never written: NOT NULL without a default.
  EXPECT_EQ(errorOf([&] {
              // With no setValue() call for Code there is nothing to refuse early, so the missing
              // value shows up when the row is stored.
              rs->addNew();
              rs->update();
            }),
            QStringLiteral("Cannot store the row in table 'Orders': a required field has no value "
                           "(NOT NULL constraint failed: Orders.Code)"));
  EXPECT_EQ(add(*rs, Value("A02"), Value(3)), QString());
  // Lookups on the same connection see the rows added so far.
  EXPECT_EQ(rowsIn(*conn_), 2);
  // The recordset counts the rows it has added itself as well.
  EXPECT_EQ(rs->recordCount(), 2);
  rs->close();

  // A fresh connection reads the file, which proves that the two good rows were committed by
  // close() and not merely visible inside the transaction.
  auto other = openFile(path_);
  auto back = other->execute(QStringLiteral("SELECT Code, Qty FROM Orders ORDER BY Id"));
  EXPECT_EQ(back->fields().item(0).value(), Value("A01"));
  back->moveNext();
  EXPECT_EQ(back->fields().item(0).value(), Value("A02"));
  EXPECT_EQ(back->fields().item(1).value(), Value(int16_t{3}));
}

TEST_F(AddTest, RowsAreCommittedByCloseAndOnlyThen) {
  // Opened before the row is added, so the same connection can look both before and after the
  // commit.
  auto other = openFile(path_);
  auto rs = openTable();
  ASSERT_EQ(add(*rs, Value("A01"), Value(1)), QString());
  // Another connection waits for the transaction: it cannot see the row yet.
  auto peek = [&] { return rowsIn(*other); };
  // The row has been stored by update(), but the transaction is still open, so the second
  // connection counts 0.
  EXPECT_EQ(peek(), 0);
  // The commit happens here, and the count of the second connection goes from 0 to 1.
  rs->close();
  EXPECT_EQ(peek(), 1);
}

TEST_F(AddTest, ReleasedWithoutCloseOrClosingTheConnectionCommits) {
  {
    // The recordset is released at the end of this block without close(), and its row must still
    // be committed.
    auto rs = openTable();
    ASSERT_EQ(add(*rs, Value("A01"), Value(1)), QString());
  }
  auto rs = openTable();
  ASSERT_EQ(add(*rs, Value("A02"), Value(2)), QString());
  // Closing the connection under an open recordset commits its rows and closes the recordset too,
  // so the object left in rs is no longer usable for rows.
  conn_->close();
  EXPECT_FALSE(rs->isOpen());
  // A new connection finds both rows: A01 from the released recordset and A02 from the closed
  // connection.
  EXPECT_EQ(rowsIn(*openFile(path_)), 2);
}

TEST_F(AddTest, TheNextAddNewDropsAFailedRow) {
  auto rs = openTable();
  // The refusal of "x" skips update(), so A01 stays pending without a quantity.
  EXPECT_NE(add(*rs, Value("A01"), Value("x")), QString());  // Qty refused, row stored
  // The addNew() inside this call first stores the pending row as A01 with a Null quantity. The
  // new A01 then breaks the UNIQUE rule in update().
  EXPECT_NE(add(*rs, Value("A01"), Value(2)), QString());    // duplicate: dropped
  // A row that update() has already refused must be dropped here. Trying it again would raise the
  // same error, and no further row could be added.
  rs->addNew();
  rs->fields().item(QStringLiteral("Code")).setValue(Value("B01"));
  rs->update();
  rs->close();
  auto back =
      conn_->execute(QStringLiteral("SELECT group_concat(Code || ':' || ifnull(Qty, '-')) "
                                    "FROM Orders"));
  // The dash stands for a Null quantity: the first A01 and B01 are there, and the duplicate with
  // quantity 2 is not.
  EXPECT_EQ(back->fields().item(0).value(), Value("A01:-,B01:-"));
}

TEST_F(AddTest, QueriesAndReadOnlyRecordsetsCannotAddRows) {
  auto rs = Recordset::create();
  // The lock type allows writing, but the source is a query and not a table name, so addNew() has
  // no table to add to.
  rs->open(QStringLiteral("SELECT * FROM Orders"), conn_, adOpenStatic, adLockOptimistic);
  try {
    rs->addNew();
    FAIL() << "a query added a row";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kNotUpdatable);
  }
  EXPECT_EQ(errorOf([&] {
              auto missing = Recordset::create();
              // The missing table is reported when the recordset opens, before any row is filled
              // in, and the message names both the table and the file.
              missing->open(QStringLiteral("Missing"), conn_, adOpenStatic, adLockOptimistic);
            }),
            QStringLiteral("The table 'Missing' does not exist in the database '%1'").arg(path_));
}

}  // namespace
}  // namespace mo::ado::testing
