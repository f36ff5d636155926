/*
 * Runs SQL on an SQLite file and hands its cells over as Value objects shaped by the declared
 * column types. open() gives a session that owns the connection; its statements are bound, stepped
 * and read, and its appenders insert rows one at a time until finish(). Statements and appenders
 * hold a reference to the session, so it must outlive them. Appenders open at the same time share
 * one transaction, which the session counts them in and out of and ends with the last.
 */
#include "sqlite_engine.h"

#include "sqlite_column_type.h"

#include <QFileInfo>
#include <QStringEncoder>

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>

namespace mo::ado::sqlite {

namespace {

using provider::Column;

constexpr qsizetype kShownSqlLength = 200;
// Statements of one appender kept prepared, one per set of columns written.
constexpr size_t kInsertsKept = 4;

QString fromUtf8(const char* text) {
  return text ? QString::fromUtf8(text) : QString();
}

// Line breaks and runs of blanks become single blanks, so that a long query stays on one line of
// an error message.
QString shownSql(const QString& sql) {
  const QString s = sql.simplified();
  return s.size() > kShownSqlLength ? s.left(kShownSqlLength) + QStringLiteral("...") : s;
}

// Quoting lets a name hold blanks or be a reserved word; an inner quote is doubled, so a"b becomes
// "a""b".
QString quoteIdentifier(const QString& name) {
  QString q = name;
  q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + q + QLatin1Char('"');
}

// Extended result codes keep the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and
// 517 & 0xff is 5, SQLITE_BUSY.
bool isBusy(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Encodes a text as UTF-8 into a buffer that is reused from row to row;
// returns the length written.
int encodeUtf8(QStringView text, std::string& buffer) {
  // Three bytes for each UTF-16 unit are enough: a single unit takes at most three, and a
  // surrogate pair takes four for its two units. The buffer only grows, so after the longest text
  // no row allocates again.
  const size_t room = static_cast<size_t>(text.size()) * 3;
  if (buffer.size() < room)
    buffer.resize(room);
  QStringEncoder encoder(QStringEncoder::Utf8);
  const char* end = encoder.appendToBuffer(buffer.data(), text);
  return static_cast<int>(end - buffer.data());
}

bool fitsInt32(int64_t x) {
  return x >= std::numeric_limits<int32_t>::min() && x <= std::numeric_limits<int32_t>::max();
}
bool fitsInt16(int64_t x) {
  return x >= std::numeric_limits<int16_t>::min() && x <= std::numeric_limits<int16_t>::max();
}

Value nativeInteger(int64_t x) {
  return fitsInt32(x) ? Value(static_cast<int32_t>(x)) : Value(x);
}

bool isTextType(int32_t type) {
  return type == adVarWChar || type == adLongVarWChar || type == adLongVarBinary;
}

// An integer the engine holds, as the cell of the column's type. (A text
// column whose declared type the engine does not know as text, MEMO say,
// holds numbers as numbers.)
Value integerAs(int64_t x, const Column& c) {
  // Without a usable declared type the value alone decides, as 32 bits if it fits and 64
  // otherwise.
  if (c.untyped)
    return nativeInteger(x);
  switch (c.type) {
    case adVarWChar:
    case adLongVarWChar:
    case adLongVarBinary:
      return Value(QString::number(x));
    case adSmallInt:
    case adUnsignedTinyInt:
      // A number too large for 16 bits is widened, not cut: 40000 in a SMALLINT column comes back
      // as a 32-bit value.
      return fitsInt16(x) ? Value(static_cast<int16_t>(x)) : nativeInteger(x);
    case adBigInt:
      return Value(x);
    case adSingle:
      return Value(static_cast<float>(x));
    case adDouble:
      return Value(static_cast<double>(x));
    case adCurrency:
      // Currency counts ten-thousandths, so 5 is held as 50000. The limits are divided by 10000
      // beforehand because the product itself could overflow; a number beyond them becomes a
      // double.
      if (x > std::numeric_limits<int64_t>::max() / 10000 ||
          x < std::numeric_limits<int64_t>::min() / 10000) {
        return Value(static_cast<double>(x));
      }
      return Value(Currency{x * 10000});
    case adBoolean:
      return Value(x != 0);
    // This also takes integers found in date columns, which stay plain numbers.
    default:
      return nativeInteger(x);
  }
}

Value realAs(double d, const Column& c) {
  if (c.untyped)
    return Value(d);
  if (isTextType(c.type))
    return Value(Value(d).toText());
  switch (c.type) {
    case adSingle:
      return Value(static_cast<float>(d));
    case adCurrency:
      // Rounding rather than cutting keeps 1.2345 at 12345 ten-thousandths even when the product
      // falls just short of it. Amounts at or beyond the limit stay doubles.
      if (std::fabs(d) < Currency::kLimit)
        return Value(Currency{std::llround(d * 10000)});
      return Value(d);
    case adBoolean:
      return Value(d != 0);
    // A fraction in an integer column is kept: 2.5 stays 2.5.
    default:
      return Value(d);
  }
}

Value textAs(const char* p, int n, const Column& c) {
  constexpr int kLongestDate = 32;
  // The length test also bounds the array below. A longer text, one with non-ASCII characters, or
  // one that does not parse is returned as text, so no cell content is lost.
  if (c.type == adDate && !c.untyped && n <= kLongestDate) {
    // Parsed from a copy on the stack: no text is made for a date.
    char16_t wide[kLongestDate];
    bool ascii = true;
    for (int i = 0; i < n; ++i) {
      wide[i] = static_cast<unsigned char>(p[i]);
      ascii = ascii && wide[i] < 0x80;
    }
    DateTime dt;
    // fromRawData does not copy, so the string it makes is used for this one call only, while the
    // array is alive.
    if (ascii &&
        DateTime::parse(QString::fromRawData(reinterpret_cast<const QChar*>(wide), n), &dt)) {
      return Value(dt);
    }
  }
  return Value(QString::fromUtf8(p, n));
}

// Binds one cell to a '?' mark; texts go through `buffer`, which must
// stay unchanged until the statement is reset.
void bindValue(sqlite3_stmt* stmt, int index, const Value& v, std::string& buffer) {
  int rc = SQLITE_OK;
  switch (v.kind()) {
    case Value::Kind::Empty:
    case Value::Kind::Null:
      rc = sqlite3_bind_null(stmt, index);
      break;
    case Value::Kind::Int16:
    case Value::Kind::Int32:
    case Value::Kind::Int64:
      rc = sqlite3_bind_int64(stmt, index, v.toInt64());
      break;
    case Value::Kind::Bool:
      // Stored as 1 or 0, which integerAs() turns back into a Bool in a column of type adBoolean.
      rc = sqlite3_bind_int(stmt, index, v.toBool() ? 1 : 0);
      break;
    case Value::Kind::Single:
    case Value::Kind::Double:
    case Value::Kind::Currency:
      rc = sqlite3_bind_double(stmt, index, v.toDouble());
      break;
    case Value::Kind::Date: {
      const int n = encodeUtf8(v.toDate().toStorageText(), buffer);
      // SQLITE_STATIC makes the engine keep the pointer instead of copying the text. That is why
      // each parameter needs a buffer of its own.
      rc = sqlite3_bind_text(stmt, index, buffer.data(), n, SQLITE_STATIC);
      break;
    }
    case Value::Kind::Text: {
      const int n = encodeUtf8(v.text(), buffer);
      // The length is passed in bytes, so no terminator is needed. An empty text is bound as an
      // empty text and not as null, because data() of a std::string is never a null pointer.
      rc = sqlite3_bind_text(stmt, index, buffer.data(), n, SQLITE_STATIC);
      break;
    }
    case Value::Kind::Object:
    case Value::Kind::Error:
      throw Error(err::kTypeMismatch,
                  QStringLiteral("Type mismatch: %1 cannot be a query parameter")
                      .arg(QLatin1String(Value::kindName(v.kind()))));
  }
  if (rc != SQLITE_OK) {
    throw Error(err::kDatabase, QStringLiteral("Cannot bind parameter %1: %2")
                                    .arg(index)
                                    .arg(fromUtf8(sqlite3_errstr(rc))));
  }
}

class SqliteSession;

// One SQL text. A text of several statements runs them in order, each
// prepared when its turn comes (it may use a table an earlier one made);
// the last one gives the rows and the columns.
class SqliteStatement final : public provider::Statement {
 public:
  SqliteStatement(SqliteSession& session, const QString& sql);
  ~SqliteStatement() override;

  const QString& sql() const override { return sql_; }
  void bind(std::span<const Value> params) override;
  bool step() override;
  void reset() override;
  const std::vector<Column>& columns() const override { return columns_; }
  Value value(int column) const override;
  int32_t typeOfValue(int column) const override;
  int64_t countRows() override;

 private:
  // The list is never empty once the constructor has succeeded: reset() drops the later statements
  // but keeps the first.
  sqlite3_stmt* last() const { return stmts_.back(); }
  // True when statements follow the prepared ones (not only blanks,
  // semicolons and comments).
  bool moreToPrepare() const;
  // Prepares the next statement and binds its share of the parameters;
  // false when only blanks and comments were left.
  bool prepareNext();
  void bindMarks(sqlite3_stmt* stmt);
  void describeColumns();
  void runToEnd(sqlite3_stmt* stmt);
  Error failure(int rc) const;

  SqliteSession& session_;
  QString sql_;
  // tail_ and firstTail_ are offsets into these bytes, so they must not change after construction.
  QByteArray utf8_;
  qsizetype tail_ = 0;       // start of the text not prepared yet
  qsizetype firstTail_ = 0;  // tail_ after the first statement
  std::vector<sqlite3_stmt*> stmts_;
  std::vector<Column> columns_;
  std::vector<Value> params_;
  // One per parameter; the engine reads from them for as long as the values are bound.
  std::vector<std::string> buffers_;
  // Tells prepareNext() to bind the later statements as they are prepared.
  bool bound_ = false;
  size_t marksUsed_ = 0;      // parameters taken by the prepared statements
  size_t lastFirstMark_ = 0;  // index in params_ of the last statement's first mark
  bool done_ = false;
  int reprepared_ = 0;  // the engine's count of new preparations at describeColumns()
};

class SqliteAppender final : public provider::Appender {
 public:
  SqliteAppender(SqliteSession& session, const QString& table, std::vector<Column> columns);
  ~SqliteAppender() override;

  const std::vector<Column>& columns() const override { return columns_; }
  void insert(std::span<const Value> values, std::span<const char> set) override;
  void finish(bool commit) override;

 private:
  struct Insert {
    // One flag per table column, nonzero where the row gives a value; it is the key under which
    // the statement is found again.
    std::vector<char> set;
    sqlite3_stmt* stmt = nullptr;
  };
  sqlite3_stmt* statementFor(std::span<const char> set);
  Error failure(int rc) const;

  SqliteSession& session_;
  QString table_;
  std::vector<Column> columns_;
  std::vector<Insert> inserts_;  // most recently used first
  std::vector<std::string> buffers_;
  bool finished_ = false;
};

class SqliteSession final : public provider::Session {
 public:
  explicit SqliteSession(const QString& path);
  ~SqliteSession() override;

  std::unique_ptr<provider::Statement> prepare(const QString& sql) override {
    return std::make_unique<SqliteStatement>(*this, sql);
  }
  std::vector<Column> tableColumns(const QString& table) override;
  QString selectAll(const QString& table) const override {
    return QStringLiteral("SELECT * FROM ") + quoteIdentifier(table);
  }
  std::unique_ptr<provider::Appender> append(const QString& table) override;
  const QString& location() const override { return path_; }

  sqlite3* db() const { return db_; }
  // A failure of the engine: `context` says what was being done.
  Error failure(int rc, const QString& context) const;

  // The shared transaction of the appenders (see Session::append).
  void beginAdding(const QString& table);
  void endAdding(bool commit, const QString& table);
  // False once the transaction of the appenders has ended under them
  // (the engine undoes it after a failure that is not a constraint's):
  // rows added then would each be stored on their own.
  bool transactionHolds();

 private:
  bool exec(const char* sql);

  sqlite3* db_ = nullptr;
  QString path_;
  // Appenders begun and not yet ended.
  int appenders_ = 0;
  // True when beginAdding() opened the transaction, false when it joined one already open.
  bool ownsTransaction_ = false;
  bool lost_ = false;
};

// ---- SqliteSession ------------------------------------------------------

SqliteSession::SqliteSession(const QString& path) : path_(path) {
  if (path.trimmed().isEmpty()) {
    throw Error(err::kDatabase, QStringLiteral("No database file given (Data Source is empty)"));
  }
  const QFileInfo info(path);
  if (!info.exists()) {
    throw Error(err::kDatabase, QStringLiteral("Could not find file '%1'").arg(path));
  }
  // An absolute path never starts with "file:", so it is never read as a URI.
  const QByteArray name = info.absoluteFilePath().toUtf8();
  // Without SQLITE_OPEN_CREATE a file that vanished since the check above is not made anew. With
  // NOMUTEX the connection does no locking of its own, so only one thread at a time may use the
  // session.
  const int rc =
      sqlite3_open_v2(name.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open usually still yields a connection that holds the message and has to be closed;
    // closing a null one does nothing.
    const QString why = db_ ? fromUtf8(sqlite3_errmsg(db_)) : fromUtf8(sqlite3_errstr(rc));
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw Error(err::kDatabase, QStringLiteral("Cannot open the database '%1': %2").arg(path, why));
  }
  // SqliteAppender::failure() needs the extended codes to tell a duplicate key from a missing
  // required value.
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // Reading the schema tells a database from any other file.
  const int check =
      sqlite3_exec(db_, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
  if (check != SQLITE_OK) {
    // The error is built before the connection closes, since its message is read from there. The
    // connection is closed by hand because a constructor that throws gets no destructor call.
    const Error e =
        (check & 0xff) == SQLITE_NOTADB
            ? Error(err::kDatabase,
                    QStringLiteral("Cannot open '%1': the file is not a database").arg(path))
            : failure(check, QStringLiteral("Cannot open the database '%1'").arg(path));
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw e;
  }
}

SqliteSession::~SqliteSession() {
  if (appenders_ > 0 && ownsTransaction_)
    exec("COMMIT");
  sqlite3_close_v2(db_);
}

// The engine's message belongs to the latest call on the connection, so this must run before any
// further call that could replace it.
Error SqliteSession::failure(int rc, const QString& context) const {
  if (isBusy(rc)) {
    return Error(err::kDatabase,
                 QStringLiteral("%1: the database '%2' is in use by another process (waited %3 "
                                "seconds)")
                     .arg(context, path_)
                     .arg(kBusyTimeoutMs / 1000));
  }
  return Error(err::kDatabase,
               QStringLiteral("%1: %2").arg(context, fromUtf8(sqlite3_errmsg(db_))));
}

bool SqliteSession::exec(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::vector<Column> SqliteSession::tableColumns(const QString& table) {
  // The table name goes in as a parameter and needs no quoting, while "notnull" is quoted because
  // NOTNULL is a keyword of the engine.
  SqliteStatement info(*this,
                       QStringLiteral("SELECT name, type, \"notnull\" FROM pragma_table_info(?)"));
  const Value name(table);
  info.bind(std::span<const Value>(&name, 1));
  std::vector<Column> columns;
  while (info.step()) {
    Column c;
    c.name = info.value(0).toText();
    c.table = table;
    c.declaredType = info.value(1).toText();
    const ColumnType t = columnTypeOf(c.declaredType);
    c.type = t.code;
    c.size = t.size;
    c.untyped = t.untyped;
    c.notNull = info.value(2).toInt32() != 0;
    columns.push_back(std::move(c));
  }
  if (columns.empty()) {
    throw Error(
        err::kDatabase,
        QStringLiteral("The table '%1' does not exist in the database '%2'").arg(table, path_));
  }
  return columns;
}

std::unique_ptr<provider::Appender> SqliteSession::append(const QString& table) {
  // Reading the columns first reports a missing table before any transaction is begun.
  std::vector<Column> columns = tableColumns(table);
  return std::make_unique<SqliteAppender>(*this, table, std::move(columns));
}

void SqliteSession::beginAdding(const QString& table) {
  if (appenders_ == 0) {
    ownsTransaction_ = false;
    lost_ = false;
    // Autocommit is off when a transaction is already open. The appenders then join it and leave
    // its end to whoever began it.
    if (sqlite3_get_autocommit(db_)) {
      // IMMEDIATE takes the write lock now, so a file another process is
      // writing fails here, before any row, rather than at the first row.
      const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) {
        throw failure(rc, QStringLiteral("Cannot add rows to table '%1'").arg(table));
      }
      ownsTransaction_ = true;
    }
  }
  // Counted only after BEGIN succeeded. When it fails, the appender's constructor throws, its
  // destructor never runs, and no endAdding() follows to count down.
  ++appenders_;
}

void SqliteSession::endAdding(bool commit, const QString& table) {
  // Only the last appender to end closes the transaction, and its commit flag decides for the rows
  // of all of them. A transaction that was joined is left open.
  if (--appenders_ > 0 || !ownsTransaction_)
    return;
  ownsTransaction_ = false;
  if (sqlite3_get_autocommit(db_)) {
    // The engine undid the transaction after a failure already reported.
    if (commit && lost_) {
      throw Error(err::kDatabase,
                  QStringLiteral("The rows added to table '%1' were undone after a failure of the "
                                 "database '%2'")
                      .arg(table, path_));
    }
    return;
  }
  if (!commit) {
    exec("ROLLBACK");
    return;
  }
  const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    // The error is taken before ROLLBACK, which would replace the engine's message. The rollback
    // is needed because a COMMIT that fails, for instance on a busy file, can leave the
    // transaction open.
    const Error e = failure(
        rc, QStringLiteral("Cannot store the rows added to table '%1' (the table is left as it "
                           "was)")
                .arg(table));
    exec("ROLLBACK");
    throw e;
  }
}

bool SqliteSession::transactionHolds() {
  // Autocommit switched back on while the appenders own the transaction shows that the engine
  // rolled it back. The mark then stays until a first appender begins a new round. In a joined
  // transaction the answer is always true.
  if (ownsTransaction_ && sqlite3_get_autocommit(db_))
    lost_ = true;
  return !lost_;
}

// ---- SqliteStatement ----------------------------------------------------

SqliteStatement::SqliteStatement(SqliteSession& session, const QString& sql)
    : session_(session), sql_(sql), utf8_(sql.toUtf8()) {
  if (!prepareNext())
    throw Error(err::kDatabase, QStringLiteral("The query text is empty"));
  firstTail_ = tail_;
  // With several statements the columns are those of the last, which cannot be prepared yet;
  // step() describes them once it gets there.
  if (!moreToPrepare())
    describeColumns();
}

SqliteStatement::~SqliteStatement() {
  for (sqlite3_stmt* s : stmts_)
    sqlite3_finalize(s);
}

Error SqliteStatement::failure(int rc) const {
  return session_.failure(rc, QStringLiteral("Cannot run '%1'").arg(shownSql(sql_)));
}

// After the first statement of "DELETE FROM a; -- done" the tail is " -- done". Nothing there can
// run, so the first statement is also the last.
bool SqliteStatement::moreToPrepare() const {
  const char* p = utf8_.constData() + tail_;
  const char* end = utf8_.constData() + utf8_.size();
  while (p < end) {
    if (*p == ';' || std::isspace(static_cast<unsigned char>(*p))) {
      ++p;
    } else if (p[0] == '-' && p + 1 < end && p[1] == '-') {
      while (p < end && *p != '\n')
        ++p;
    } else if (p[0] == '/' && p + 1 < end && p[1] == '*') {
      p += 2;
      while (p + 1 < end && !(p[0] == '*' && p[1] == '/'))
        ++p;
      p += 2;
    } else {
      return true;
    }
  }
  return false;
}

bool SqliteStatement::prepareNext() {
  while (tail_ < utf8_.size()) {
    sqlite3_stmt* stmt = nullptr;
    const char* at = utf8_.constData() + tail_;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(session_.db(), at, static_cast<int>(utf8_.size() - tail_),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
    if (rc != SQLITE_OK)
      throw failure(rc);
    tail_ = tail - utf8_.constData();
    if (!stmt)
      continue;  // blanks or a comment
    stmts_.push_back(stmt);
    // Marks are counted through the whole text. If the first statement has two and the second has
    // one, the second gets lastFirstMark_ 2 and marksUsed_ 3, so its mark takes params_[2].
    lastFirstMark_ = marksUsed_;
    marksUsed_ += sqlite3_bind_parameter_count(stmt);
    if (bound_)
      bindMarks(stmt);
    return true;
  }
  return false;
}

void SqliteStatement::bindMarks(sqlite3_stmt* stmt) {
  const int n = sqlite3_bind_parameter_count(stmt);
  const size_t first = marksUsed_ - n;
  const bool final = !moreToPrepare();
  // The total is known only once the last statement is prepared. Earlier ones just need enough
  // parameters; the last needs an exact match. With marks 2 and 1 and four values given, the first
  // statement is accepted and runs, and the second is refused because 3 is not 4.
  if (marksUsed_ > params_.size() || (final && marksUsed_ != params_.size())) {
    throw Error(err::kDatabase, QStringLiteral("'%1' expects %2 parameter(s), %3 given")
                                    .arg(shownSql(sql_))
                                    .arg(marksUsed_)
                                    .arg(params_.size()));
  }
  // The engine numbers marks from 1, params_ counts from 0.
  for (int k = 0; k < n; ++k)
    bindValue(stmt, k + 1, params_[first + k], buffers_[first + k]);
}

void SqliteStatement::describeColumns() {
  // Remembered so that step() can notice a later preparation by the engine.
  reprepared_ = sqlite3_stmt_status(last(), SQLITE_STMTSTATUS_REPREPARE, 0);
  const int n = sqlite3_column_count(last());
  columns_.assign(n, Column());
  for (int i = 0; i < n; ++i) {
    Column& c = columns_[i];
    c.name = fromUtf8(sqlite3_column_name(last(), i));
    c.table = fromUtf8(sqlite3_column_table_name(last(), i));
    c.declaredType = fromUtf8(sqlite3_column_decltype(last(), i));
    // A computed column such as COUNT(*) comes from no table and has no declared type, so its
    // cells are taken as stored.
    if (c.table.isEmpty()) {
      c.typedByValue = true;
      c.untyped = true;
    } else {
      const ColumnType t = columnTypeOf(c.declaredType);
      c.type = t.code;
      c.size = t.size;
      c.untyped = t.untyped;
    }
  }
}

void SqliteStatement::bind(std::span<const Value> params) {
  // The reset comes first because it unbinds the old values. Resizing the buffers may move them,
  // and the engine must hold no pointer into them by then.
  reset();
  params_.assign(params.begin(), params.end());
  buffers_.resize(params_.size());
  bound_ = true;
  bindMarks(stmts_.front());
}

// Rows of a statement before the last are stepped over and dropped.
void SqliteStatement::runToEnd(sqlite3_stmt* stmt) {
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE)
    throw failure(rc);
}

bool SqliteStatement::step() {
  // Stepping the engine again after the end would start the statement over, so the end is
  // remembered until reset().
  if (done_)
    return false;
  try {
    // Only the first step() of a run enters this loop; afterwards the last statement is prepared
    // and nothing follows it. Each statement must finish before the next is prepared, which may
    // need its tables.
    while (moreToPrepare()) {
      runToEnd(last());
      if (!prepareNext())
        break;
      if (!moreToPrepare())
        describeColumns();
    }
  } catch (...) {
    // After a failure here further calls return false instead of running the earlier statements
    // again.
    done_ = true;
    throw;
  }
  const int rc = sqlite3_step(last());
  // The engine prepares a statement again when the schema changed: its
  // columns may have changed with it.
  if (sqlite3_stmt_status(last(), SQLITE_STMTSTATUS_REPREPARE, 0) != reprepared_)
    describeColumns();
  if (rc == SQLITE_ROW)
    return true;
  done_ = true;
  if (rc != SQLITE_DONE)
    throw failure(rc);
  return false;
}

void SqliteStatement::reset() {
  // Statements after the first are prepared again when their turn comes.
  while (stmts_.size() > 1) {
    sqlite3_finalize(stmts_.back());
    stmts_.pop_back();
  }
  // The result is not looked at: it only repeats the failure of the last step, which has been
  // reported already.
  sqlite3_reset(stmts_.front());
  // A reset alone keeps the bindings, and with them pointers into buffers_.
  sqlite3_clear_bindings(stmts_.front());
  // The tail moves only when a later statement was prepared, so the columns may be that
  // statement's. A text of one statement keeps its columns.
  if (tail_ != firstTail_)
    columns_.clear();
  tail_ = firstTail_;
  lastFirstMark_ = 0;
  marksUsed_ = sqlite3_bind_parameter_count(stmts_.front());
  params_.clear();
  bound_ = false;
  done_ = false;
}

Value SqliteStatement::value(int i) const {
  sqlite3_value* v = sqlite3_column_value(last(), i);
  const Column& c = columns_[i];
  // The engine stores a type with each cell, not just with the column, so the cell's own class
  // picks the conversion and the column only shapes the result.
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
      return integerAs(sqlite3_value_int64(v), c);
    case SQLITE_FLOAT:
      return realAs(sqlite3_value_double(v), c);
    case SQLITE_TEXT: {
      // The text is fetched before its length, because fetching may convert the cell and the
      // length must be that of the UTF-8 form.
      const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
      return textAs(p, sqlite3_value_bytes(v), c);
    }
    case SQLITE_BLOB: {
      // Bytes kept one to a character, so that a copy keeps every byte.
      const char* p = static_cast<const char*>(sqlite3_value_blob(v));
      return Value(QString::fromLatin1(p, sqlite3_value_bytes(v)));
    }
    default:
      return Value::null();
  }
}

int32_t SqliteStatement::typeOfValue(int i) const {
  const int storage = sqlite3_column_type(last(), i);
  // The integer matters only for telling adInteger from adBigInt, so it is read for integer cells
  // alone.
  return typeOfStorageClass(storage,
                            storage == SQLITE_INTEGER ? sqlite3_column_int64(last(), i) : 0);
}

int64_t SqliteStatement::countRows() {
  if (columns_.empty())
    return 0;
  // sqlite3_sql gives the text of this one statement, not of the whole query. Its closing
  // semicolon has to go, as it would end the subquery too early.
  QString own = fromUtf8(sqlite3_sql(last())).trimmed();
  while (own.endsWith(QLatin1Char(';')))
    own = own.chopped(1).trimmed();
  // Only the last statement is counted, so only its own parameters are passed on: with
  // lastFirstMark_ 2 and three values, that is the third.
  const std::span<const Value> params(params_.data() + lastFirstMark_,
                                      params_.size() - lastFirstMark_);
  // The engine counts a subquery without building its rows; a statement
  // that cannot stand in a subquery (a PRAGMA) is counted by stepping.
  std::unique_ptr<SqliteStatement> counter;
  try {
    // The line breaks matter: a query ending in a "--" comment would otherwise swallow the closing
    // parenthesis.
    counter = std::make_unique<SqliteStatement>(
        session_, QStringLiteral("SELECT COUNT(*) FROM (\n%1\n)").arg(own));
  } catch (const Error&) {
    // Counting by stepping runs the statement once more, so one that writes is not counted this
    // way and the error goes to the caller.
    if (!sqlite3_stmt_readonly(last()))
      throw;
    // A second statement does the stepping, so this one keeps its place among the rows.
    SqliteStatement again(session_, own);
    again.bind(params);
    int64_t n = 0;
    while (again.step())
      ++n;
    return n;
  }
  counter->bind(params);
  if (!counter->step())
    return 0;
  return sqlite3_column_int64(counter->last(), 0);
}

// ---- SqliteAppender -----------------------------------------------------

SqliteAppender::SqliteAppender(SqliteSession& session, const QString& table,
                               std::vector<Column> columns)
    : session_(session), table_(table), columns_(std::move(columns)), buffers_(columns_.size()) {
  session_.beginAdding(table_);
}

SqliteAppender::~SqliteAppender() {
  for (Insert& ins : inserts_)
    sqlite3_finalize(ins.stmt);
  // An appender dropped without finish() commits. The error is held back because a destructor must
  // not throw.
  if (!finished_) {
    try {
      session_.endAdding(true, table_);
    } catch (const Error&) {
      // Nobody is left to tell; the table stays as it was.
    }
  }
}

sqlite3_stmt* SqliteAppender::statementFor(std::span<const char> set) {
  for (size_t k = 0; k < inserts_.size(); ++k) {
    if (std::equal(set.begin(), set.end(), inserts_[k].set.begin(), inserts_[k].set.end())) {
      // A hit trades places with the front entry, so a run of rows that set the same columns
      // matches at the first comparison. Finding C in A B C D gives C B A D.
      if (k > 0)
        std::swap(inserts_[0], inserts_[k]);
      return inserts_[0].stmt;
    }
  }
  // Only the columns that are set are named, so the others get their table defaults rather than
  // null. With id and name set but not note, the text is INSERT INTO "t" ("id","name") VALUES
  // (?,?).
  QString names, marks;
  for (size_t j = 0; j < columns_.size(); ++j) {
    if (!set[j])
      continue;
    if (!names.isEmpty()) {
      names += QLatin1Char(',');
      marks += QLatin1Char(',');
    }
    names += quoteIdentifier(columns_[j].name);
    marks += QLatin1Char('?');
  }
  // A row that sets nothing needs DEFAULT VALUES, since an empty column list is not valid SQL. The
  // three texts are put in by one arg() call, so a "%2" inside a table name is left alone.
  const QString sql =
      names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(table_))
                      : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(quoteIdentifier(table_), names, marks);
  const QByteArray utf8 = sql.toUtf8();
  sqlite3_stmt* stmt = nullptr;
  const int rc = sqlite3_prepare_v3(session_.db(), utf8.constData(), static_cast<int>(utf8.size()),
                                    SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    throw session_.failure(rc, QStringLiteral("Cannot add rows to table '%1'").arg(table_));
  }
  // Room is made only after the new statement was prepared, so a failure leaves the kept ones as
  // they were.
  if (inserts_.size() == kInsertsKept) {
    sqlite3_finalize(inserts_.back().stmt);
    inserts_.pop_back();
  }
  inserts_.insert(inserts_.begin(), Insert{std::vector<char>(set.begin(), set.end()), stmt});
  return stmt;
}

Error SqliteAppender::failure(int rc) const {
  const QString context = QStringLiteral("Cannot store the row in table '%1'").arg(table_);
  const QString why = fromUtf8(sqlite3_errmsg(session_.db()));
  switch (rc) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
      return Error(err::kDatabase, QStringLiteral("%1: duplicate key (%2)").arg(context, why));
    case SQLITE_CONSTRAINT_NOTNULL:
      return Error(err::kDatabase,
                   QStringLiteral("%1: a required field has no value (%2)").arg(context, why));
    default:
      return session_.failure(rc, context);
  }
}

