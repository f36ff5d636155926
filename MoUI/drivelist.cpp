/*
 * Shows each volume as its root plus label but stores the bare root as item data, so drive(),
 * select() and picked() deal in paths whatever the entry's text says.
 */
#include "drivelist.h"

#include "volumes.h"

#include <QSignalBlocker>
#include <QStorageInfo>

namespace mo::moui {

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
  // Qt emits activated() for a user's choice only, so a selection set by code raises no picked().
  connect(this, &QComboBox::activated, this,
          [this](int index) { emit picked(itemData(index).toString()); });
}

void DriveList::refresh() {
  const QSignalBlocker quiet(this);
  clear();
  volumes_ = mountedVolumes();
  for (const QString& root : volumes_) {
    const QString name = QStorageInfo(root).name();
    addItem(name.isEmpty() ? root : QStringLiteral("%1 [%2]").arg(root, name), root);
  }
}

QString DriveList::drive() const {
  return currentData().toString();
}

bool DriveList::select(const QString& root) {
  const int index = findData(root);
  if (index < 0)
    return false;
  const QSignalBlocker quiet(this);
  setCurrentIndex(index);
  return true;
}

}  // namespace mo::moui
