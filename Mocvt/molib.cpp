#include "molib.h"

#include "ado.h"
#include "classtable.h"
#include "codepage.h"
#include "host.h"
#include "modefine.h"
#include "selectcorp.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <ctime>
#include <memory>
#include <optional>

namespace mo {

namespace {

const QString kDefaultDriver = QStringLiteral("MoCvt.modriver");
const QString kLogFile = QStringLiteral("Mora_Log.txt");

// The source system's name is always bound, never pasted into the text.
const QString kDriverCount =
    QStringLiteral("SELECT COUNT(*) AS rc FROM Mora_Driver WHERE DeviceName = ?");
const QString kDriverRow = QStringLiteral("SELECT * FROM Mora_Driver WHERE DeviceName = ?");
const QString kCorpList = QStringLiteral("select * from corp");
const QString kCorpCount =
    QStringLiteral("SELECT COUNT(*) AS rc FROM corp WHERE CorpName = ? AND AccountID IS NOT NULL");
const QString kCorpAccount = QStringLiteral("SELECT AccountID FROM corp WHERE CorpName = ?");

// The value of `column` in the first row of `sql` run on `db` with `param`
// bound to its '?'. Throws when the query or the reading fails.
Value firstValue(ado::Connection& db, const QString& sql, const Value& param,
                 const QString& column) {
  const Value params[] = {param};
  return db.execute(sql, params)->fields().item(column).value();
}

// Looks the source system up in the configuration database. False when the
// database cannot be opened or has no row for the name; otherwise
// `plugin` is the first row's Plugin as text, empty when that is null or
// cannot be read (a database without the column uses the default driver).
bool findDriver(const Value& mdbFile, const Value& deviceName, QString* plugin) {
  ErrorState err;
  QString location;
  if (!err.attempt([&] { location = mdbFile.toText(); }))
    return false;
  QString none[5];
  Value conn = modefine::OpenConnection(location, none[0], none[1], none[2], none[3], none[4]);
  if (isNothing(conn))
    return false;
  std::shared_ptr<ado::Connection> db;
  if (!err.attempt([&] { db = ado::connectionOf(conn); }))
    return false;

  const int64_t rows = err.attemptValue<int64_t>(
      [&] { return firstValue(*db, kDriverCount, deviceName, QStringLiteral("rc")).toInt64(); }, 0);
  if (rows != 0) {
    *plugin = err.attemptValue<QString>(
        [&] { return firstValue(*db, kDriverRow, deviceName, QStringLiteral("Plugin")).toText(); },
        QString());
  }
  err.attempt([&] { db->close(); });
  return rows != 0;
}

// The company names of table corp in the order the database returns them.
// A row whose CorpName is null has no text form and is left out. Throws
// when the table cannot be read at all.
QStringList corpNames(const std::shared_ptr<ado::Connection>& db) {
  const Value holder(createObject(QStringLiteral("ADODB.RecordSet")));
  const std::shared_ptr<ado::Recordset> rs = ado::recordsetOf(holder);
  rs->open(kCorpList, db, ado::adOpenKeyset, ado::adLockReadOnly);

  QStringList names;
  ErrorState err;
  // A failing end test or move ends the list, so a broken recordset cannot
  // keep the call in this loop.
  while (!err.attemptValue<bool>([&] { return rs->eof(); }, true)) {
    err.attempt(
        [&] { names.append(rs->fields().item(QStringLiteral("CorpName")).value().toText()); });
    if (!err.attempt([&] { rs->moveNext(); }))
      break;
  }
  err.attempt([&] { rs->close(); });
  return names;
}

// The AccountID of the first corp row named `name`; -1 when no row of that
// name has an AccountID. Throws when a query or the conversion fails.
int32_t accountOf(ado::Connection& db, const QString& name) {
  if (firstValue(db, kCorpCount, name, QStringLiteral("rc")).toInt64() == 0)
    return -1;
  return firstValue(db, kCorpAccount, name, QStringLiteral("AccountID")).toInt32();
}

// strftime of `tm` with `format`, taken back from the locale's code page.
QString localeTime(const char* format, const std::tm& tm) {
  char buf[256];
  const size_t n = std::strftime(buf, sizeof buf, format, &tm);
  return fromLocalePage(QByteArray(buf, static_cast<qsizetype>(n)));
}

// The present local date and time in the locale's formats: "%x %X".
QString timeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return localeTime("%x", tm) + QLatin1Char(' ') + localeTime("%X", tm);
}

// Writes `bytes` into the file at `path` at byte `offset`, creating the
// file when it is missing and never truncating it.
bool writeAt(const QString& path, qint64 offset, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
    return false;
  return file.seek(offset) && file.write(bytes) == bytes.size();
}

}  // namespace

