// Database access objects: ADODB.Connection, ADODB.RecordSet, their
// Fields, Field, Properties and Property.
//
// Each class has a native C++ interface (below) and answers the same
// operations by member name (Object::invoke), so code that holds only a
// Value can use them late-bound:
//
//   Connection: Provider (get/put), Properties(name) -> Property
//               (Name, Value get/put), Open([connection text [, user id
//               [, password]]]), Execute(sql [, p1, p2, ...]) -> Recordset,
//               Close, State
//   Recordset:  Open(source, connection [, cursorType [, lockType
//               [, p1, p2, ...]]]), EOF, MoveNext, RecordCount,
//               Fields -> Fields, Fields(index or name) -> Field,
//               Fields.Count, Fields.Item(index or name) -> Field
//               (Name, Type, Value get/put, DefinedSize), AddNew, Update,
//               Close, State, and Item(name) as a shortcut for Fields.Item
//
// By name, the arguments after the SQL text of Execute and after the lock
// type of Open are bound to the '?' marks of the SQL text in order (the
// native calls take them as `params`); their number must equal the number
// of marks. Values from outside a query's text are never pasted into it.
// Field names are matched without regard to letter case.
//
// Providers: "Microsoft.Jet.OLEDB.4.0" (also "Microsoft.ACE.OLEDB.*") on a
// plain SQLite 3 file, which must exist (opening never creates one). Any
// other provider, a Jet "Extended Properties" format, a real Access file
// and ODBC connection texts (DSN=, DRIVER=, MSDASQL) fail with error
// kProviderNotFound and a description that says what this build lacks.
// User ID and the passwords are accepted and not used by the embedded
// engine (its files have none). A file another process holds is waited
// for up to five seconds; then the operation fails saying so.
//
// Rows are streamed: a query's rows are read as they are needed and
// RecordCount counts them without holding them. A recordset over a bare
// table name ("Orders", "[Order Details]") opened with a lock type other
// than read-only is for adding rows: it reads none of its rows unless
// asked (EOF, MoveNext, a field read before AddNew). Its first AddNew
// starts a transaction that Close commits; releasing the recordset or
// closing its connection commits too, a killed process leaves the table
// as it was. Field writes convert the value to the column's type or refuse
// it (kFieldRefused); Update stores the row or fails and undoes only that
// row, and the next AddNew starts afresh (a row never given to Update is
// stored by the next AddNew, dropped by Close). From AddNew on, fields read the row being
// added, unset fields as Null. Recordsets adding to tables of one
// connection share one transaction, which the last Close commits; a
// lookup through Execute on that connection sees the rows added so far.
//
// A connection and its recordsets are used by one thread at a time.
// Every failing operation throws mo::Error with a description fit for
// the log.
#pragma once

#include "object.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <span>

namespace mo::ado {

// ADO DataTypeEnum values used by the system.
enum DataType : int32_t {
  adEmpty = 0,
  adSmallInt = 2,
  adInteger = 3,
  adSingle = 4,
  adDouble = 5,
  adCurrency = 6,
  adDate = 7,
  adBSTR = 8,
  adBoolean = 11,
  adUnsignedTinyInt = 17,
  adBigInt = 20,
  adFileTime = 64,
  adChar = 129,
  adWChar = 130,
  adDBDate = 133,
  adDBTime = 134,
  adDBTimeStamp = 135,
  adVarChar = 200,
  adLongVarChar = 201,
  adVarWChar = 202,
  adLongVarWChar = 203,
  adLongVarBinary = 205,
};

enum CursorType : int32_t {
  adOpenForwardOnly = 0,
  adOpenKeyset = 1,
  adOpenDynamic = 2,
  adOpenStatic = 3
};
enum LockType : int32_t { adLockReadOnly = 1, adLockPessimistic = 2, adLockOptimistic = 3 };

// ADO error numbers carried by mo::Error. Failures of the database itself
// (a query rejected, a row that breaks a constraint, a locked file) carry
// err::kDatabase.
constexpr int32_t kItemNotFound = 3265;      // no field or property of that name
constexpr int32_t kNoCurrentRow = 3021;      // EOF: no current row
constexpr int32_t kNotAllowed = 3219;        // operation not allowed in this state
constexpr int32_t kNotUpdatable = 3251;      // the recordset cannot add rows
constexpr int32_t kObjectOpen = 3705;        // not allowed while open
constexpr int32_t kObjectClosed = 3704;      // not allowed while closed
constexpr int32_t kProviderNotFound = 3706;  // unknown or unavailable provider
constexpr int32_t kWrongArguments = 3001;    // arguments of the wrong type
constexpr int32_t kFieldRefused = static_cast<int32_t>(0x80040E21);  // typed write refused

class Connection;
class Recordset;

// One column of a recordset: its name, type and the value of the current
// row (or of the row being added).
class Field : public Object {
 public:
  virtual const QString& name() const = 0;
  virtual int32_t type() const = 0;
  // Declared size of a text column, 0 when it has none.
  virtual int32_t definedSize() const = 0;
  virtual Value value() const = 0;
  // Sets the value of the row being added, converted to the column's type.
  virtual void setValue(const Value& v) = 0;

