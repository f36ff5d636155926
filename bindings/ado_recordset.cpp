// ADODB.RecordSet and its fields: rows read as they are needed, rows added
// to a table inside its transaction.
#include "ado_objects.h"
#include "typed_write.h"

#include <algorithm>

namespace mo::ado {

namespace {

Error noCurrentRow() {
  return Error(kNoCurrentRow,
               QStringLiteral("Either BOF or EOF is True, or the current record has been deleted"));
}

bool isOpenCursorType(int32_t t) {
  return t >= -1 && t <= adOpenStatic;
}
bool isLockType(int32_t t) {
  return t == -1 || (t >= adLockReadOnly && t <= 4);
}

}  // namespace

// Decides between a table and SQL text for open(). "[Order Details]" gives Order Details and
// "dbo.Orders" passes as it stands, while "SELECT * FROM Orders" fails at its first space. The
// name is meaningful only when the result is true: "[]" sets it to an empty text and returns
// false.
bool isTableName(const QString& source, QString* name) {
  const QString s = source.trimmed();
  if (s.size() >= 2) {
    const QChar first = s.front(), last = s.back();
    const bool bracketed = first == QLatin1Char('[') && last == QLatin1Char(']');
    const bool quoted = (first == QLatin1Char('"') || first == QLatin1Char('`')) && last == first;
    if (bracketed || quoted) {
      const QString inner = s.mid(1, s.size() - 2);
      // The closing mark inside the text means more than one quoted part: "[a].[b]" leaves
      // "a].[b", which is then treated as SQL.
      if (inner.contains(last))
        return false;
      *name = inner;
      return !inner.isEmpty();
    }
  }
  if (s.isEmpty())
    return false;
  for (QChar c : s) {
    if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') ||
          c == QLatin1Char('#') || c == QLatin1Char('.'))) {
      return false;
    }
  }
  *name = s;
  return true;
}

// ---- Cursor -------------------------------------------------------------

Cursor::Cursor(std::shared_ptr<ConnectionImpl> connection,
               std::unique_ptr<provider::Statement> statement)
    : connection_(std::move(connection)), reader_(std::move(statement)) {
  // The first step runs before init() attaches the cursor. When it throws, the destructor of this
  // half-built object does not run, so the statement has to go back to the connection here.
  bool hasRow = false;
  try {
    hasRow = reader_->step();
  } catch (...) {
    connection_->giveBack(std::move(reader_));
    throw;
  }
  // Known once the statements before the last one of the text have run.
  columns_ = reader_->columns();
  init();
  moved(hasRow);
  // An expression has no declared type, so its first value decides, which requires the reader to
  // be on a row already. With no rows there is no value to ask, and the type falls back to text.
  for (size_t i = 0; i < columns_.size(); ++i) {
    if (columns_[i].typedByValue)
      types_[i] = eof_ ? adVarWChar : reader_->typeOfValue(i);
  }
}

Cursor::Cursor(std::shared_ptr<ConnectionImpl> connection, const QString& table,
               std::vector<provider::Column> columns)
    : connection_(std::move(connection)), columns_(std::move(columns)), table_(table) {
  init();
  values_.assign(columns_.size(), Value::null());
  set_.assign(columns_.size(), 0);
}

// Needs columns_ filled in. It hands the connection a raw pointer to this cursor, which close()
// must withdraw before the cursor is gone.
void Cursor::init() {
  connection_->attach(this);
  types_.reserve(columns_.size());
  upperNames_.reserve(columns_.size());
  for (const provider::Column& c : columns_) {
    types_.push_back(c.type);
    const QString upper = c.name.toUpper();
    // The search comes before the push, so a column is not compared with itself. Columns "Id" and
    // "ID" both become "ID", and the second one sets the flag.
    caseTwins_ =
        caseTwins_ || std::find(upperNames_.begin(), upperNames_.end(), upper) != upperNames_.end();
    upperNames_.push_back(upper);
  }
}

Cursor::~Cursor() {
  try {
    close();
  } catch (const Error&) {
    // Destroyed without Close: what could not be committed stays undone.
  }
}

void Cursor::requireOpen() const {
  if (!open_)
    throw closedError("recordset");
}

void Cursor::moved(bool hasRow) {
  eof_ = !hasRow;
  // The inline value() reads straight from reader_ when this is true, without checking anything
  // else. It must therefore stay false at the end of the rows, after close and while fields show
  // an added row.
  reading_ = hasRow && row_ == Row::None;
}

