// MoUI: the desktop front end of the Morvane data migration tool. It reads
// no command-line arguments; everything comes from its own folder.
#include "program.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return mo::moui::runProgram(QCoreApplication::applicationDirPath());
}