  Value invoke(const QString& member, Call kind, Args args) override;
};

class Fields : public Object {
 public:
  virtual int count() const = 0;
  // Error 9 for a position outside 0 to count() - 1.
  virtual Field& item(int index) const = 0;
  // Case-insensitive; error kItemNotFound naming the field when absent.
  Field& item(const QString& name) const;
  // Position of the field of that name (letter case ignored), -1 if none.
  virtual int indexOf(const QString& name) const = 0;

  Value invoke(const QString& member, Call kind, Args args) override;
};

class Connection : public Object {
 public:
  // Creates a closed connection with no provider set.
  static std::shared_ptr<Connection> create();

  virtual QString provider() const = 0;
  virtual void setProvider(const QString& provider) = 0;
  // One of "Data Source", "Initial Catalog", "User ID", "Password",
  // "Extended Properties", "Jet OLEDB:Database Password" (letter case
  // ignored); any other name is error kItemNotFound.
  virtual void setProperty(const QString& name, const Value& value) = 0;
  virtual Value property(const QString& name) const = 0;

  // Opens from the provider and properties, or from a whole connection
  // text ("Provider=...;Data Source=...") when one is given.
  virtual void open(const QString& connectionText = QString()) = 0;
  virtual bool isOpen() const = 0;
  // Runs SQL (several statements separated by ';' run in order, the last
  // one gives the result): a row-returning statement gives a recordset
  // positioned on its first row, any other statement a recordset without
  // fields at EOF. Prepared statements are kept per SQL text, so a lookup
  // run for every row is prepared once.
  virtual std::shared_ptr<Recordset> execute(const QString& sql,
                                             std::span<const Value> params = {}) = 0;
  virtual void close() = 0;

  Value invoke(const QString& member, Call kind, Args args) override;
};

class Recordset : public Object {
 public:
  static std::shared_ptr<Recordset> create();

  // `source` is SQL text or a bare table name (see above). Cursor types
  // 0 to 3 and lock types 1 to 4 are accepted (-1: unspecified); rows are
  // read forward whatever the cursor type.
  virtual void open(const QString& source, const std::shared_ptr<Connection>& connection,
                    int32_t cursorType, int32_t lockType, std::span<const Value> params = {}) = 0;
  virtual bool eof() const = 0;
  virtual void moveNext() = 0;
  // Exact number of rows of the source, counted without holding them.
  virtual int64_t recordCount() = 0;
  virtual Fields& fields() = 0;
  virtual void addNew() = 0;
  virtual void update() = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;

  Value invoke(const QString& member, Call kind, Args args) override;
};

// The connection or recordset held by a value cell; error 13 when it holds
// another kind of object, 91 when it holds none.
std::shared_ptr<Connection> connectionOf(const Value& v);
std::shared_ptr<Recordset> recordsetOf(const Value& v);

// Installs ADODB.Connection and ADODB.RecordSet in the class table.
void registerClasses();

}  // namespace mo::ado
