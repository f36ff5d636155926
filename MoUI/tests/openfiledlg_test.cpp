// The file chooser: its layout, where it starts, and what OK and Cancel
// return in folder-only and must-select-file modes.
#include "openfiledlg.h"
#include "drivelist.h"
#include "filelist.h"
#include "folderlist.h"
#include "qstring_print.h"
#include "volumes.h"
#include "window_layout.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace mo::moui {
namespace {

using test::ControlRow;

// Captions that depend on the folder shown are left unchecked. The tab order differs from the row
// order: Bok, Dir1, Drive1, File1, tPath, tCancel.
const ControlRow kChooserLayout[] = {
    {"tPath", "QLineEdit", "OpenFileDlg", nullptr, 60, 60, 4575, 300, 4},
    {"Bok", "QPushButton", "OpenFileDlg", "确定", 4740, 60, 1215, 375, 0},
    {"tCancel", "QPushButton", "OpenFileDlg", "取消", 4740, 540, 1215, 375, 5},
    {"Dir1", "QTreeWidget", "OpenFileDlg", nullptr, 60, 420, 2325, 2610, 1},
    {"File1", "QListWidget", "OpenFileDlg", nullptr, 2460, 420, 2205, 2250, 3},
    {"Drive1", "QComboBox", "OpenFileDlg", nullptr, 2460, 2730, 2205, 300, 2},
};

// Keeps the display order, so comparisons also check the sorting.
QStringList texts(const QListWidget& list) {
  QStringList out;
  for (int i = 0; i < list.count(); ++i)
    out.append(list.item(i)->text());
  return out;
}

// Searches by the full path stored in each item's user data, since folder names alone can repeat.
// The iterator needs a non-const widget, hence the cast. Returns null if the folder has no item in
// the tree.
QTreeWidgetItem* folderItem(const FolderList& list, const QString& path) {
  for (QTreeWidgetItemIterator it(const_cast<FolderList*>(&list)); *it; ++it) {
    if ((*it)->data(0, Qt::UserRole).toString() == path)
      return *it;
  }
  return nullptr;
}

// A failed ASSERT leaves only this helper and the calling test goes on; the same holds for the
// fixture's helpers below.
void doubleClick(QAbstractItemView& view, const QRect& itemRect) {
  ASSERT_TRUE(itemRect.isValid());
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, itemRect.center());
  QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, itemRect.center());
}

// One dialog serves all the shows within a test, which lets tests check what carries over from one
// to the next. "cwd" lies beside "data", so starting in the current folder can be told from
// starting in the given one.
class ChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp_.isValid());
    root_ = QFileInfo(tmp_.path()).canonicalFilePath();
    data_ = root_ + "/data";
    ASSERT_TRUE(QDir(root_).mkpath("data/sub1"));
    ASSERT_TRUE(QDir(root_).mkpath("data/Sub2"));
    ASSERT_TRUE(QDir(root_).mkpath("cwd"));
    // Upper case, another extension and a hidden name: "*.mdb" must list a.mdb and B.MDB but
    // neither of the others.
    for (const char* name : {"a.mdb", "B.MDB", "c.txt", ".hidden.mdb"}) {
      QFile f(data_ + "/" + name);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    oldCurrent_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root_ + "/cwd"));
  }
  void TearDown() override {
    dlg_.hide();
    // The current folder belongs to the whole process and lies inside tmp_, so it must be restored
    // before tmp_ is deleted.
    QDir::setCurrent(oldCurrent_);
  }

  // The inputs are set before show() because the dialog starts from them as it opens. show() does
  // not block as exec() would, so the test can work the dialog directly.
  void show(const QString& pattern, const QString& pathFile, int16_t mustSelect) {
    dlg_.InitPattern = pattern;
    dlg_.InitPathFile = pathFile;
    dlg_.MustSelectFile = mustSelect;
    dlg_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg_));
  }
  void pickFile(const QString& name) {
    const QList<QListWidgetItem*> found = dlg_.File1->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    QTest::mouseClick(dlg_.File1->viewport(), Qt::LeftButton, {},
                      dlg_.File1->visualItemRect(found.first()).center());
  }
  void openFolder(const QString& path) {
    QTreeWidgetItem* item = folderItem(*dlg_.Dir1, path);
    ASSERT_NE(item, nullptr) << path.toStdString();
    doubleClick(*dlg_.Dir1, dlg_.Dir1->visualItemRect(item));
  }
  // Sends real key presses, as a user would, where setText() would only replace the text.
  void typePath(const QString& text) {
    dlg_.tPath->clear();
    QTest::keyClicks(dlg_.tPath, text);
  }

  QTemporaryDir tmp_;
  QString root_, data_, oldCurrent_;
  OpenFileDlg dlg_;
};

