// The source systems of a configuration database: the DeviceName of every
// Mora_Driver row in ascending DeviceID order, rows with the same name
// listed each, as the desktop program lists them.
#pragma once

#include <QStringList>

namespace mo::cli {

// Throws mo::Error when the database cannot be opened or read.
QStringList listSourceSystems(const QString& mdbFile);

}  // namespace mo::cli
