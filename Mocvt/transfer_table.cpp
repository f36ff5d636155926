// Modriver::TransferTable: copies the rows of one source query into one
// target table under the step's field rules.
//
// Per source row: AddNew on the target, then every source field that has a
// target field of the same name (letter case ignored) is processed: value
// tokens, then the first matching field rule (a field function created by
// identifier, or a lookup query on the target), then the value normalised
// for the target field's type is written. A failure inside the row is
// pending until the Update and is then logged with the row's values; the
// copy goes on with the next row.
//
// What does not change from row to row is worked out once per call: the
// field map (positions of the matched fields in both recordsets, the
// target types, the rule of each field, the parsed rule texts). A lookup's
// values are bound as parameters (lookup_sql.h), so its SQL text repeats
// from row to row and Connection::execute reuses the prepared statement; a
// field function is created anew for every value.
#include "ado.h"
#include "classtable.h"
#include "error.h"
#include "host.h"
#include "lookup_sql.h"
#include "modriver.h"
#include "sinklog.h"

#include <optional>

namespace mo {

namespace {

const QString kCvtIdToken = QStringLiteral("REPEX_CVTID");
const QString kFieldCountToken = QStringLiteral("REP_FIELD_COUNT");

// ADO 3021: a lookup that returned no row has no current record.
constexpr int32_t kNoCurrentRecord = 3021;

bool isTextType(int32_t t) {
  switch (t) {
    case ado::adBSTR:
    case ado::adChar:
    case ado::adWChar:
    case ado::adVarChar:
    case ado::adLongVarChar:
    case ado::adVarWChar:
    case ado::adLongVarWChar:
      return true;
    default:
      return false;
  }
}

bool isDateType(int32_t t) {
  switch (t) {
    case ado::adDate:
    case ado::adFileTime:
    case ado::adDBDate:
    case ado::adDBTime:
    case ado::adDBTimeStamp:
      return true;
    default:
      return false;
  }
}

// A field rule as its text reads, cut up once per call.
struct Rule {
  bool isFunction = false;
  QString identifier;    // field-function rule: component identifier
  QString functionName;  // field-function rule: text after the last comma
  QString sql;           // lookup rule: SQL text with tokens
};

// "AxCall" + one separator character + identifier + "," + function name.
// The identifier runs from character 8 to the one before the last comma;
// without a comma it runs to the end and the function name is empty.
Rule parseRule(const QString& text) {
  Rule rule;
  if (text.left(6).toUpper() != QLatin1String("AXCALL")) {
    rule.sql = text;
    return rule;
  }
  rule.isFunction = true;
  const qsizetype p = text.lastIndexOf(QLatin1Char(',')) + 1;  // 1-based, 0 for none
  if (p >= 8) {
    rule.identifier = text.mid(7, p - 8);
    rule.functionName = text.mid(p);
  } else if (p == 0) {
    rule.identifier = text.mid(7);
  }
  return rule;
}

// One source field that has a target field of the same name.
struct MappedField {
  QString name;    // the source field's name as the source reports it
  int source = 0;  // position of the first source field of that name
  int target = 0;  // position of the target field of that name
  int32_t targetType = 0;
  const Rule* rule = nullptr;
};

// One call's worth of state.
class TableTransfer {
 public:
  TableTransfer(Modriver& driver, Value& sourceConn, QString& sSQL, Value& destConn, QString& tSql,
                const std::vector<TranType>& tranData, Value& sink)
      : driver_(driver),
        sourceConn_(sourceConn),
        sSQL_(sSQL),
        destConn_(destConn),
        tSql_(tSql),
        tranData_(tranData),
        sink_(sink) {}

  int32_t run();

 private:
  std::shared_ptr<ado::Recordset> openRecordset(const QString& source, const Value& conn,
                                                int32_t cursor, int32_t lock);
  void buildFieldMap();
  bool copyRows();
  void processField(const MappedField& field, int32_t rowCounter);
  void applyFunction(const Rule& rule, const QString& fieldName, Value& value);
  void applyLookup(const Rule& rule, const QString& fieldName, Value& value);
  const Value& sourceValue(int position);
  QString rowValueList();
  void logPending();

  Modriver& driver_;
  Value& sourceConn_;
  QString& sSQL_;
  Value& destConn_;
  QString& tSql_;
  const std::vector<TranType>& tranData_;
  Value& sink_;

  ErrorState err_;
  std::shared_ptr<ado::Recordset> source_;
  std::shared_ptr<ado::Recordset> target_;
  std::shared_ptr<ado::Recordset> lookupResult_;
  std::shared_ptr<ado::Connection> destConnection_;

