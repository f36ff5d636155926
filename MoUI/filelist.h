// The file list of the file chooser.
//
// Lists the names of the files in one folder that match its pattern (one
// or more wildcard patterns separated by ';', letter case ignored; hidden
// files are left out), with at most one name selected. Setting the folder
// clears the selection. Selecting a name, by mouse or keyboard, raises
// fileClicked(); a double click raises fileClicked() then fileDoubleClicked().
#pragma once

#include <QListWidget>
#include <QString>

namespace mo::moui {

class FileList : public QListWidget {
  Q_OBJECT

 public:
  explicit FileList(QWidget* parent = nullptr);

  const QString& pattern() const { return pattern_; }
  void setPattern(const QString& pattern);

  // The listed folder: a cleaned absolute path; empty before the first
  // setFolder().
  const QString& folder() const { return folder_; }
  // Lists `folder`. Returns false and leaves the list as it was when
  // `folder` is not a folder that can be listed.
  bool setFolder(const QString& folder);

  // The selected file name; empty while nothing is selected.
  QString fileName() const;

 signals:
  void fileClicked();
  void fileDoubleClicked();

 private:
  void relist();

  QString pattern_;
  QString folder_;
};

}  // namespace mo::moui
