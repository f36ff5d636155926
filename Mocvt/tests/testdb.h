// Small real databases for the conversion library's tests: a SQLite file
// made from SQL text in a temporary folder, opened through the database
// access objects, and read back as text rows.
#pragma once

#include "ado.h"
#include "object.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace mo::testing {

// Creates (or extends) the SQLite file `path` by running `sql`.
void makeDatabase(const QString& path, const char* sql);

// The rows of `sql` on the file, each row its values joined by "|", NULL
// written as "<null>".
QStringList queryRows(const QString& path, const char* sql);

// An open connection to the file through "ADODB.Connection".
Value openConnection(const QString& path);

// A log sink that keeps every WriteLog line and answers Mora_SelectCorp
// with a fixed account id.
class RecordingSink : public Object {
 public:
  QStringList lines;
  int32_t accountId = 1;
  Value invoke(const QString& member, Call kind, Args args) override;
};

}  // namespace mo::testing