void SqliteAppender::insert(std::span<const Value> values, std::span<const char> set) {
  // Asked before each row, because a row inserted after the engine undid the transaction would be
  // stored by itself.
  if (finished_ || !session_.transactionHolds()) {
    throw Error(kNotAllowed,
                QStringLiteral("Rows can no longer be added to table '%1': its transaction has "
                               "ended")
                    .arg(table_));
  }
  sqlite3_stmt* stmt = statementFor(set);
  int index = 1;
  for (size_t j = 0; j < columns_.size(); ++j) {
    // Marks are numbered over the set columns only, while values and buffers go by table column:
    // with flags 1, 0, 1 the third value goes to mark 2.
    if (set[j])
      bindValue(stmt, index++, values[j], buffers_[j]);
  }
  const int rc = sqlite3_step(stmt);
  // Reset at once, so that the buffers may be rewritten for the next row. The code from the step
  // is the one that counts.
  sqlite3_reset(stmt);
  if (rc == SQLITE_DONE)
    return;
  Error e = failure(rc);
  // A plain constraint failure leaves the earlier rows in place. When the engine undid the whole
  // transaction, the message has to say that those rows are gone too.
  if (!session_.transactionHolds()) {
    e = Error(e.number(),
              e.description() +
                  QStringLiteral("; every row added to table '%1' so far was undone").arg(table_));
  }
  throw e;
}

void SqliteAppender::finish(bool commit) {
  if (finished_)
    return;
  // Set before endAdding(), which may throw; otherwise the destructor would end the same appender
  // again and count it down twice.
  finished_ = true;
  session_.endAdding(commit, table_);
}

}  // namespace

std::unique_ptr<provider::Session> open(const QString& path) {
  return std::make_unique<SqliteSession>(path);
}

}  // namespace mo::ado::sqlite
