/*
 * Rebuilds the tree from path_ on every change of folder instead of loading branches as they are
 * opened. A double click or Enter goes through open() to setPath(), which stores the path, calls
 * rebuild() and then raises changed(), so listeners find the new tree in place.
 */
#include "folderlist.h"

#include "volumes.h"

#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>

namespace mo::moui {

namespace {
constexpr int kPathRole = Qt::UserRole;
}

FolderList::FolderList(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setColumnCount(1);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setExpandsOnDoubleClick(false);
  setUniformRowHeights(true);
  setIndentation(10);
  connect(this, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item) { open(item); });
}

bool FolderList::setPath(const QString& folder) {
  const QString clean = readableFolder(folder);
  if (clean.isEmpty())
    return false;
  // Setting the current folder again succeeds without raising changed(); callers that need a
  // refresh must do it themselves.
  if (clean == path_)
    return true;
  path_ = clean;
  rebuild();
  emit changed(path_);
  return true;
}

void FolderList::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && currentItem() && currentItem()->data(0, kPathRole).toString() != path_) {
    open(currentItem());
    return;
  }
  // Enter on the current folder falls through to the dialog's default button.
  QTreeWidget::keyPressEvent(event);
}

bool FolderList::open(QTreeWidgetItem* item) {
  // The path is copied out first, because rebuild() deletes every item, including this one: don't
  // touch item after setPath().
  return item && setPath(item->data(0, kPathRole).toString());
}

void FolderList::rebuild() {
  clear();
  const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);

  auto* current = new QTreeWidgetItem(this, QStringList(QStringLiteral("/")));
  current->setIcon(0, openIcon);
  current->setData(0, kPathRole, QStringLiteral("/"));
  QString at;
  // For "/data/in" this adds "/data" and then "/data/in" below the root; for "/" it adds nothing,
  // and current stays the root item that the subfolders hang from.
  for (const QString& name : path_.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    at += QLatin1Char('/') + name;
    current = new QTreeWidgetItem(current, QStringList(name));
    current->setIcon(0, openIcon);
    current->setData(0, kPathRole, at);
  }
  const QDir dir(path_);
  for (const QFileInfo& sub :
       dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
    auto* item = new QTreeWidgetItem(current, QStringList(sub.fileName()));
    item->setIcon(0, closedIcon);
    item->setData(0, kPathRole, QDir::cleanPath(sub.absoluteFilePath()));
  }
  expandAll();
  setCurrentItem(current);
  scrollToItem(current);
}

}  // namespace mo::moui
