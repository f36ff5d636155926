// One conversion, run the way the desktop program runs it: register the
// conversion library through RegisterDll, create "Mocvt.MoLib" by its
// identifier, call its MoConvert by name with the five texts, release it
// and unregister the library on every path on which registering succeeded.
#pragma once

#include <QString>

#include <cstdint>

namespace mo::cli {

struct ConversionRequest {
  QString mdbFile;      // the configuration database
  QString sDeviceName;  // the source system, a Mora_Driver.DeviceName
  QString sDBN;         // the source location, as the user gave it
  QString tDeviceName;  // the target system's name
  QString tDBN;         // the target database
};

struct ConversionOutcome {
  int32_t result = 0;  // MoConvert's result; 0 when it did not run
  QString problem;     // why it did not run, empty when it ran
};

// `library` is the path of the conversion library (MoCvt.so).
ConversionOutcome runConversion(const QString& library, const ConversionRequest& request);

// The log file that a conversion with the configuration database `mdbFile`
// writes: Mora_Log.txt in the same folder.
QString logFileBeside(const QString& mdbFile);

}  // namespace mo::cli
