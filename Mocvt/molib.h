// Molib: the object through which a front end enters the conversion
// library and through which drivers report what they do (their log sink).
// Created by the identifier "Mocvt.MoLib"; its members are called by name.
//
//   Mora_SelectCorp(MoConn)  asks which account set of the target database
//       (table corp on the open connection MoConn) to convert into: the
//       host's chooser when one is installed, otherwise the window
//       SelectCorp. Result: the chosen set's AccountID, or -1 for none.
//   MoConvert(mdbFile, sDeviceName, sDBN, tDeviceName, tDBN)  finds the
//       source system in Mora_Driver of the configuration database mdbFile,
//       registers its driver plug-in <folder of mdbFile>/<Plugin>.so for
//       this one call, creates the driver ("<Plugin>.modriver", or
//       "MoCvt.modriver" when Plugin is null or empty) and calls its
//       MoConvert with the five texts by reference and this object as the
//       log sink. Result: the driver's result as a 32-bit integer, or 0.
//   WriteLog(logstr)  appends "<date> <time> <logstr>" and CR LF, in the
//       locale's code page, to Mora_Log.txt in the folder of mdbFile, and
//       echoes the line to the host. Result: 1 when written, 0 otherwise.
//
// No operation throws. The folder of the last mdbFile (LibPath) is the
// object's only state; it is empty until MoConvert sets it.
#pragma once

#include "object.h"

#include <QString>

#include <cstdint>

namespace mo {

class Molib : public Object {
 public:
  int32_t Mora_SelectCorp(Value& MoConn) noexcept;
  int32_t MoConvert(Value& mdbFile, Value& sDeviceName, Value& sDBN, Value& tDeviceName,
                    Value& tDBN) noexcept;
  int32_t WriteLog(Value& logstr) noexcept;

  Value invoke(const QString& member, Call kind, Args args) override;

 private:
  // LibPath + "/" + name.
  QString inLibPath(const QString& name) const;
  // Calls the driver created by `identifier`; 0 when it cannot be created,
  // fails, or returns something that is no 32-bit integer.
  int32_t runDriver(const QString& identifier, Value& mdbFile, Value& sDeviceName, Value& sDBN,
                    Value& tDeviceName, Value& tDBN) noexcept;

  QString LibPath;
};

}  // namespace mo