TEST_F(ChooserTest, LayoutCaptionFocusAndTabOrder) {
  show("*.mdb", "", 0);
  EXPECT_EQ(dlg_.windowTitle(), QStringLiteral("打开"));
  EXPECT_EQ(dlg_.size(), QSize(402, 208));
  EXPECT_EQ(dlg_.minimumSize(), dlg_.maximumSize());
  for (Qt::WindowType hint : {Qt::WindowCloseButtonHint, Qt::WindowSystemMenuHint,
                              Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint}) {
    EXPECT_FALSE(dlg_.windowFlags().testFlag(hint)) << hint;
  }
  EXPECT_TRUE(dlg_.Bok->isDefault());
  EXPECT_EQ(dlg_.focusWidget(), dlg_.Bok);
  test::expectLayout(dlg_, kChooserLayout);
  test::expectTabOrder(dlg_, kChooserLayout);
}

TEST_F(ChooserTest, StartsInTheFolderOfTheGivenFile) {
  show("*.mdb", data_ + "/a.mdb", 1);
  EXPECT_EQ(dlg_.Dir1->path(), data_);
  EXPECT_EQ(dlg_.tPath->text(), data_);
  EXPECT_EQ(dlg_.File1->folder(), data_);
  // Sorted without regard to case: by character code, "B.MDB" would come before "a.mdb". The same
  // goes for sub1 and Sub2 below.
  EXPECT_EQ(texts(*dlg_.File1), QStringList({"a.mdb", "B.MDB"}));
  // The given file only decides the folder; it is not selected.
  EXPECT_TRUE(dlg_.File1->fileName().isEmpty());
  EXPECT_EQ(dlg_.Drive1->drive(), volumeOf(data_, mountedVolumes()));

  // The folder list: the chain from "/" down to data, then its subfolders.
  QTreeWidgetItem* current = dlg_.Dir1->currentItem();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->text(0), "data");
  ASSERT_EQ(current->childCount(), 2);
  EXPECT_EQ(current->child(0)->text(0), "sub1");
  EXPECT_EQ(current->child(1)->text(0), "Sub2");
  QTreeWidgetItem* top = current;
  while (top->parent())
    top = top->parent();
  EXPECT_EQ(top->text(0), "/");
}

// Even an existing folder is treated as the file part of the path, so sub1 opens data.
TEST_F(ChooserTest, AGivenFolderOpensItsParent) {
  show("\"", data_ + "/sub1", 0);
  EXPECT_EQ(dlg_.Dir1->path(), data_);
  EXPECT_EQ(dlg_.tPath->text(), data_);
  EXPECT_EQ(dlg_.File1->count(), 0);
}

TEST_F(ChooserTest, PathsWithoutAnExistingFolderStartInTheCurrentFolder) {
  const QString cwd = root_ + "/cwd";
  // No path, a Windows path, a bare name and a path whose folder is missing: each falls back to
  // the current folder.
  for (const QString& path : {QString(), QStringLiteral("C:\\Program Files\\Sale0100.mdb"),
                              QStringLiteral("Sale0100.mdb"), root_ + "/no/such/x.mdb"}) {
    SCOPED_TRACE(path.toStdString());
    show("*.mdb", path, 1);
    EXPECT_EQ(dlg_.Dir1->path(), cwd);
    EXPECT_EQ(dlg_.File1->folder(), cwd);
    EXPECT_EQ(dlg_.tPath->text(), cwd);
    EXPECT_TRUE(dlg_.isVisible());
    dlg_.hide();
  }
}

TEST_F(ChooserTest, EachShowStartsAfresh) {
  show("*.mdb", data_ + "/a.mdb", 0);
  // Moves away from the starting folder, so the second show would reveal a remembered one.
  openFolder(data_ + "/sub1");
  dlg_.hide();
  show("*.mdb", "", 0);
  EXPECT_EQ(dlg_.Dir1->path(), root_ + "/cwd");
}

