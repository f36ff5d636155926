// The drive list of the file chooser: one entry per mounted volume, "/"
// first (see volumes.h). Picking an entry raises picked() with its root;
// select() changes the entry without raising it.
#pragma once

#include <QComboBox>
#include <QString>
#include <QStringList>

namespace mo::moui {

class DriveList : public QComboBox {
  Q_OBJECT

 public:
  explicit DriveList(QWidget* parent = nullptr);

  // Reads the mounted volumes anew.
  void refresh();
  const QStringList& volumes() const { return volumes_; }

  // Root path of the selected volume; empty when none is selected.
  QString drive() const;
  // Selects the volume with root `root`; false when it is not listed.
  bool select(const QString& root);

 signals:
  void picked(const QString& root);

 private:
  QStringList volumes_;
};

}  // namespace mo::moui
