// The start of MoUI: loads the main window from `programFolder` (the
// folder that holds the program file) and runs it until it is closed.
// Returns the exit status: 0 after the window was closed, 1 when the
// configuration database could not be read, which a message box naming
// the file has told the user before the window was ever shown.
#pragma once

#include <QString>

namespace mo::moui {

int runProgram(const QString& programFolder);

}  // namespace mo::moui