TEST_F(ChooserTest, MustSelectFileAcceptsOnlyWithAFileSelected) {
  show("*.mdb", data_ + "/a.mdb", 1);
  QTest::mouseClick(dlg_.Bok, Qt::LeftButton);
  EXPECT_TRUE(dlg_.isVisible());
  // Typing the path of an existing file is not enough; the file must be selected in the list.
  typePath(data_ + "/a.mdb");
  QTest::keyClick(dlg_.tPath, Qt::Key_Return);
  EXPECT_TRUE(dlg_.isVisible());
  // 0 means not decided yet; OK sets 1 and Cancel sets 2.
  EXPECT_EQ(dlg_.ReturnValue, 0);

  pickFile("B.MDB");
  EXPECT_EQ(dlg_.tPath->text(), data_ + "/B.MDB");
  // Once a file is selected, the text in the box is what gets returned, even for a file that does
  // not exist.
  typePath(data_ + "/edited.mdb");
  QTest::keyClick(dlg_.tPath, Qt::Key_Return);  // Enter presses the default button
  EXPECT_FALSE(dlg_.isVisible());
  EXPECT_EQ(dlg_.ReturnValue, 1);
  EXPECT_EQ(dlg_.ReturnPathFile, data_ + "/edited.mdb");
}

TEST_F(ChooserTest, DoubleClickOnAFileAcceptsIt) {
  show("*.mdb", data_ + "/a.mdb", 1);
  const QList<QListWidgetItem*> found = dlg_.File1->findItems("a.mdb", Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1);
  doubleClick(*dlg_.File1, dlg_.File1->visualItemRect(found.first()));
  EXPECT_FALSE(dlg_.isVisible());
  EXPECT_EQ(dlg_.ReturnValue, 1);
  EXPECT_EQ(dlg_.ReturnPathFile, data_ + "/a.mdb");
}

TEST_F(ChooserTest, FolderOnlyReturnsTheOpenedFolder) {
  // "x" does not exist but its folder does, so the chooser opens in data.
  show("\"", data_ + "/x", 0);
  EXPECT_EQ(dlg_.File1->count(), 0);
  openFolder(data_ + "/sub1");
  EXPECT_EQ(dlg_.Dir1->path(), data_ + "/sub1");
  EXPECT_EQ(dlg_.File1->folder(), data_ + "/sub1");
  EXPECT_EQ(dlg_.tPath->text(), data_ + "/sub1");
  QTest::mouseClick(dlg_.Bok, Qt::LeftButton);
  EXPECT_EQ(dlg_.ReturnValue, 1);
  EXPECT_EQ(dlg_.ReturnPathFile, data_ + "/sub1");
}

TEST_F(ChooserTest, ATypedPathIsReturnedUnchecked) {
  show("\"", "", 0);
  typePath("/no/such/place");
  QTest::mouseClick(dlg_.Bok, Qt::LeftButton);
  EXPECT_EQ(dlg_.ReturnValue, 1);
  EXPECT_EQ(dlg_.ReturnPathFile, "/no/such/place");
}

// Applies even when no file has to be selected.
TEST_F(ChooserTest, AnEmptyPathBoxIsNotAccepted) {
  show("\"", "", 0);
  dlg_.tPath->clear();
  QTest::mouseClick(dlg_.Bok, Qt::LeftButton);
  EXPECT_TRUE(dlg_.isVisible());
}

TEST_F(ChooserTest, ChangingFolderOrDriveClearsTheSelection) {
  show("*.mdb", data_ + "/a.mdb", 1);
  pickFile("a.mdb");
  openFolder(data_ + "/sub1");
  EXPECT_TRUE(dlg_.File1->fileName().isEmpty());
  EXPECT_EQ(dlg_.tPath->text(), data_ + "/sub1");

  openFolder(data_);
  pickFile("a.mdb");
  // Picking the drive "/" goes to its current folder, the process's one.
  const int index = dlg_.Drive1->findData(QStringLiteral("/"));
  ASSERT_EQ(index, 0);
  // Setting the index from code would not emit activated(), which stands for a choice by the user,
  // so the test emits it itself.
  emit dlg_.Drive1->activated(index);
  EXPECT_EQ(dlg_.Dir1->path(), root_ + "/cwd");
  EXPECT_EQ(dlg_.File1->folder(), root_ + "/cwd");
  EXPECT_EQ(dlg_.tPath->text(), root_ + "/cwd");
  EXPECT_TRUE(dlg_.File1->fileName().isEmpty());
  // MustSelectFile is 1, so the refused OK confirms that the selection is really gone.
  QTest::mouseClick(dlg_.Bok, Qt::LeftButton);
  EXPECT_TRUE(dlg_.isVisible());
}

