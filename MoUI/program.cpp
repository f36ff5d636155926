/*
 * Creates the main window and loads it before showing it, so a load error ends the program without
 * the event loop ever starting.
 */
#include "program.h"

#include "error.h"
#include "mainform.h"
#include "messagebox.h"

#include <QApplication>

namespace mo::moui {

int runProgram(const QString& programFolder) {
  mainform window(programFolder);
  try {
    window.load();
  } catch (const Error& e) {
    showMessageBox(nullptr, QMessageBox::Critical, mainform::caption(), e.description(),
                   QMessageBox::Ok);
    return 1;
  }
  window.show();
  return QApplication::exec();
}

}  // namespace mo::moui
