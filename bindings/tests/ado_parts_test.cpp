// The pure parts under the database access objects: connection texts and
// the type codes of declared column types.
#include "connection_text.h"
#include "sqlite_column_type.h"

#include "ado.h"
#include "error.h"

#include <gtest/gtest.h>

namespace mo::ado {
namespace {

// One text packs the parsing rules together: blanks around keys and values are dropped, the empty
// pair between two semicolons is skipped, and keys match without regard to case.
TEST(ConnectionTextTest, SplitsPairsWithQuotesBlanksAndRepeatedKeys) {
  const ConnectionText t = ConnectionText::parse(QStringLiteral(
      " Provider = Microsoft.Jet.OLEDB.4.0 ;Data Source= /data/a b.db ;;"
      "Extended Properties=\"dBASE IV;HDR=Yes\";Password='it''s';user id=x;USER ID=y;"));
  EXPECT_EQ(t.value(QStringLiteral("provider")), QStringLiteral("Microsoft.Jet.OLEDB.4.0"));
  EXPECT_EQ(t.value(QStringLiteral("Data Source")), QStringLiteral("/data/a b.db"));
  // The semicolon inside the double quotes does not end the pair, so HDR=Yes stays part of this
  // value instead of becoming a key of its own.
  EXPECT_EQ(t.value(QStringLiteral("Extended Properties")), QStringLiteral("dBASE IV;HDR=Yes"));
  // Inside quotes a doubled quote stands for one: 'it''s' gives it's.
  EXPECT_EQ(t.value(QStringLiteral("Password")), QStringLiteral("it's"));
  // "user id" and "USER ID" are the same key, and the later pair wins: x is replaced by y.
  EXPECT_EQ(t.value(QStringLiteral("User ID")), QStringLiteral("y"));
  EXPECT_FALSE(t.contains(QStringLiteral("Initial Catalog")));
  // A missing key reads as an empty text, not as an error. QString compares null and empty as
  // equal, so contains() is what tells a missing key from a blank value.
  EXPECT_EQ(t.value(QStringLiteral("Initial Catalog")), QString());
}

TEST(ConnectionTextTest, MalformedTextsAreErrors) {
  // In order: a key without '=', a quote that is never closed, a pair without a key, and text
  // after a closing quote.
  for (const char* text : {"Provider=x;Data Source", "Password='open", "=value", "Key=\"a\"b"}) {
    EXPECT_THROW(ConnectionText::parse(QString::fromUtf8(text)), Error) << text;
  }
  // An empty text is valid and gives no pairs, unlike the broken ones above.
  EXPECT_TRUE(ConnectionText::parse(QString()).pairs().isEmpty());
  // The description is written to logs: it names the place, not the secret.
  try {
    // The pairs take 11 and 16 characters and the last key 11 more, so the reported 38 is where
    // the text ends while '=' is still expected.
    ConnectionText::parse(QStringLiteral("Provider=x;Password=s3cret;Data Source"));
    ADD_FAILURE() << "parsed";
  } catch (const Error& e) {
    EXPECT_EQ(e.description(),
              QStringLiteral("Malformed connection text at character 38: a key without '='"));
  }
}

// Names match without regard to case or surrounding blanks. For names outside the known list a
// part of the name decides, as in the engine: MEDIUMINT holds INT, NATIVE CHARACTER holds CHAR and
// DOUBLE PRECISION holds DOUB.
TEST(ColumnTypeTest, DeclaredTypesGiveTheirCodes) {
  const struct {
    const char* declared;
    int32_t code;
    // The length in parentheses, kept for text types; NUMERIC(18, 4) still gives 0. It can also
    // change the code: TEXT(50) is adVarWChar, while TEXT without a length is adLongVarWChar.
    int32_t size;
    // True when the declaration settles no type, as with an empty one or GUID. The code is then
    // adVarWChar as a default, so callers must check this flag before they rely on the code.
    bool untyped;
  } cases[] = {
      {"SMALLINT", adSmallInt, 0, false},
      {"short", adSmallInt, 0, false},
      {"INT", adInteger, 0, false},
      {"Integer", adInteger, 0, false},
      {"LONG", adInteger, 0, false},
      {"COUNTER", adInteger, 0, false},
      {"AUTOINCREMENT", adInteger, 0, false},
      {"REAL", adSingle, 0, false},
      {"SINGLE", adSingle, 0, false},
      {"FLOAT4", adSingle, 0, false},
      {"DOUBLE", adDouble, 0, false},
      {"FLOAT", adDouble, 0, false},
      {"NUMERIC(18, 4)", adDouble, 0, false},
      {"DECIMAL", adDouble, 0, false},
      {"CURRENCY", adCurrency, 0, false},
      {"MONEY", adCurrency, 0, false},
      {"DATE", adDate, 0, false},
      {"DATETIME", adDate, 0, false},
      {"TIME", adDate, 0, false},
      {"TIMESTAMP", adDate, 0, false},
      {"BIT", adBoolean, 0, false},
      {"BOOLEAN", adBoolean, 0, false},
      {"YESNO", adBoolean, 0, false},
      {"BYTE", adUnsignedTinyInt, 0, false},
      {"TINYINT", adUnsignedTinyInt, 0, false},
      {"BIGINT", adBigInt, 0, false},
      {"TEXT(50)", adVarWChar, 50, false},
      {" varchar ( 20 ) ", adVarWChar, 20, false},
      {"CHAR(3)", adVarWChar, 3, false},
      {"NVARCHAR(255)", adVarWChar, 255, false},
      {"NCHAR(4)", adVarWChar, 4, false},
      {"VARCHAR", adVarWChar, 0, false},
      {"TEXT", adLongVarWChar, 0, false},
      {"MEMO", adLongVarWChar, 0, false},
      {"LONGTEXT", adLongVarWChar, 0, false},
      {"CLOB", adLongVarWChar, 0, false},
      {"BLOB", adLongVarBinary, 0, false},
      {"BINARY", adLongVarBinary, 0, false},
      {"IMAGE", adLongVarBinary, 0, false},
      {"LONGBINARY", adLongVarBinary, 0, false},
      {"", adVarWChar, 0, true},
      // Other names follow the engine's affinity rules.
      {"MEDIUMINT", adInteger, 0, false},
      {"CHARACTER VARYING(8)", adVarWChar, 8, false},
      {"NATIVE CHARACTER", adVarWChar, 0, false},
      {"DOUBLE PRECISION", adDouble, 0, false},
      {"GUID", adVarWChar, 0, true},
  };
  for (const auto& c : cases) {
    const ColumnType t = columnTypeOf(QString::fromUtf8(c.declared));
    EXPECT_EQ(t.code, c.code) << c.declared;
    EXPECT_EQ(t.size, c.size) << c.declared;
    EXPECT_EQ(t.untyped, c.untyped) << c.declared;
  }
}

}  // namespace
}  // namespace mo::ado
