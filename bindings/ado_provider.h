// The seam between the database access objects and the engines under
// them.
//
// A provider turns connection settings into a Session. The objects of
// ado.h (connections, recordsets, fields) work only through the three
// interfaces below, so that an engine other than the embedded one can be
// added by implementing them and naming it in providers::open().
//
//   Session    one open database: prepares statements, adds rows to
//              tables, runs the transaction of the tables being filled.
//   Statement  one prepared SQL text: bound parameters, rows read one at
//              a time as they are needed, exact row count on demand.
//   Appender   rows added to one table inside the session's transaction.
//
// Values cross the seam as mo::Value cells; type codes are ADO
// DataTypeEnum values (ado.h). Every failure throws mo::Error with a
// description fit for the log.
#pragma once

#include "ado.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace mo::ado::provider {

// One column of a result or a table.
struct Column {
  QString name;
  QString table;         // table the column belongs to; empty for an expression
  QString declaredType;  // as written in the table's definition, for descriptions
  int32_t type = adVarWChar;
  int32_t size = 0;           // limit of a sized text column, 0 for none
  bool typedByValue = false;  // an expression: its first value gives the type
  bool untyped = false;       // no declared type: values are stored as given
  bool notNull = false;
};

// The six connection properties and the provider name. Texts are stored
// as given; an empty text is a property that was never set.
struct Settings {
  QString provider;
  QString dataSource;
  QString initialCatalog;
  QString userId;
  QString password;
  QString extendedProperties;
  QString databasePassword;
  // Connection text keys that choose ODBC (DSN, DRIVER), kept whole.
  QString odbcText;
};

class Statement {
 public:
  virtual ~Statement() = default;

  // The SQL text the statement was prepared from (the cache key).
  virtual const QString& sql() const = 0;
  // Binds the parameters to the '?' marks in order. The values are kept
  // until the next bind or reset. Error when their number differs.
  virtual void bind(std::span<const Value> params) = 0;
  // Moves to the next row; false when there is none. A statement that
  // returns no rows runs on its first step.
  virtual bool step() = 0;
  // Back to before the first row; bound parameters are dropped.
  virtual void reset() = 0;

  virtual const std::vector<Column>& columns() const = 0;
  // Value of column i in the current row, as a cell of the column's type
  // (ado.h); a column without a declared type gives what the engine holds.
  virtual Value value(int column) const = 0;
  // Type code of the value of column i in the current row (for columns
  // typed by their first value).
  virtual int32_t typeOfValue(int column) const = 0;
  // Exact number of rows the statement yields with its bound parameters,
  // counted without holding them and without moving this statement.
  virtual int64_t countRows() = 0;
};

class Appender {
 public:
  // Commits what was stored when destroyed without finish().
  virtual ~Appender() = default;

  virtual const std::vector<Column>& columns() const = 0;
  // Stores one row: the columns flagged in `set` take `values` (already
  // converted to the column's type), the others their defaults. A failure
  // undoes this row only.
  virtual void insert(std::span<const Value> values, std::span<const char> set) = 0;
  // Ends the transaction of this table: commit or undo every stored row.
  virtual void finish(bool commit) = 0;
};

class Session {
 public:
  // Finishes every appender still active (committing) and closes.
  virtual ~Session() = default;

  // Prepares one SQL text (several statements separated by ';' run in
  // order; the last gives the rows).
  virtual std::unique_ptr<Statement> prepare(const QString& sql) = 0;
  // Columns of a table, in their order; error naming the table when the
  // database has none of that name.
  virtual std::vector<Column> tableColumns(const QString& table) = 0;
  // The SQL text that reads every row of a table, its name quoted.
  virtual QString selectAll(const QString& table) const = 0;
  // Starts adding rows to a table. Appenders of one session share one
  // transaction, committed when the last of them finishes.
  virtual std::unique_ptr<Appender> append(const QString& table) = 0;
  // Where the session is, for descriptions ("the file ...").
  virtual const QString& location() const = 0;
};

namespace providers {

// Opens a session for the settings, choosing the engine by the provider
// name. A provider this build lacks fails with a description that says so.
std::unique_ptr<Session> open(const Settings& settings);

// True when `name` is one of the Jet provider names.
bool isJet(const QString& name);

}  // namespace providers

}  // namespace mo::ado::provider
