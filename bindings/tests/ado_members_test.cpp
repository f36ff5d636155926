// The database access objects created by identifier and called by member
// name, as late-bound callers (the connection opener, the conversion run,
// the table transfer) use them.
#include "ado_fixture.h"
#include "classtable.h"

namespace mo::ado::testing {
namespace {

// The tests reach each object through put(), get() and call() with member names as text; the typed
// interface only prepares the file.
class MembersTest : public AdoTest {
 protected:
  // The tests count on this data: row 1 has a Null Plugin, row 2 has text there, and corp starts
  // empty with a CorpName that refuses Null.
  void SetUp() override {
    path_ = file(QStringLiteral("late.db"));
    auto native = openFile(path_);
    run(*native,
        "CREATE TABLE Mora_Driver (DeviceID INTEGER, DeviceName TEXT(50), Plugin TEXT(50));"
        "INSERT INTO Mora_Driver VALUES (1, 'Acme', NULL);"
        "INSERT INTO Mora_Driver VALUES (2, 'Beta', 'Beta');"
        "CREATE TABLE corp (CorpName TEXT(20) NOT NULL, AccountID INTEGER)");
  }

  // An open connection made the way the connection opener makes it.
  Value connect() {
    // Written in lower case here and in mixed case in the tests, so the identifier lookup has to
    // ignore case.
    Value conn(createObject(QStringLiteral("adodb.connection")));
    put(conn, "Provider", "Microsoft.Jet.OLEDB.4.0");
    put(get(conn, "Properties", "Data Source"), "Value", path_);
    call(conn, "Open");
    return conn;
  }

  QString path_;
};

TEST_F(MembersTest, ConnectionPropertiesAndOpen) {
  Value conn(createObject(QStringLiteral("ADODB.Connection")));
  EXPECT_EQ(get(conn, "State").toInt32(), 0);
  // An unknown property fails already when it is looked up.
  try {
    put(get(conn, "Properties", "Persist Security Info"), "Value", "False");
    FAIL() << "an unknown property was found";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kItemNotFound);
  }
  // Asked for in lower case; Name still answers with the property's own spelling.
  Value prop = get(conn, "Properties", "jet oledb:database password");
  EXPECT_EQ(get(prop, "Name").toText(), QStringLiteral("Jet OLEDB:Database Password"));
  put(prop, "Value", "secret");
  EXPECT_EQ(get(prop, "Value").toText(), QStringLiteral("secret"));

  // Provider and source come in the string here, not through properties as in connect(). The open
  // must succeed although a password was set above and the file was made without one.
  call(conn, "Open", QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path_);
  EXPECT_EQ(get(conn, "State").toInt32(), 1);
  EXPECT_EQ(get(conn, "Provider").toText(), QStringLiteral("Microsoft.Jet.OLEDB.4.0"));
  call(conn, "Close");
  EXPECT_EQ(get(conn, "State").toInt32(), 0);
}

TEST_F(MembersTest, ExecuteBindsItsExtraArgumentsAndFieldsAnswerByPositionAndName) {
  Value conn = connect();
  // Values after the SQL fill the ? marks in order: DeviceName = 'Beta' and DeviceID > 1 match row
  // 2 alone, so the count is 1.
  Value rs = call(conn, "Execute",
                  "SELECT COUNT(*) AS rc FROM Mora_Driver WHERE DeviceName = ? AND DeviceID > ?",
                  "Beta", 1);
  EXPECT_EQ(get(get(rs, "Fields", "RC"), "Value").toInt32(), 1);

  rs = call(conn, "Execute", "SELECT * FROM Mora_Driver ORDER BY DeviceID");
  Value fields = get(rs, "Fields");
  ASSERT_EQ(get(fields, "Count").toInt32(), 3);
  QStringList names;
  for (int i = 0; i < 3; ++i)
    names << get(call(fields, "Item", i), "Name").toText();
  EXPECT_EQ(names, QStringList({"DeviceID", "DeviceName", "Plugin"}));
  EXPECT_EQ(get(call(fields, "Item", 1), "Value").toText(), QStringLiteral("Acme"));
  // Item is called on the recordset itself here, not on its Fields.
  EXPECT_TRUE(get(call(rs, "Item", "plugin"), "Value").isNull());
  EXPECT_EQ(get(call(fields, "Item", "devicename"), "Type").toInt32(), adVarWChar);
  // The size is the one declared in TEXT(50), not the length of the current value.
  EXPECT_EQ(get(call(fields, "Item", "devicename"), "DefinedSize").toInt32(), 50);
  call(rs, "MoveNext");
  EXPECT_EQ(get(get(rs, "Fields", "Plugin"), "Value").toText(), QStringLiteral("Beta"));
  // The second move steps past the last of the two rows, which is what sets EOF.
  call(rs, "MoveNext");
  EXPECT_TRUE(get(rs, "EOF").toBool());
}

TEST_F(MembersTest, RecordsetOpenReadsWithParametersAndAddsRowsByFieldName) {
  Value conn = connect();
  Value rs(createObject(QStringLiteral("ADODB.RecordSet")));
  // The last 1 follows the cursor and lock types and fills the ? mark; DeviceID >= 1 matches both
  // rows.
  call(rs, "Open", "SELECT DeviceName FROM Mora_Driver WHERE DeviceID >= ?", conn, 1, 1, 1);
  EXPECT_EQ(get(rs, "RecordCount").toInt32(), 2);
  EXPECT_FALSE(get(rs, "EOF").toBool());
  call(rs, "Close");

  // The closed recordset is opened again, now on a bare table name with a static cursor and
  // optimistic locking, so that it can add rows.
  call(rs, "Open", "corp", conn, 3, 3);
  call(rs, "AddNew");
  put(get(rs, "Fields", "corpname"), "Value", "Main office");
  // Text goes into an INTEGER field; the query at the end must read it back as the number 7.
  put(call(get(rs, "Fields"), "Item", 1), "Value", "7");
  call(rs, "Update");
  call(rs, "AddNew");
  try {
    // The assignment itself has to throw, before any Update.
    put(get(rs, "Fields", "CorpName"), "Value", Value::null());
    FAIL() << "Null went into a NOT NULL field";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kFieldRefused);
  }
  // Closes while the second row is begun but not updated; the first row must still be found below.
  call(rs, "Close");
  EXPECT_EQ(
      get(get(call(conn, "Execute", "SELECT AccountID FROM corp WHERE CorpName = ?", "Main office"),
              "Fields", 0),
          "Value"),
      Value(int32_t{7}));
}

}  // namespace
}  // namespace mo::ado::testing
