// Modriver::MoConvert, the conversion run, and the driver's members by name.
#include "modriver.h"

#include "ado.h"
#include "classtable.h"
#include "error.h"
#include "modefine.h"
#include "sinklog.h"

#include <optional>

namespace mo {

namespace {

std::shared_ptr<ado::Recordset> newRecordset() {
  return ado::recordsetOf(Value(createObject(QStringLiteral("ADODB.RecordSet"))));
}

// Closes a connection held by `conn`, ignoring a failure, and releases it.
void closeAndRelease(Value& conn) {
  // A Close that throws must not stop the clean-up, so the release below runs either way.
  ErrorState ignored;
  ignored.attempt([&] {
    if (!isNothing(conn))
      call(conn, QStringLiteral("Close"));
  });
  release(conn);
}

// The text of a column of the current row; empty for null. Throws when the
// column cannot be read.
QString columnText(ado::Recordset& rs, const QString& column) {
  const Value v = rs.fields().item(column).value();
  return v.isNull() ? QString() : v.toText();
}

// One row of [tran] with its rules, ready for the transfer.
struct Step {
  std::optional<QString> table;  // known as soon as the row could be read
  QString query;
  std::vector<TranType> rules;
};

}  // namespace

// Day, hour, minute and second, two digits each: the 7th at 09:05:03 gives "07090503". Month and
// year are absent, so the same id can come up again in another month.
QString Modriver::conversionId(const QDateTime& when) {
  return QString::asprintf("%02d%02d%02d%02d", when.date().day(), when.time().hour(),
                           when.time().minute(), when.time().second());
}

QString Modriver::substituteAccount(const QString& text, int32_t accountId) {
  QString result = text;
  // The quotes belong to the token and go with it, so the id ends up as a bare number: with
  // account 12, "a = 'REP_Account'" becomes "a = 12".
  return result.replace(QStringLiteral("'REP_Account'"), QString::number(accountId));
}

int32_t Modriver::MoConvert(QString& mdbFile, QString& sDeviceName, QString& sDBN,
                            QString& tDeviceName, QString& tDBN, Value& MoLibObject) {
  // Until the first line is logged a failure passes to the caller, a log
  // sink that holds no object included.
  REPEX_CVTID = conversionId(QDateTime::currentDateTime());
  int32_t result = 0;
  // Called directly rather than through `errors`, so a sink that cannot log stops the run before
  // any database is opened.
  call(MoLibObject, QStringLiteral("WriteLog"),
       QStringLiteral("转换") + sDeviceName + QStringLiteral("到") + tDeviceName);

  ErrorState errors;
  const auto log = [&](const QString& line) { writeToSink(MoLibObject, line); };
  QString none[5];
  Value config = modefine::OpenConnection(mdbFile, none[0], none[1], none[2], none[3], none[4]);
  if (isNothing(config)) {
    log(QStringLiteral("▲打开") + mdbFile + QStringLiteral("失败！"));
    return 0;
  }
  const std::shared_ptr<ado::Connection> cfg = ado::connectionOf(config);
  const Value name(sDeviceName);

  int32_t count = 0;
  // A failed query leaves count at 0, so an unreadable Mora_Driver is reported in the same way as
  // an unknown source name.
  errors.attempt([&] {
    auto rs = cfg->execute(QStringLiteral("SELECT COUNT(*) AS rc FROM Mora_Driver WHERE "
                                          "DeviceName = ?"),
                           std::span(&name, 1));
    count = rs->fields().item(QStringLiteral("rc")).value().toInt32();
  });
  if (count == 0) {
    log(QStringLiteral("▲非法驱动名称：") + sDeviceName);
    closeAndRelease(config);
    return 0;
  }

  // The first driver row; a value that is null or cannot be read is empty.
  std::shared_ptr<ado::Recordset> driver;
  errors.attempt([&] {
    driver = cfg->execute(QStringLiteral("SELECT * FROM Mora_Driver WHERE DeviceName = ?"),
                          std::span(&name, 1));
  });
  // Each column is read in its own attempt, so one that is missing or unreadable yields an empty
  // text without costing the others. The throw for a missing row takes the same path to the empty
  // default.
  const auto driverText = [&](const char* column) {
    return errors.attemptValue<QString>(
        [&] {
          if (!driver)
            throw Error(err::kObjectNotSet, QStringLiteral("no driver row"));
          return columnText(*driver, QString::fromUtf8(column));
        },
        QString());
  };
  QString userName = driverText("UserName");
  QString passWord = driverText("PassWord");
  QString engineType = driverText("EngineType");
  const QString oledbName = driverText("oledbname");
  // Null and empty differ here: a null or unreadable ConnectString leaves the optional unset and
  // connectionText empty, while an empty one still yields the location as connectionText.
  std::optional<QString> connectString;
  errors.attempt([&] {
    if (!driver)
      throw Error(err::kObjectNotSet, QStringLiteral("no driver row"));
    const Value v = driver->fields().item(QStringLiteral("ConnectString")).value();
    if (!v.isNull())
      connectString = v.toText();
  });
  driver.reset();

  // A file name is joined to the folder at the path separator; a SQL
  // Server location (server\database) always at the backslash.
  const bool sqlServer = engineType.toUpper() == QLatin1String("SQLSERVER");
  // With sDBN "srv" and oledbName "sales", SQLSERVER gives "srv\sales", which OpenConnection
  // splits again at the first backslash into server and catalog. Other engines get "srv/sales". An
  // empty oledbName means sDBN is already the whole location.
  QString location =
      oledbName.isEmpty() ? sDBN : sDBN + QLatin1Char(sqlServer ? '\\' : '/') + oledbName;
  // The location is appended to the configured text, so that text has to end where the location
  // belongs. OpenConnection uses the result only from 8 characters up; a shorter one makes it
  // build the connection from the separate settings.
  QString connectionText = connectString ? *connectString + location : QString();
  QString noPassword;

  Value source = modefine::OpenConnection(location, userName, passWord, engineType, noPassword,
                                          connectionText);
  if (isNothing(source)) {
    log(QStringLiteral("▲原数据库") + location + QStringLiteral("不能被打开"));
    closeAndRelease(config);
    return 0;
  }

  // All option texts are empty, so the target is opened through OpenConnection's Jet branch with
  // tDBN as its data source.
  Value target = modefine::OpenConnection(tDBN, none[0], none[1], none[2], none[3], none[4]);
  if (isNothing(target)) {
    log(QStringLiteral("▲目标数据库") + tDBN + QStringLiteral("不能被打开"));
    closeAndRelease(source);
    closeAndRelease(config);
    return 0;
  }

  // Stays 0 when the call throws, and Molib's Mora_SelectCorp answers -1 when no account is chosen
  // or found, so the single test for less than 1 covers both.
  int32_t accountId = 0;
  errors.attempt(
      [&] { accountId = call(MoLibObject, QStringLiteral("Mora_SelectCorp"), target).toInt32(); });
  if (accountId < 1) {
    log(QStringLiteral("▲选择帐套错误或没有帐到存在"));
    closeAndRelease(source);
    closeAndRelease(config);
    release(target);
    return 0;
  }

  // Reads the current step row and its rules. Throws when the step cannot
  // be run (null step, table or query; rules that cannot be read).
  std::shared_ptr<ado::Recordset> steps, rules;
  // Fills `step` piece by piece and may throw halfway. The table name is stored before the null
  // checks so that the caller can still log which table failed.
  const auto loadStep = [&](Step& step) {
    const Value number = steps->fields().item(QStringLiteral("step")).value();
    const Value table = steps->fields().item(QStringLiteral("table")).value();
    if (!table.isNull())
      step.table = table.toText();
    const Value query = steps->fields().item(QStringLiteral("SQLstring")).value();
    if (number.isNull() || table.isNull() || query.isNull()) {
      throw Error(err::kInvalidUseOfNull, QStringLiteral("the step row is incomplete"));
    }
    const Value ruleParams[] = {name, Value(number.toInt32())};
    rules->open(QStringLiteral("SELECT * FROM tranlist WHERE DeviceName = ? AND [step] = ?"), cfg,
                1, 1, ruleParams);
    const int64_t n = rules->recordCount();
    // One blank rule follows the n real ones: 3 rows give 4 elements, and TranArray's UBound would
    // report 3 for such a list. A record count of -1 gives an empty list, and the loop below then
    // does not run.
    step.rules.assign(static_cast<size_t>(n) + 1, TranType());
    // The eof test guards against fewer rows than were counted; the remaining elements simply stay
    // blank.
    for (int64_t i = 0; i < n && !rules->eof(); ++i) {
      step.rules[i].SegName = columnText(*rules, QStringLiteral("segname"));
      step.rules[i].SqlString =
          substituteAccount(columnText(*rules, QStringLiteral("sqlstring")), accountId);
      rules->moveNext();
    }
    rules->close();
    // Set last, after the rules were read and closed, so a step with a query is a completely
    // loaded one.
    step.query = substituteAccount(query.toText(), accountId);
  };

  const bool opened = errors.attempt([&] {
    steps = newRecordset();
    rules = newRecordset();
    steps->open(QStringLiteral("SELECT * FROM [tran] WHERE DeviceName = ? ORDER BY [step]"), cfg, 1,
                1, std::span(&name, 1));
  });
  if (opened) {
    // Tells whether the walk over the steps reached its end, not whether the steps succeeded: a
    // failed step is logged and the next one still runs, so the result can be 1 with failures in
    // the log.
    bool toTheEnd = true;
    for (;;) {
      bool atEnd = true;
      // A failing end test has to leave the loop; `atEnd` would stay true and the stop would
      // otherwise pass for a normal end.
      if (!errors.attempt([&] { atEnd = steps->eof(); })) {
        toTheEnd = false;
        break;
      }
      if (atEnd)
        break;

      Step step;
      const bool loaded = errors.attempt([&] { loadStep(step); });
      // loadStep may have thrown between opening and closing the shared rules recordset. It is
      // closed here so that the next step can open it again; a failure because it was not open is
      // ignored.
      if (!loaded)
        errors.attempt([&] { rules->close(); });
      if (step.table)
        log(QStringLiteral("转换表") + *step.table + QStringLiteral("..."));
      int32_t transferred = 0;
      if (loaded) {
        // The dereference of step.table relies on `loaded`, since loadStep throws for a null
        // table. If TransferTable throws, transferred stays 0 and the step is logged as failed.
        errors.attempt([&] {
          transferred =
              TransferTable(source, step.query, target, *step.table, step.rules, MoLibObject);
        });
      }
      log(transferred ? QStringLiteral("成功") : QStringLiteral("▲失败"));

      // Without a successful move the same row would be converted again and again, so a failure
      // ends the run with result 0.
      if (!errors.attempt([&] { steps->moveNext(); })) {
        toTheEnd = false;
        break;
      }
    }
    errors.attempt([&] { steps->close(); });
    result = toTheEnd ? 1 : 0;
  }
  // The recordsets are let go before the configuration connection they were opened on is closed.
  steps.reset();
  rules.reset();

  closeAndRelease(source);
  closeAndRelease(target);
  closeAndRelease(config);
  log(QStringLiteral("结束"));
  return result;
}

Value Modriver::invoke(const QString& member, Call kind, Args args) {
  // Built once and shared by all instances, which is why the handlers receive the object as `self`
  // instead of capturing it.
  static const Dispatch<Modriver> table =
      Dispatch<Modriver>()
          .property(
              "REPEX_CVTID", [](Modriver& self) { return Value(self.REPEX_CVTID); },
              [](Modriver& self, const Value& v) { self.REPEX_CVTID = v.toText(); })
          .method("MoConvert", 6,
                  [](Modriver& self, Args a) {
                    // The five texts are local copies, so nothing MoConvert does to them reaches
                    // the caller's arguments. The sink in a[5] is passed on as it is.
                    QString texts[5];
                    for (int i = 0; i < 5; ++i)
                      texts[i] = a[i].toText();
                    return Value(
                        self.MoConvert(texts[0], texts[1], texts[2], texts[3], texts[4], a[5]));
                  })
          .method("TransferTable", 6, [](Modriver& self, Args a) {
            QString sSQL = a[1].toText();
            QString tSql = a[3].toText();
            // The cast gives null for an object of another class, which becomes a type mismatch
            // instead of a call with unusable rules.
            auto rules = std::dynamic_pointer_cast<TranArray>(a[4].toObject());
            if (!rules) {
              throw Error(err::kTypeMismatch,
                          QStringLiteral("Type mismatch: TransferTable expects a rule array"));
            }
            return Value(self.TransferTable(a[0], sSQL, a[2], tSql, rules->items, a[5]));
          });
  return table.invoke(*this, member, kind, args);
}

Value TranArray::invoke(const QString& member, Call kind, Args args) {
  // Shared bounds check for both accessors: valid indexes run from 0 to UBound, and an empty array
  // has UBound -1, so every index into it throws.
  const auto at = [](TranArray& self, const Value& index) -> TranType& {
    const int32_t i = index.toInt32();
    if (i < 0 || static_cast<size_t>(i) >= self.items.size()) {
      throw Error(err::kSubscriptOutOfRange, QStringLiteral("Subscript out of range: %1").arg(i));
    }
    return self.items[i];
  };
  // The handlers copy `at`, because this static table outlives the local lambda of the first call.
  static const Dispatch<TranArray> table =
      Dispatch<TranArray>()
          .property(
              "UBound",
              [](TranArray& self) { return Value(static_cast<int32_t>(self.items.size()) - 1); })
          .method("SegName", 1,
                  [at](TranArray& self, Args a) { return Value(at(self, a[0]).SegName); })
          .method("SqlString", 1,
                  [at](TranArray& self, Args a) { return Value(at(self, a[0]).SqlString); });
  return table.invoke(*this, member, kind, args);
}

}  // namespace mo