int32_t Molib::Mora_SelectCorp(Value& MoConn) noexcept {
  try {
    const std::shared_ptr<ado::Connection> db = ado::connectionOf(MoConn);
    const QStringList names = corpNames(db);
    std::optional<QString> chosen = host::chooseCorp(names);
    if (!chosen)
      chosen = SelectCorp::choose(names);
    if (!chosen)
      return -1;
    return accountOf(*db, *chosen);
  } catch (...) {
    return -1;
  }
}

int32_t Molib::MoConvert(Value& mdbFile, Value& sDeviceName, Value& sDBN, Value& tDeviceName,
                         Value& tDBN) noexcept {
  try {
    QString plugin;
    if (!findDriver(mdbFile, sDeviceName, &plugin))
      return 0;

    const QString path = mdbFile.toText();
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    if (cut >= 0)
      LibPath = path.left(cut);

    if (plugin.isEmpty()) {
      return runDriver(kDefaultDriver, mdbFile, sDeviceName, sDBN, tDeviceName, tDBN);
    }
    // The plug-in is registered for this call only: unregistration follows
    // every registration attempt, whatever became of it or of the driver.
    const QString pluginFile = inLibPath(plugin + QStringLiteral(".so"));
    ErrorState err;
    int32_t result = 0;
    QString file = pluginFile;
    if (err.attemptValue<int32_t>([&] { return modefine::RegisterDll(file); }, 0) != 0) {
      result = runDriver(plugin + QStringLiteral(".modriver"), mdbFile, sDeviceName, sDBN,
                         tDeviceName, tDBN);
    }
    file = pluginFile;
    err.attempt([&] { modefine::UnregisterDll(file); });
    return result;
  } catch (...) {
    return 0;
  }
}

int32_t Molib::runDriver(const QString& identifier, Value& mdbFile, Value& sDeviceName, Value& sDBN,
                         Value& tDeviceName, Value& tDBN) noexcept {
  try {
    const ObjectPtr driver = createObject(identifier);
    Value sink(shared_from_this());
    return call(driver, QStringLiteral("MoConvert"), mdbFile, sDeviceName, sDBN, tDeviceName, tDBN,
                sink)
        .toInt32();
  } catch (...) {
    return 0;
  }
}

int32_t Molib::WriteLog(Value& logstr) noexcept {
  try {
    const QString path = inLibPath(kLogFile);
    const QFileInfo info(path);
    const qint64 length = info.exists() ? info.size() : 0;
    const QString line = timeStamp() + QLatin1Char(' ') + logstr.toText();
    const bool written = writeAt(path, length, toLocalePage(line + QStringLiteral("\r\n")));
    host::echoLog(line);
    return written ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

QString Molib::inLibPath(const QString& name) const {
  return LibPath + QLatin1Char('/') + name;
}

Value Molib::invoke(const QString& member, Call kind, Args args) {
  static const Dispatch<Molib> table =
      Dispatch<Molib>()
          .method("Mora_SelectCorp", 1,
                  [](Molib& self, Args a) { return Value(self.Mora_SelectCorp(a[0])); })
          .method("MoConvert", 5,
                  [](Molib& self, Args a) {
                    return Value(self.MoConvert(a[0], a[1], a[2], a[3], a[4]));
                  })
          .method("WriteLog", 1, [](Molib& self, Args a) { return Value(self.WriteLog(a[0])); });
  return table.invoke(*this, member, kind, args);
}

}  // namespace mo
