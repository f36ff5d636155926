// The providers of this build, chosen by name.
#include "ado_provider.h"

#include "sqlite_engine.h"

#include <QFile>

namespace mo::ado::provider::providers {

namespace {

Error notAvailable(const QString& name, const char* what) {
  return Error(kProviderNotFound,
               QStringLiteral("Provider '%1' (%2) is not available in this build")
                   .arg(name, QLatin1String(what)));
}

// A real Access file carries its engine's name at byte 4.
bool isAccessFile(const QString& path) {
  // Nineteen bytes are enough: 4 to skip and the 15 characters of either engine name. A file that
  // is missing, unreadable or shorter gives false, so open() goes on and leaves the path to the
  // SQLite engine.
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return false;
  const QByteArray head = f.read(19);
  return head.size() == 19 &&
         (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB");
}

bool startsWith(const QString& name, const char* prefix) {
  return name.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

}  // namespace

// Matches by prefix in any letter case, so "microsoft.jet.oledb.4.0" passes whatever follows the
// last dot. Leading blanks would spoil the match, which is why open() trims the name first.
bool isJet(const QString& name) {
  return startsWith(name, "Microsoft.Jet.OLEDB.") || startsWith(name, "Microsoft.ACE.OLEDB.");
}

// Only a Jet name can end in a Session, and the SQLite engine serves it; the other paths throw
// kProviderNotFound. ODBC keys are tested first, so they win over a provider name given with them.
std::unique_ptr<Session> open(const Settings& s) {
  const QString name = s.provider.trimmed();
  if (!s.odbcText.isEmpty() || startsWith(name, "MSDASQL")) {
    throw notAvailable(name.isEmpty() ? QStringLiteral("MSDASQL") : name, "ODBC");
  }
  if (name.isEmpty()) {
    throw Error(kProviderNotFound,
                QStringLiteral("No provider is set, and the default provider "
                               "'MSDASQL' (ODBC) is not available in this build"));
  }
  if (isJet(name)) {
    // Extended Properties made of blanks count as not set. Anything else is refused before the
    // file is touched.
    if (!s.extendedProperties.trimmed().isEmpty()) {
      throw Error(
          kProviderNotFound,
          QStringLiteral("The Jet format '%1' (Extended Properties) is not available in this "
                         "build; cannot open '%2'")
              .arg(s.extendedProperties, s.dataSource));
    }
    if (isAccessFile(s.dataSource)) {
      throw Error(kProviderNotFound,
                  QStringLiteral("'%1' is an Access database file; Access files are not available "
                                 "in this build")
                      .arg(s.dataSource));
    }
    return sqlite::open(s.dataSource);
  }
  if (startsWith(name, "sqloledb") || startsWith(name, "SQLNCLI") ||
      startsWith(name, "MSOLEDBSQL")) {
    throw notAvailable(name, "SQL Server");
  }
  throw Error(
      kProviderNotFound,
      QStringLiteral("Provider cannot be found: '%1'. It may not be properly installed").arg(name));
}

}  // namespace mo::ado::provider::providers
