/*
 * Reads the driver table through the same connection and recordset objects the conversion uses,
 * and collects one name per row. The query does the ordering, so the loop just appends.
 */
#include "sourcesystems.h"

#include "ado.h"
#include "classtable.h"
#include "error.h"
#include "modefine.h"

namespace mo::cli {

QStringList listSourceSystems(const QString& mdbFile) {
  QString location = mdbFile, userId, dbPassword, engineType, password, connectString;
  Value conn =
      modefine::OpenConnection(location, userId, dbPassword, engineType, password, connectString);
  // A connection that is Nothing becomes an Error here, before connectionOf needs a real object.
  if (isNothing(conn)) {
    throw Error(err::kFileNotFound,
                QStringLiteral("cannot open the configuration database %1").arg(mdbFile));
  }
  const std::shared_ptr<ado::Connection> connection = ado::connectionOf(conn);
  const std::shared_ptr<ado::Recordset> rs =
      ado::recordsetOf(Value(createObject(QStringLiteral("ADODB.RecordSet"))));
  rs->open(QStringLiteral("SELECT * FROM Mora_Driver order by DeviceID"), connection,
           ado::adOpenKeyset, ado::adLockReadOnly);
  QStringList names;
  for (; !rs->eof(); rs->moveNext()) {
    const Value name = rs->fields().item(QStringLiteral("DeviceName")).value();
    // A null name becomes an empty entry, so the list keeps one entry per row.
    names << (name.isNull() ? QString() : name.toText());
  }
  rs->close();
  connection->close();
  return names;
}

}  // namespace mo::cli
