// OpenFileDlg: the program's own chooser of a file or a folder.
//
// The caller sets InitPattern, InitPathFile and MustSelectFile, shows the
// dialog modally (exec) and reads ReturnValue and ReturnPathFile after it
// has closed. Every show loads the dialog anew from the inputs as they are
// then: the lists start in the process's current folder, or in the folder
// of InitPathFile (the text before its last '/') when that folder exists.
//
//   OK      returns the text of the path box (ReturnValue 1), unchecked,
//           as long as it is not empty and, with MustSelectFile 1, a file
//           is selected in the file list.
//   Cancel  returns ReturnValue 2 and an empty ReturnPathFile.
//
// These two are the only ways to close it: there is no close box and Esc
// does nothing. A missing or unreadable drive or folder never fails: the
// dialog keeps its previous place.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>

class QLineEdit;
class QPushButton;

namespace mo::moui {

class DriveList;
class FileList;
class FolderList;

class OpenFileDlg : public QDialog {
  Q_OBJECT

 public:
  explicit OpenFileDlg(QWidget* owner = nullptr);

  QString InitPattern;         // in: file-name pattern of the file list, e.g. "*.mdb"
  QString InitPathFile;        // in: the path the dialog starts from
  QString ReturnPathFile;      // out: the path box's text after OK; empty after Cancel
  int16_t ReturnValue = 0;     // out: 1 after OK, 2 after Cancel
  int16_t MustSelectFile = 0;  // in: 1 = OK only while a file is selected

  QLineEdit* tPath;
  QPushButton* Bok;
  QPushButton* tCancel;
  FolderList* Dir1;
  FileList* File1;
  DriveList* Drive1;

  // Neither Esc nor the window manager closes the dialog.
  void reject() override {}

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void load();
  void changeDrive(const QString& root);
  void folderChanged();
  void fileClicked();
  void ok();
  void cancel();

  QString drive_;  // the drive whose current folder the folder list shows
};

}  // namespace mo::moui
