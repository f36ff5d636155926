/*
 * Lists the mounted volumes and maps a path to the one that holds it. The list from mountedVolumes
 * is handed back to volumeOf, which picks the longest matching root, and currentFolderOf builds on
 * that. Nothing is cached, so a result is only as fresh as the list passed in.
 */
#include "volumes.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace mo::moui {

QStringList mountedVolumes() {
  // The root is always there, also where it is not a mount point of its
  // own (a chroot, some containers).
  QStringList roots{QStringLiteral("/")};
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath())) {
      roots.append(volume.rootPath());
    }
  }
  std::sort(roots.begin(), roots.end(), [](const QString& a, const QString& b) {
    if ((a == QLatin1String("/")) != (b == QLatin1String("/")))
      return a == QLatin1String("/");
    return a < b;
  });
  return roots;
}

QString volumeOf(const QString& path, const QStringList& volumes) {
  if (!QDir::isAbsolutePath(path))
    return QString();
  const QString clean = QDir::cleanPath(path);
  QString best;
  for (const QString& root : volumes) {
    // The added slash makes the match stop at a folder border: "/home" holds "/home/ann" but not
    // "/home2". "/" needs its own test, since "//" starts no cleaned path here.
    const bool holds =
        root == QLatin1String("/") || clean == root || clean.startsWith(root + QLatin1Char('/'));
    if (holds && root.size() > best.size())
      best = root;
  }
  return best;
}

QString currentFolderOf(const QString& volume, const QStringList& volumes) {
  const QString current = QDir::currentPath();
  return volumeOf(current, volumes) == volume ? current : volume;
}

QString readableFolder(const QString& path) {
  if (path.isEmpty())
    return QString();
  const QFileInfo info(path);
  // Listing a folder needs read permission, entering it needs execute permission.
  if (!info.isDir() || !info.isReadable() || !info.isExecutable())
    return QString();
  return QDir::cleanPath(info.absoluteFilePath());
}

}  // namespace mo::moui
