// The drives and folders the file chooser can visit.
//
// The drives are the mounted volumes of the machine.
//
// A volume is named by its root path ("/", "/home", "/media/usb"). The
// drive of a path is the volume that holds it. Each volume has a current
// folder, where the chooser goes when that drive is picked: the process's
// current folder when it lies on the volume, otherwise the volume's root.
#pragma once

#include <QString>
#include <QStringList>

namespace mo::moui {

// Root paths of the mounted volumes that can be read, "/" first (always,
// even where the mount table does not list it), then the others in order
// of their paths. Pseudo file systems are left out.
QStringList mountedVolumes();

// The volume among `volumes` that holds `path`: the one whose root is the
// longest leading part of the cleaned absolute path, compared folder by
// folder. Empty for a relative path or when no volume holds it.
QString volumeOf(const QString& path, const QStringList& volumes);

// The current folder of `volume` (one of `volumes`).
QString currentFolderOf(const QString& volume, const QStringList& volumes);

// The cleaned absolute path of `path` when it names a folder whose entries
// can be listed; empty otherwise (missing, not a folder, unreadable).
QString readableFolder(const QString& path);

}  // namespace mo::moui