// A query cursor got its reader in the constructor, so this acts only on a table cursor, at its
// first read. Callers check requireOpen() first, because close() empties reader_ and a closed
// cursor would otherwise start reading again.
void Cursor::startReading() {
  if (reader_)
    return;
  // A table opened for adding reads its rows only when asked to.
  reader_ = connection_->takeStatement(connection_->session().selectAll(table_));
  advance();
}

void Cursor::advance() {
  bool hasRow = false;
  try {
    hasRow = reader_->step();
  } catch (...) {
    moved(false);  // a failing move ends the rows, so that a loop over them stops
    throw;
  }
  moved(hasRow);
}

bool Cursor::eof() {
  requireOpen();
  startReading();
  return eof_;
}

void Cursor::moveNext() {
  requireOpen();
  startReading();
  // On a table cursor not yet read, startReading() has just moved to the first row, so the advance
  // below goes on to the second.
  if (eof_)
    throw noCurrentRow();
  advance();
}

int64_t Cursor::recordCount() {
  requireOpen();
  // The table is counted anew at each call because its rows can grow through addNew(). A query is
  // counted once and kept in count_, where -1 means not counted yet.
  if (!table_.isEmpty()) {
    // A table opened for adding: count what it holds now.
    auto counter = connection_->session().prepare(
        QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(connection_->session().selectAll(table_)));
    counter->step();
    return counter->value(0).toInt64();
  }
  if (count_ < 0)
    count_ = reader_->countRows();
  return count_;
}

void Cursor::addNew() {
  requireOpen();
  if (table_.isEmpty()) {
    throw Error(kNotUpdatable,
                QStringLiteral("The recordset cannot add rows: it is the result of a query; open "
                               "the table by name with lock type 3"));
  }
  // One appender serves all rows this cursor adds and is finished in close(), so the rows share a
  // transaction instead of having one each.
  if (!appender_)
    appender_ = connection_->session().append(table_);
  // If this store throws, the flags below are not yet cleared, so the row keeps its values and can
  // be corrected. A row already marked Failed is not tried again here: its flags are cleared and
  // it is given up.
  if (row_ == Row::Editing)
    update();  // the row not yet stored is stored first
  // The values of the last row stay in place, masked by set_: cheaper
  // than clearing them for every row.
  std::fill(set_.begin(), set_.end(), 0);
  row_ = Row::Editing;
  reading_ = false;
}

void Cursor::update() {
  requireOpen();
  // Does nothing when no row was started or the row is already stored, so a second call cannot
  // insert it twice. A Failed row may be retried, as its values and flags are still in place.
  if (row_ != Row::Editing && row_ != Row::Failed)
    return;
  try {
    appender_->insert(values_, set_);
  } catch (...) {
    row_ = Row::Failed;
    throw;
  }
  row_ = Row::Stored;
}

void Cursor::setValue(int i, const Value& v) {
  requireOpen();
  // Failed is let through: writing a field of a refused row turns it back to Editing, so that it
  // can be corrected and stored with update().
  if (row_ == Row::None || row_ == Row::Stored) {
    throw Error(kNotAllowed, QStringLiteral("Cannot write %1: no row is being added (AddNew first)")
                                 .arg(describeField(columns_[i])));
  }
  // Conversion comes first. If it throws, the old value, its flag and the row state remain as they
  // were.
  values_[i] = toColumnValue(v, columns_[i]);
  set_[i] = 1;
  row_ = Row::Editing;
}

Value Cursor::valueSlow(int i) {
  requireOpen();
  // From AddNew on, the fields read the row being added.
  if (row_ != Row::None)
    return set_[i] ? values_[i] : Value::null();
  // A field not written yet reads as Null above, even where the table will store a default for it.
  startReading();
  if (eof_)
    throw noCurrentRow();
  return reader_->value(i);
}

int Cursor::indexOf(const QString& name) const {
  // The usual call spells the name as the source does: an exact match is
  // the match whenever no two names differ only in letter case.
  if (!caseTwins_) {
    for (size_t i = 0; i < columns_.size(); ++i) {
      if (columns_[i].name == name)
        return static_cast<int>(i);
    }
  }
  // Reached for a name in other letter case, an unknown name, or when twins exist. With columns
  // "Id" and "ID", asking for "ID" gives 0: the first match in column order wins.
  const QString upper = name.toUpper();
  for (size_t i = 0; i < upperNames_.size(); ++i) {
    if (upperNames_[i] == upper)
      return static_cast<int>(i);
  }
  return -1;
}

