/*
 * Keeps a list of file names in step with a folder and a pattern: changing either one goes through
 * relist(), which rebuilds the whole list. Selection and click signals are folded into the two
 * signals the dialog listens to.
 */
#include "filelist.h"

#include "volumes.h"

#include <QDir>
#include <QSignalBlocker>

namespace mo::moui {

FileList::FileList(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(this, &QListWidget::itemSelectionChanged, this, [this] {
    if (!fileName().isEmpty())
      emit fileClicked();
  });
  // A click on the name already selected changes no selection but still
  // puts that name back into the caller's path box.
  connect(this, &QListWidget::itemClicked, this, [this] { emit fileClicked(); });
  connect(this, &QListWidget::itemDoubleClicked, this, [this] {
    emit fileClicked();
    emit fileDoubleClicked();
  });
}

void FileList::setPattern(const QString& pattern) {
  pattern_ = pattern;
  relist();
}

bool FileList::setFolder(const QString& folder) {
  const QString clean = readableFolder(folder);
  if (clean.isEmpty())
    return false;
  folder_ = clean;
  relist();
  return true;
}

QString FileList::fileName() const {
  const QList<QListWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? QString() : selected.first()->text();
}

void FileList::relist() {
  // Without the blocker, clear() could raise selection signals while the list is only being
  // refilled.
  const QSignalBlocker quiet(this);
  clear();
  if (folder_.isEmpty())
    return;
  // "*.mdb;*.dat" gives two filters; an empty pattern, or one of semicolons only, gives none and
  // falls back to "*".
  QStringList filters = pattern_.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  if (filters.isEmpty())
    filters.append(QStringLiteral("*"));
  addItems(QDir(folder_).entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

}  // namespace mo::moui
