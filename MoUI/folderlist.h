// The folder list of the file chooser.
//
// Shows the chain of folders from "/" down to its current folder, each one
// level further in, and below the current folder its subfolders, as the
// classic folder list does. A double click on a folder (or Enter on a
// highlighted folder other than the current one) opens it. Every change of
// the current folder, by the user or by setPath(), raises changed().
#pragma once

#include <QString>
#include <QTreeWidget>

namespace mo::moui {

class FolderList : public QTreeWidget {
  Q_OBJECT

 public:
  explicit FolderList(QWidget* parent = nullptr);

  // The current folder: a cleaned absolute path; empty before the first
  // setPath().
  const QString& path() const { return path_; }

  // Makes `folder` the current folder. Returns false and leaves the list
  // as it was when `folder` is not a folder that can be listed.
  bool setPath(const QString& folder);

 signals:
  void changed(const QString& path);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // The classic list shows its levels by indentation alone: no branch
  // lines and no expand arrows.
  void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}

 private:
  void rebuild();
  bool open(QTreeWidgetItem* item);

  QString path_;
};

}  // namespace mo::moui
