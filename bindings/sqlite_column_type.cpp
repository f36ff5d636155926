/*
 * Turns a declared column type into an ADO type code by trying ever looser matches: the sized text
 * names, then the table of fixed names, then parts of the name. The size in parentheses is read
 * first, because the code of TEXT depends on it. For cells without a declared type,
 * typeOfStorageClass() picks the code from the value held.
 */
#include "sqlite_column_type.h"

#include "ado.h"

#include <sqlite3.h>

#include <limits>

namespace mo::ado {

namespace {

struct Name {
  const char* name;
  int32_t code;
};

// The names the system gives a fixed code (upper case, without a size).
constexpr Name kNames[] = {
    {"SMALLINT", adSmallInt},
    {"SHORT", adSmallInt},
    {"INT", adInteger},
    {"INTEGER", adInteger},
    {"LONG", adInteger},
    {"COUNTER", adInteger},
    {"AUTOINCREMENT", adInteger},
    {"REAL", adSingle},
    {"SINGLE", adSingle},
    {"FLOAT4", adSingle},
    {"DOUBLE", adDouble},
    {"FLOAT", adDouble},
    {"NUMERIC", adDouble},
    {"DECIMAL", adDouble},
    {"CURRENCY", adCurrency},
    {"MONEY", adCurrency},
    {"DATE", adDate},
    {"DATETIME", adDate},
    {"TIME", adDate},
    {"TIMESTAMP", adDate},
    {"BIT", adBoolean},
    {"BOOLEAN", adBoolean},
    {"YESNO", adBoolean},
    {"BYTE", adUnsignedTinyInt},
    {"TINYINT", adUnsignedTinyInt},
    {"BIGINT", adBigInt},
    {"BLOB", adLongVarBinary},
    {"BINARY", adLongVarBinary},
    {"IMAGE", adLongVarBinary},
    {"LONGBINARY", adLongVarBinary},
    {"MEMO", adLongVarWChar},
    {"LONGTEXT", adLongVarWChar},
    {"CLOB", adLongVarWChar},
};

// Text types: 202 with a size, 203 (TEXT) or 202 (the others) without.
constexpr const char* kSizedText[] = {"TEXT", "VARCHAR", "CHAR", "NVARCHAR", "NCHAR"};

}  // namespace

ColumnType columnTypeOf(const QString& declared) {
  ColumnType t;
  const QString upper = declared.trimmed().toUpper();
  if (upper.isEmpty()) {
    t.untyped = true;
    return t;
  }
  QString base = upper;
  const qsizetype paren = upper.indexOf(QLatin1Char('('));
  if (paren >= 0) {
    base = upper.left(paren).trimmed();
    const qsizetype close = upper.indexOf(QLatin1Char(')'), paren);
    // Only the first number counts: DECIMAL(10,2) has no text size.
    bool ok = false;
    // A missing ')' takes the rest of the text, and a part that is no number leaves the size at 0.
    const int n = upper.mid(paren + 1, close < 0 ? -1 : close - paren - 1)
                      .section(QLatin1Char(','), 0, 0)
                      .trimmed()
                      .toInt(&ok);
    if (ok && n > 0)
      t.size = n;
  }
  for (const char* name : kSizedText) {
    if (base == QLatin1String(name)) {
      // TEXT(50) is 202 with size 50, TEXT alone is 203, and VARCHAR alone is 202 with size 0.
      t.code = t.size > 0 || base != QLatin1String("TEXT") ? adVarWChar : adLongVarWChar;
      return t;
    }
  }
  const int32_t size = t.size;
  // A fixed type has no text size, so INT(11) ends with size 0. The number is kept aside for the
  // CHAR, CLOB and TEXT rule below, where NVARCHAR2(40) gets its 40 back.
  t.size = 0;
  for (const Name& n : kNames) {
    if (base == QLatin1String(n.name)) {
      t.code = n.code;
      return t;
    }
  }
  // The engine's affinity rules, in its order.
  if (base.contains(QLatin1String("INT"))) {
    // INT is tested first, so a type named POINT counts as an integer.
    t.code = adInteger;
  } else if (base.contains(QLatin1String("CHAR")) || base.contains(QLatin1String("CLOB")) ||
             base.contains(QLatin1String("TEXT"))) {
    t.code = adVarWChar;
    t.size = size;
  } else if (base.contains(QLatin1String("BLOB"))) {
    t.code = adLongVarBinary;
  } else if (base.contains(QLatin1String("REAL")) || base.contains(QLatin1String("FLOA")) ||
             base.contains(QLatin1String("DOUB"))) {
    t.code = adDouble;
  } else {
    // The code stays at its default, 202.
    t.untyped = true;
  }
  return t;
}

int32_t typeOfStorageClass(int storageClass, int64_t integer) {
  switch (storageClass) {
    case SQLITE_INTEGER:
      // 2147483647 is still adInteger, 2147483648 is adBigInt.
      return integer >= std::numeric_limits<int32_t>::min() &&
                     integer <= std::numeric_limits<int32_t>::max()
                 ? adInteger
                 : adBigInt;
    case SQLITE_FLOAT:
      return adDouble;
    case SQLITE_BLOB:
      return adLongVarBinary;
    // Texts and nulls both end here.
    default:
      return adVarWChar;
  }
}

}  // namespace mo::ado
