// Type codes of the embedded engine's columns, from their declared types.
//
// The declared type's name (letter case ignored, blanks trimmed, a size
// in parentheses split off) gives the ADO type code:
//   SMALLINT SHORT 2; INT INTEGER LONG COUNTER AUTOINCREMENT 3;
//   REAL SINGLE FLOAT4 4; DOUBLE FLOAT NUMERIC DECIMAL 5; CURRENCY MONEY 6;
//   DATE DATETIME TIME TIMESTAMP 7; BIT BOOLEAN YESNO 11; BYTE TINYINT 17;
//   BIGINT 20; TEXT(n) VARCHAR(n) CHAR(n) NVARCHAR(n) NCHAR(n) 202 with
//   size n, the same names but TEXT without a size 202 without one;
//   TEXT MEMO LONGTEXT CLOB without a size 203;
//   BLOB BINARY IMAGE LONGBINARY 205.
// No declared type is 202 without a size, and its values are stored as
// given. Any other name falls back on the engine's own affinity rules:
// a name holding INT is 3, CHAR/CLOB/TEXT 202 (with its size, if any), BLOB
// 205, REAL/FLOA/DOUB 5; anything else is stored as given, reported 202.
#pragma once

#include <QString>

#include <cstdint>

namespace mo::ado {

struct ColumnType {
  int32_t code = 202;
  int32_t size = 0;      // n of a sized text type, 0 otherwise
  bool untyped = false;  // values are stored as given
};

ColumnType columnTypeOf(const QString& declared);

// Type code of a value the engine holds (SQLITE_INTEGER, ...), for result
// columns that are not table columns.
int32_t typeOfStorageClass(int storageClass, int64_t integer);

}  // namespace mo::ado
