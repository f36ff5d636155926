/*
 * Ties a drive list, a folder list and a file list to one path box, whose text is the result. Dir1
 * leads: when its folder changes, folderChanged() relists File1 and rewrites tPath, while a click
 * in File1 appends the name. drive_ remembers the last drive that could be opened, so a failed
 * change can be undone.
 */
#include "openfiledlg.h"

#include "drivelist.h"
#include "filelist.h"
#include "folderlist.h"
#include "twips.h"
#include "volumes.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace mo::moui {

namespace {

// The folder named by a path: the text before its last '/' ("/" for a
// file in the root); empty when the path has no '/'.
QString folderPartOf(const QString& path) {
  // "/data/in/a.mdb" gives "/data/in", "/a.mdb" gives "/", and "a.mdb" gives an empty text.
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  if (slash < 0)
    return QString();
  return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

}  // namespace

OpenFileDlg::OpenFileDlg(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      tPath(new QLineEdit(this)),
      Bok(new QPushButton(QStringLiteral("确定"), this)),
      tCancel(new QPushButton(QStringLiteral("取消"), this)),
      Dir1(new FolderList(this)),
      File1(new FileList(this)),
      Drive1(new DriveList(this)) {
  setObjectName(QStringLiteral("OpenFileDlg"));
  setWindowTitle(QStringLiteral("打开"));
  setFixedSize(twipsSize(6030, 3120));
  setModal(true);

  struct Place {
    QWidget* control;
    const char* name;
    QRect rect;
  };
  const Place places[] = {
      {tPath, "tPath", twipsRect(60, 60, 4575, 300)},
      {Bok, "Bok", twipsRect(4740, 60, 1215, 375)},
      {tCancel, "tCancel", twipsRect(4740, 540, 1215, 375)},
      {Dir1, "Dir1", twipsRect(60, 420, 2325, 2610)},
      {File1, "File1", twipsRect(2460, 420, 2205, 2250)},
      {Drive1, "Drive1", twipsRect(2460, 2730, 2205, 300)},
  };
  for (const Place& p : places) {
    p.control->setObjectName(QLatin1String(p.name));
    p.control->setGeometry(p.rect);
  }
  Bok->setDefault(true);
  setTabOrder(Bok, Dir1);
  setTabOrder(Dir1, Drive1);
  setTabOrder(Drive1, File1);
  setTabOrder(File1, tPath);
  setTabOrder(tPath, tCancel);

  connect(Bok, &QPushButton::clicked, this, &OpenFileDlg::ok);
  connect(tCancel, &QPushButton::clicked, this, &OpenFileDlg::cancel);
  connect(Drive1, &DriveList::picked, this, &OpenFileDlg::changeDrive);
  connect(Dir1, &FolderList::changed, this, &OpenFileDlg::folderChanged);
  connect(File1, &FileList::fileClicked, this, &OpenFileDlg::fileClicked);
  // FileList raises fileClicked() before fileDoubleClicked(), so tPath already holds the file when
  // ok() reads it.
  connect(File1, &FileList::fileDoubleClicked, this, &OpenFileDlg::ok);
}

void OpenFileDlg::showEvent(QShowEvent* event) {
  // Spontaneous show events come from the window system, for example on restoring a minimised
  // window; reloading then would discard the user's choices.
  if (!event->spontaneous())
    load();
  QDialog::showEvent(event);
}

void OpenFileDlg::load() {
  File1->setPattern(InitPattern);

  // Start where a fresh process starts: its current folder on its drive.
  Drive1->refresh();
  const QString start = QDir::currentPath();
  drive_ = volumeOf(start, Drive1->volumes());
  Drive1->select(drive_);
  if (!Dir1->setPath(start))
    Dir1->setPath(QStringLiteral("/"));
  // Needed although changed() relists too: on a later show Dir1 may already be at this folder and
  // stay silent, while the file list must still be read anew and its selection cleared.
  File1->setFolder(Dir1->path());

  if (!InitPathFile.isEmpty()) {
    const QString folder = readableFolder(folderPartOf(InitPathFile));
    if (!folder.isEmpty()) {
      // The folder of the given path exists: start there, so that OK at
      // once returns the place the caller opened the dialog with.
      drive_ = volumeOf(folder, Drive1->volumes());
      Drive1->select(drive_);
      Dir1->setPath(folder);
      File1->setFolder(folder);
    } else {
      const QString drive = volumeOf(InitPathFile, Drive1->volumes());
      if (!drive.isEmpty() && drive != drive_)
        changeDrive(drive);
    }
  }
  tPath->setText(Dir1->path());
  Bok->setFocus();
}

void OpenFileDlg::changeDrive(const QString& root) {
  // On success changed() runs folderChanged() before drive_ is updated. The calls below repeat its
  // work for the case where the folder is the same and no signal comes.
  if (!Dir1->setPath(currentFolderOf(root, Drive1->volumes()))) {
    // An unreadable drive: keep the previous drive and folder.
    Drive1->select(drive_);
    return;
  }
  drive_ = root;
  Drive1->select(drive_);
  File1->setFolder(Dir1->path());
  tPath->setText(Dir1->path());
}

void OpenFileDlg::folderChanged() {
  File1->setFolder(Dir1->path());
  tPath->setText(Dir1->path());
}

void OpenFileDlg::fileClicked() {
  const QString folder = File1->folder();
  const QString name = File1->fileName();
  if (name.isEmpty())
    return;
  // The root already ends in '/', so "/" and "a.mdb" join to "/a.mdb", not "//a.mdb".
  tPath->setText(folder.endsWith(QLatin1Char('/')) ? folder + name
                                                   : folder + QLatin1Char('/') + name);
}

void OpenFileDlg::ok() {
  if (tPath->text().isEmpty())
    return;
  // Typing a path by hand is not enough when a file must be selected; the dialog simply stays
  // open.
  if (File1->fileName().isEmpty() && MustSelectFile == 1)
    return;
  ReturnPathFile = tPath->text();
  ReturnValue = 1;
  done(QDialog::Accepted);
}

void OpenFileDlg::cancel() {
  ReturnPathFile.clear();
  ReturnValue = 2;
  // Goes through done() directly, since reject() is overridden to do nothing.
  done(QDialog::Rejected);
}

}  // namespace mo::moui
