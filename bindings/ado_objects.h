// The classes behind the interfaces of ado.h, shared by their sources:
// ado_connection.cpp, ado_recordset.cpp and ado_members.cpp.
//
// Ownership: a Recordset owns its Cursor (the state of one Open) and its
// Fields; Field objects share the Cursor, so a field kept after its
// recordset is gone reads "closed" instead of freed memory. A Cursor keeps
// its Connection alive, and the Connection knows its open cursors so that
// Close ends them first (committing rows being added) before the engine
// goes.
#pragma once

#include "ado.h"
#include "ado_provider.h"

#include <memory>
#include <vector>

namespace mo::ado {

class Cursor;

class ConnectionImpl final : public Connection {
 public:
  ~ConnectionImpl() override;

  QString provider() const override { return settings_.provider; }
  void setProvider(const QString& provider) override;
  void setProperty(const QString& name, const Value& value) override;
  Value property(const QString& name) const override;
  void open(const QString& connectionText) override;
  bool isOpen() const override { return session_ != nullptr; }
  std::shared_ptr<Recordset> execute(const QString& sql, std::span<const Value> params) override;
  void close() override;

  // The rows of `sql` with `params` bound, standing on the first row.
  std::shared_ptr<Cursor> query(const QString& sql, std::span<const Value> params);

  // For cursors: the open engine (error when closed), statements from
  // the cache of idle ones, and the list of open cursors.
  provider::Session& session();
  std::unique_ptr<provider::Statement> takeStatement(const QString& sql);
  void giveBack(std::unique_ptr<provider::Statement> statement);
  void attach(Cursor* cursor);
  void detach(Cursor* cursor);

  // The canonical spelling of a property name, empty when unknown.
  static QString propertyName(const QString& name);

 private:
  QString* propertySlot(const QString& name);

  provider::Settings settings_;
  std::unique_ptr<provider::Session> session_;
  std::vector<std::unique_ptr<provider::Statement>> idle_;
  std::vector<Cursor*> cursors_;
};

// The state of one open recordset: rows read through a statement as they
// are needed, or rows added to a table through an appender.
class Cursor {
 public:
  // A result of `statement`, which has its parameters bound; moves to the
  // first row.
  Cursor(std::shared_ptr<ConnectionImpl> connection,
         std::unique_ptr<provider::Statement> statement);
  // A table opened for adding rows: none of its rows is read until asked.
  Cursor(std::shared_ptr<ConnectionImpl> connection, const QString& table,
         std::vector<provider::Column> columns);
  ~Cursor();

  bool isOpen() const { return open_; }
  bool eof();
  void moveNext();
  int64_t recordCount();
  void addNew();
  void update();
  void close();

  const std::vector<provider::Column>& columns() const { return columns_; }
  int indexOf(const QString& name) const;
  int32_t type(int i) const { return types_[i]; }
  Value value(int i) {
    if (reading_)
      return reader_->value(i);
    return valueSlow(i);
  }
  void setValue(int i, const Value& v);

 private:
  void init();
  void requireOpen() const;
  void startReading();
  void advance();
  void moved(bool hasRow);
  Value valueSlow(int i);

  enum class Row { None, Editing, Stored, Failed };

  std::shared_ptr<ConnectionImpl> connection_;
  std::vector<provider::Column> columns_;
  std::vector<QString> upperNames_;
  std::vector<int32_t> types_;
  bool caseTwins_ = false;  // two names equal but for letter case
  bool open_ = true;
  // Reading.
  std::unique_ptr<provider::Statement> reader_;
  bool eof_ = true;
  bool reading_ = false;  // reader_ on a row and no row being added
  int64_t count_ = -1;
  // Adding (a table opened with a lock type other than read-only).
  QString table_;
  std::unique_ptr<provider::Appender> appender_;
  Row row_ = Row::None;
  std::vector<Value> values_;
  std::vector<char> set_;
};

class FieldImpl final : public Field {
 public:
  FieldImpl(std::shared_ptr<Cursor> cursor, int index)
      : cursor_(std::move(cursor)), index_(index) {}

  const QString& name() const override { return cursor_->columns()[index_].name; }
  int32_t type() const override { return cursor_->type(index_); }
  int32_t definedSize() const override { return cursor_->columns()[index_].size; }
  Value value() const override { return cursor_->value(index_); }
  void setValue(const Value& v) override { cursor_->setValue(index_, v); }

 private:
  std::shared_ptr<Cursor> cursor_;
  int index_;
};

class FieldsImpl final : public Fields {
 public:
  // Points the collection at the cursor of a new Open (null: none).
  void reset(std::shared_ptr<Cursor> cursor);

  int count() const override;
  Field& item(int index) const override;
  using Fields::item;
  int indexOf(const QString& name) const override;

 private:
  std::shared_ptr<Cursor> cursor_;
  mutable std::vector<std::shared_ptr<FieldImpl>> fields_;  // made when first asked for
};

class RecordsetImpl final : public Recordset {
 public:
  RecordsetImpl() : fields_(std::make_shared<FieldsImpl>()) {}
  ~RecordsetImpl() override;

  void open(const QString& source, const std::shared_ptr<Connection>& connection,
            int32_t cursorType, int32_t lockType, std::span<const Value> params) override;
  bool eof() const override { return cursor().eof(); }
  void moveNext() override { cursor().moveNext(); }
  int64_t recordCount() override { return cursor().recordCount(); }
  Fields& fields() override { return *fields_; }
  void addNew() override { cursor().addNew(); }
  void update() override { cursor().update(); }
  void close() override;
  bool isOpen() const override { return cursor_ && cursor_->isOpen(); }

  std::shared_ptr<FieldsImpl> fieldsObject() const { return fields_; }
  // Makes this the result of a statement run by Connection::execute.
  void adopt(std::shared_ptr<Cursor> cursor);

 private:
  Cursor& cursor() const;

  std::shared_ptr<Cursor> cursor_;
  std::shared_ptr<FieldsImpl> fields_;
};

// A bare table name ("Orders", "[Order Details]") rather than SQL text;
// `name` receives it without brackets or quotes.
bool isTableName(const QString& source, QString* name);

Error closedError(const char* what);

}  // namespace mo::ado