void Cursor::close() {
  if (!open_)
    return;
  // Cleared first, so that a repeated call returns at once, even after a failed commit.
  open_ = false;
  reading_ = false;
  row_ = Row::None;
  connection_->detach(this);
  if (reader_)
    connection_->giveBack(std::move(reader_));
  if (appender_) {
    // The commit comes last because it may throw; by then the cursor is detached and its reader
    // returned. The local owner destroys the appender either way. A row still being edited is not
    // stored, since only update() passes rows to the appender.
    std::unique_ptr<provider::Appender> appender = std::move(appender_);
    appender->finish(true);
  }
}

// ---- Fields -------------------------------------------------------------

void FieldsImpl::reset(std::shared_ptr<Cursor> cursor) {
  cursor_ = std::move(cursor);
  // Destroys the field objects of the previous cursor, so references obtained from item() end
  // here. The empty slots made below let count() answer before any field object exists.
  fields_.clear();
  if (cursor_)
    fields_.resize(cursor_->columns().size());
}

int FieldsImpl::count() const {
  return static_cast<int>(fields_.size());
}

Field& FieldsImpl::item(int index) const {
  if (index < 0 || index >= count()) {
    throw Error(err::kSubscriptOutOfRange,
                QStringLiteral("Subscript out of range: field %1 of a recordset of %2 fields")
                    .arg(index)
                    .arg(count()));
  }
  std::shared_ptr<FieldImpl>& f = fields_[index];
  if (!f)
    f = std::make_shared<FieldImpl>(cursor_, index);
  return *f;
}

int FieldsImpl::indexOf(const QString& name) const {
  // With no cursor the answer is -1, which the lookup by name turns into its item-not-found error.
  return cursor_ ? cursor_->indexOf(name) : -1;
}

Field& Fields::item(const QString& name) const {
  const int i = indexOf(name);
  if (i < 0) {
    throw Error(kItemNotFound,
                QStringLiteral("Item cannot be found in the collection corresponding to the "
                               "requested name: field '%1'")
                    .arg(name));
  }
  return item(i);
}

// ---- Recordset ----------------------------------------------------------

std::shared_ptr<Recordset> Recordset::create() {
  return std::make_shared<RecordsetImpl>();
}

RecordsetImpl::~RecordsetImpl() {
  if (!cursor_)
    return;
  try {
    // Dropping the pointer would not be enough: a fields object still held elsewhere shares the
    // cursor and would keep it open, with its added rows uncommitted.
    cursor_->close();
  } catch (const Error&) {
    // Released without Close: nobody is left to tell.
  }
}

Cursor& RecordsetImpl::cursor() const {
  // Only a recordset that was never opened is caught here. After Close the cursor is still
  // present, and its own requireOpen() raises the error.
  if (!cursor_)
    throw closedError("recordset");
  return *cursor_;
}

void RecordsetImpl::adopt(std::shared_ptr<Cursor> cursor) {
  cursor_ = std::move(cursor);
  fields_->reset(cursor_);
}

void RecordsetImpl::open(const QString& source, const std::shared_ptr<Connection>& connection,
                         int32_t cursorType, int32_t lockType, std::span<const Value> params) {
  if (isOpen()) {
    throw Error(kObjectOpen,
                QStringLiteral("Operation is not allowed when the object is open (recordset)"));
  }
  // A null connection or one of another class gives null here and is reported like a closed one.
  auto conn = std::dynamic_pointer_cast<ConnectionImpl>(connection);
  if (!conn || !conn->isOpen()) {
    throw Error(kNotAllowed,
                QStringLiteral("The connection cannot be used to open '%1': it is closed or "
                               "invalid")
                    .arg(source));
  }
  // The cursor type is only checked; the lock type and the form of the source choose the kind of
  // cursor below.
  if (!isOpenCursorType(cursorType) || !isLockType(lockType)) {
    throw Error(kWrongArguments,
                QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or "
                               "are in conflict with one another (cursor type %1, lock type %2)")
                    .arg(cursorType)
                    .arg(lockType));
  }
  QString table;
  const bool isTable = isTableName(source, &table);
  const bool readOnly = lockType == adLockReadOnly || lockType == -1;
  if (isTable && !readOnly) {
    if (!params.empty()) {
      throw Error(kWrongArguments,
                  QStringLiteral("Parameters were given for the table '%1'").arg(table));
    }
    // Columns are fetched before adopt() runs, so an unknown table throws and leaves the recordset
    // as it was. The query branch behaves the same way.
    adopt(std::make_shared<Cursor>(conn, table, conn->session().tableColumns(table)));
  } else {
    adopt(conn->query(isTable ? conn->session().selectAll(table) : source, params));
  }
}

void RecordsetImpl::close() {
  if (!isOpen())
    throw closedError("recordset");
  // The closed cursor is kept, so column names and types can still be read until the next open()
  // replaces it.
  cursor_->close();
}

}  // namespace mo::ado
