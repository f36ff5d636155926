// Modefine: what both deliverables (MoCvt.so and the programs) carry.
//
//   RegisterDll / UnregisterDll  make a component library's classes
//       creatable by identifier, and remove them again, through the
//       registration library (kestral.so beside the programs, bound by
//       file name at the first call). The path is handed over in the
//       locale's code page and written back converted from it. A missing
//       registration library or export throws mo::Error.
//   OpenConnection  turns a database location and five option texts into
//       a value cell holding an open connection, or no object; it never
//       throws.
#pragma once

#include "value.h"

#include <QString>

#include <cstdint>

namespace mo::modefine {

int32_t RegisterDll(QString& path);
int32_t UnregisterDll(QString& path);

Value OpenConnection(QString& location, QString& userId, QString& dbPassword, QString& engineType,
                     QString& password, QString& connectString);

}  // namespace mo::modefine