  std::vector<Rule> rules_;
  std::vector<MappedField> mapped_;
  std::vector<QString> sourceNames_;
  std::vector<QString> lookupTokens_;  // "'REP_" + source field name + "'"
  std::vector<ado::Field*> sourceFields_;
  std::vector<ado::Field*> targetFields_;

  // The current row's source values, read once each on first use.
  std::vector<Value> rowValues_;
  std::vector<std::optional<Error>> rowErrors_;
  std::vector<char> rowRead_;
};

int32_t TableTransfer::run() {
  int32_t result = 0;
  // Where the closing sequence starts: a failure to open the source skips
  // to the last report, one to open the target closes the source only.
  enum class Close { Both, SourceOnly, Nothing } close = Close::Both;

  if (!err_.attempt([&] { source_ = openRecordset(sSQL_, sourceConn_, 1, 1); })) {
    close = Close::Nothing;
  } else if (!err_.attempt([&] { target_ = openRecordset(tSql_, destConn_, 3, 3); })) {
    close = Close::SourceOnly;
  } else if (err_.attempt([&] { buildFieldMap(); })) {
    result = copyRows() ? 1 : 0;
  }

  if (close == Close::Both) {
    logPending();
    err_.attempt([&] { target_->close(); });
    target_.reset();
  }
  if (close != Close::Nothing) {
    logPending();
    err_.attempt([&] { source_->close(); });
    source_.reset();
  }
  logPending();
  return result;
}

std::shared_ptr<ado::Recordset> TableTransfer::openRecordset(const QString& source,
                                                             const Value& conn, int32_t cursor,
                                                             int32_t lock) {
  std::shared_ptr<ado::Recordset> rs =
      ado::recordsetOf(Value(createObject(QStringLiteral("ADODB.RecordSet"))));
  rs->open(source, ado::connectionOf(conn), cursor, lock);
  return rs;
}

void TableTransfer::buildFieldMap() {
  ado::Fields& sourceFields = source_->fields();
  ado::Fields& targetFields = target_->fields();
  const int n = sourceFields.count();
  if (n <= 0) {
    throw Error(err::kSubscriptOutOfRange,
                QStringLiteral("Subscript out of range: the source query of table %1 has no "
                               "fields")
                    .arg(tSql_));
  }
  const int targetCount = targetFields.count();
  std::vector<QString> targetUpper;
  for (int k = 0; k < targetCount; ++k) {
    targetUpper.push_back(targetFields.item(k).name().toUpper());
    targetFields_.push_back(&targetFields.item(k));
  }

  // The rule search covers positions 0 to the highest position less one.
  const size_t ruleCount = tranData_.empty() ? 0 : tranData_.size() - 1;
  rules_.reserve(ruleCount);
  for (size_t r = 0; r < ruleCount; ++r)
    rules_.push_back(parseRule(tranData_[r].SqlString));

  for (int i = 0; i < n; ++i) {
    const QString name = sourceFields.item(i).name();
    const QString upper = name.toUpper();
    sourceNames_.push_back(name);
    lookupTokens_.push_back(QStringLiteral("'REP_") + name + QLatin1Char('\''));
    sourceFields_.push_back(&sourceFields.item(i));
    bool matched = false;
    for (int k = 0; k < targetCount && !matched; ++k)
      matched = (upper == targetUpper[k]);
    if (!matched)
      continue;

    MappedField field;
    field.name = name;
    field.source = sourceFields.indexOf(name);
    field.target = targetFields.indexOf(name);
    field.targetType = targetFields.item(field.target).type();
    for (size_t r = 0; r < ruleCount; ++r) {
      if (tranData_[r].SegName.toUpper() == upper) {
        field.rule = &rules_[r];
        break;
      }
    }
    mapped_.push_back(std::move(field));
  }
  rowValues_.resize(n);
  rowErrors_.resize(n);
  rowRead_.assign(n, 0);
  destConnection_ = ado::connectionOf(destConn_);
}

// The row loop. Returns false when it ended because the end-of-data test
// or MoveNext failed, so the source was not read to its end.
bool TableTransfer::copyRows() {
  int32_t rowCounter = 0;
  host::Progress progress{tSql_, 0};
  for (;;) {
    bool atEnd = true;
    if (!err_.attempt([&] { atEnd = source_->eof(); }))
      return false;
    if (atEnd)
      return true;

    progress.rows = rowCounter;
    host::pump(progress);
    std::fill(rowRead_.begin(), rowRead_.end(), 0);

    err_.attempt([&] { target_->addNew(); });
    for (const MappedField& field : mapped_)
      processField(field, rowCounter);
    err_.attempt([&] { target_->update(); });
    if (err_.pending()) {
      writeToSink(sink_, QStringLiteral("更新数据失败：") + err_.description() +
                             QStringLiteral("详细数据：") + rowValueList());
      err_.clear();
    }

    if (!err_.attempt([&] { source_->moveNext(); }))
      return false;
    ++rowCounter;
  }
}

const Value& TableTransfer::sourceValue(int position) {
  if (!rowRead_[position]) {
    rowRead_[position] = 1;
    rowErrors_[position].reset();
    try {
      rowValues_[position] = sourceFields_[position]->value();
    } catch (const Error& e) {
      rowErrors_[position] = e;
    }
  }
  if (rowErrors_[position])
    throw *rowErrors_[position];
  return rowValues_[position];
}

void TableTransfer::processField(const MappedField& field, int32_t rowCounter) {
  Value value;
  if (!err_.attempt([&] { value = sourceValue(field.source); })) {
    return;  // an unreadable value leaves the target field unwritten
  }
  if (value.isText() && value.text() == kCvtIdToken) {
    value = Value(driver_.REPEX_CVTID);
  } else if (value.isText() && value.text() == kFieldCountToken) {
    value = Value(rowCounter);
  } else if (field.rule) {
    if (field.rule->isFunction) {
      applyFunction(*field.rule, field.name, value);
    } else {
      applyLookup(*field.rule, field.name, value);
    }
  }
  err_.attempt([&] {
    targetFields_[field.target]->setValue(
        Modriver::FormatFieldValue(value, Value(field.targetType)));
  });
}

// The guarded unit of a field-function rule: a fresh object per value.
void TableTransfer::applyFunction(const Rule& rule, const QString& fieldName, Value& value) {
  if (rule.identifier.isEmpty())
    return;
  err_.clear();
  try {
    ObjectPtr function = createObject(rule.identifier);
    Value functionName(rule.functionName);
    Value name(fieldName);
    Value argument = value;
    Value result = call(function, QStringLiteral("Mora_CVT_AxCall"), functionName, name, argument);
    value = std::move(result);
  } catch (const Error& e) {
    err_.set(e);
  } catch (const std::exception& e) {
    err_.set(Error(err::kCannotCreateObject, QString::fromUtf8(e.what())));
  }
  if (err_.pending()) {
    writeToSink(sink_, QStringLiteral("连接外部物体失败：") + err_.description());
    err_.clear();
  }
}

void TableTransfer::applyLookup(const Rule& rule, const QString& fieldName, Value& value) {
  QString sql = rule.sql;
  std::vector<Value> params;
  for (size_t m = 0; m < sourceNames_.size(); ++m) {
    err_.attempt(
        [&] { fillLookupToken(sql, lookupTokens_[m], sourceValue(static_cast<int>(m)), params); });
  }
  sql.replace(kCvtIdToken, driver_.REPEX_CVTID);
  err_.attempt([&] {
    lookupResult_ = destConnection_->execute(sql, params);
    if (lookupResult_->eof()) {
      throw Error(kNoCurrentRecord,
                  QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                 "deleted: the lookup for %1 returned no row")
                      .arg(fieldName));
    }
    value = lookupResult_->fields().item(fieldName).value();
  });
}

// The values of the row being added, in position order, each followed by
// ", "; a null value leaves no trace.
QString TableTransfer::rowValueList() {
  QString list;
  for (ado::Field* field : targetFields_) {
    ErrorState ignored;
    ignored.attempt([&] {
      const Value v = field->value();
      if (!v.isNull())
        list += v.toText() + QStringLiteral(", ");
    });
  }
  return list;
}

void TableTransfer::logPending() {
  if (!err_.pending())
    return;
  writeToSink(sink_, err_.description());
  err_.clear();
}

}  // namespace

int32_t Modriver::TransferTable(Value& SourceConn, QString& sSQL, Value& DestConn, QString& tSql,
                                const std::vector<TranType>& TranData, Value& MoLibObject) {
  return TableTransfer(*this, SourceConn, sSQL, DestConn, tSql, TranData, MoLibObject).run();
}

Value Modriver::FormatFieldValue(const Value& value, const Value& fieldType) {
  const int32_t type = fieldType.toInt32();
  if (isTextType(type)) {
    if (value.isNull())
      return Value(QString());
    QString text = value.toText();
    if (text.contains(QLatin1Char('\'')))
      text.remove(QLatin1Char('\''));
    return Value(std::move(text));
  }
  if (isDateType(type))
    return value.isNull() ? Value(DateTime::now()) : value;
  return value.isNull() ? Value(int16_t{0}) : value;
}

}  // namespace mo