TEST_F(ChooserTest, AFileInTheRootGetsNoDoubledSeparator) {
  // The file need not exist; its parent "/" does, so the chooser opens there.
  show("*", "/no-such-file", 0);
  EXPECT_EQ(dlg_.Dir1->path(), "/");
  EXPECT_EQ(dlg_.tPath->text(), "/");
  if (dlg_.File1->count() == 0)
    GTEST_SKIP() << "no visible file in / to pick";
  const QString name = dlg_.File1->item(0)->text();
  pickFile(name);
  EXPECT_EQ(dlg_.tPath->text(), "/" + name);
}

TEST_F(ChooserTest, AFolderInTheRootIsReturned) {
  show("\"", "/no-such-file", 0);
  QTest::mouseClick(dlg_.Bok, Qt::LeftButton);
  EXPECT_EQ(dlg_.ReturnPathFile, "/");
}

TEST_F(ChooserTest, CancelIsTheOnlyOtherWayOut) {
  show("*.mdb", data_ + "/a.mdb", 1);
  pickFile("a.mdb");
  // Accepts once so that ReturnPathFile holds a value; otherwise finding it empty after Cancel
  // would prove nothing.
  QTest::mouseClick(dlg_.Bok, Qt::LeftButton);
  ASSERT_EQ(dlg_.ReturnPathFile, data_ + "/a.mdb");

  show("*.mdb", data_ + "/a.mdb", 1);
  // Escape and close() must both leave the dialog open.
  QTest::keyClick(&dlg_, Qt::Key_Escape);
  EXPECT_TRUE(dlg_.isVisible());
  EXPECT_FALSE(dlg_.close());
  EXPECT_TRUE(dlg_.isVisible());
  QTest::mouseClick(dlg_.tCancel, Qt::LeftButton);
  EXPECT_FALSE(dlg_.isVisible());
  EXPECT_EQ(dlg_.ReturnValue, 2);
  EXPECT_TRUE(dlg_.ReturnPathFile.isEmpty());
}

TEST(FolderListTest, AMissingFolderLeavesTheListAsItWas) {
  QTemporaryDir tmp;
  FolderList list;
  ASSERT_TRUE(list.setPath(tmp.path()));
  // Created after the first setPath, so it counts only signals from the two failing calls.
  QSignalSpy changes(&list, &FolderList::changed);
  EXPECT_FALSE(list.setPath(tmp.path() + "/missing"));
  EXPECT_FALSE(list.setPath(QString()));
  EXPECT_EQ(list.path(), QFileInfo(tmp.path()).canonicalFilePath());
  EXPECT_EQ(changes.count(), 0);
}

TEST(VolumesTest, TheVolumeOfAPathIsTheLongestRootHoldingIt) {
  // A fixed list makes the results independent of the machine. "/homework" must not match "/home",
  // ".." is resolved before matching, and paths that are not absolute here give an empty volume.
  const QStringList volumes = {"/", "/home", "/media/usb"};
  struct Case {
    const char* path;
    const char* volume;
  };
  const Case cases[] = {
      {"/home/user/x.mdb", "/home"},
      {"/homework/x", "/"},
      {"/media/usb", "/media/usb"},
      {"/home/../media/usb/f", "/media/usb"},
      {"/", "/"},
      {"relative/x", ""},
      {"C:\\Data\\x.mdb", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(volumeOf(c.path, volumes).toStdString(), c.volume) << c.path;
  }
  const QStringList mounted = mountedVolumes();
  ASSERT_FALSE(mounted.isEmpty());
  EXPECT_EQ(mounted.first(), "/");
}

}  // namespace
}  // namespace mo::moui
