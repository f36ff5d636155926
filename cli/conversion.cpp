/*
 * Runs one conversion as nested steps, each undone in reverse order: register, create, call,
 * release, unregister. Errors do not leave runConversion; their descriptions end up in the
 * outcome's problem text, and result then stays 0.
 */
#include "conversion.h"

#include "classtable.h"
#include "error.h"
#include "modefine.h"

#include <QFileInfo>

namespace mo::cli {

ConversionOutcome runConversion(const QString& library, const ConversionRequest& request) {
  ConversionOutcome outcome;
  QString path = library;
  try {
    if (modefine::RegisterDll(path) == 0) {
      outcome.problem = QStringLiteral("cannot register %1").arg(library);
      return outcome;
    }
  } catch (const Error& e) {
    outcome.problem = QStringLiteral("cannot register %1: %2").arg(library, e.description());
    return outcome;
  }
  try {
    Value molib(createObject(QStringLiteral("Mocvt.MoLib")));
    Value mdbFile(request.mdbFile), sDeviceName(request.sDeviceName), sDBN(request.sDBN),
        tDeviceName(request.tDeviceName), tDBN(request.tDBN);
    // The inner try keeps a failing MoConvert from skipping the release, so the object is let go
    // before its library is unregistered.
    try {
      outcome.result =
          call(molib, QStringLiteral("MoConvert"), mdbFile, sDeviceName, sDBN, tDeviceName, tDBN)
              .toInt32();
    } catch (const Error& e) {
      outcome.problem = e.description();
    }
    // If createObject throws, control goes to the outer handler and there is nothing to release.
    release(molib);
  } catch (const Error& e) {
    outcome.problem = e.description();
  }
  try {
    modefine::UnregisterDll(path);
  } catch (const Error&) {
    // Unregistering is best effort, as in the desktop program.
  }
  return outcome;
}

QString logFileBeside(const QString& mdbFile) {
  return QFileInfo(mdbFile).absolutePath() + QStringLiteral("/Mora_Log.txt");
}

}  // namespace mo::cli
