// DriverInfo: one row of the configuration table Mora_Driver as the front
// end keeps it, in the order of the record's seven text fields. A column
// that is null is kept as the empty text. The first and the last field
// belong to the record but the front end never fills them.
#pragma once

#include <QString>

namespace mo {

struct DriverInfo {
  QString Reserved1;   // not used by the front end
  QString DeviceName;  // name of the source system, shown in the source list
  QString EngineType;
  QString UserName;
  QString PassWord;
  QString OledbName;  // column oledbname
  QString Reserved7;  // not used by the front end
};

}  // namespace mo
