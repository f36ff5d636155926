// mainform: the main window of MoUI.
//
// The user picks the source system (a row of the configuration table
// Mora_Driver), types or browses to the source location and the target
// database, and presses bStart. A run registers MoCvt.so from the program
// folder, creates "Mocvt.MoLib" by identifier, calls its MoConvert by name
// and unregisters the library again on every path; the user is then told
// whether it succeeded and may open the log in the desktop's text editor.
//
// The run is synchronous. While it lasts bStart is disabled, the window
// keeps repainting and answering (the Qt message pump, qtpump.h), its
// title shows the table and the rows converted so far, and closing the
// window is refused until the run has ended.
#pragma once

#include "driverinfo.h"
#include "host.h"
#include "value.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <cstdint>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace mo::moui {

class OpenFileDlg;

class mainform : public QWidget {
  Q_OBJECT

 public:
  // `programFolder`: the folder that holds the program file; the
  // configuration database, the library and the log are found there.
  explicit mainform(QString programFolder, QWidget* parent = nullptr);

  static QString caption();

  // Window load: derives mdbFile and Mocvt_FileName and fills Drivers and
  // both lists from the configuration database. Throws mo::Error with a
  // description naming the database when it cannot be opened or its driver
  // table cannot be read; the window must then not be shown.
  void load();

  // Runs one conversion through the library: 0, or what MoConvert returned.
  // Fails (throws) only when the registration library cannot be bound.
  int32_t StartConvert(QString& sDeviceName, QString& sDBN, QString& tDeviceName, QString& tDBN);

  QString mdbFile;            // <program folder>/Mora_CVT.dat
  QString Mocvt_FileName;     // <program folder>/MoCvt.so
  QList<DriverInfo> Drivers;  // one entry per entry of cSource, same order

  QGroupBox* Frame2;
  QComboBox* cSource;
  QLineEdit* tSpath;
  QPushButton* bSSdir;
  QGroupBox* Frame1;
  QComboBox* cTarget;
  QLineEdit* tTpath;
  QPushButton* bTSdir;
  QPushButton* bStart;
  QLabel* Label1;
  QLabel* Label2;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void LoadDrivers(const Value& connection);
  void start();
  void browse(QLineEdit* box, const QString& pattern, int16_t mustSelectFile);
  void showProgress(const host::Progress& progress);
  QString logFile() const;

  QString programFolder_;
  OpenFileDlg* chooser_ = nullptr;  // created at its first use
  bool running_ = false;
  bool shown_ = false;
};

}  // namespace mo::moui
