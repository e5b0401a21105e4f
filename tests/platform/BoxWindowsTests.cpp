// The windows behind the boxes, as a teacher sees them: message boxes wide
// enough for their whole title, file dialogs in the bank's folder with
// Chinese dates whatever the system's locale (this test runs under LANG=C).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>
#include <QMessageBox>
#include <QAbstractProxyModel>
#include <QTemporaryDir>
#include <QTest>

#include "app/QtTranslations.h"
#include "platform/RunState.h"
#include "platform/ui/BoxWindows.h"
#include "platform/ui/TitleWidth.h"

namespace quorlin::ui {
namespace {

TEST(BoxWindows, AMessageBoxIsAsWideAsItsWholeTitle) {
  // The default caption and the longest title a box of the program has.
  for (const QString& title : {QString(), QStringLiteral("真的要清空设置吗？")}) {
    auto box = makeMessageBox(QStringLiteral("好"), title, BoxIcon::Question, BoxButtons::YesNo, nullptr);
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
    const QString shown = box->windowTitle();
    EXPECT_EQ(shown, title.isEmpty() ? kDefaultBoxCaption : title);
    EXPECT_GE(box->width(), widthForTitle(shown)) << shown.toStdString();
    box->close();
  }
}

TEST(BoxWindows, AFileDialogOpensInTheBankFolderAndWritesDatesTheChineseWay) {
  ASSERT_EQ(QLocale::system().language(), QLocale::C) << "run under LANG=C";
  const QLocale before;
  app::useChineseLocale();
  QTemporaryDir bank;
  ASSERT_TRUE(bank.isValid());
  QFile paper(bank.filePath(QStringLiteral("数学目录.edb")));
  ASSERT_TRUE(paper.open(QIODevice::WriteOnly));
  const QDateTime modified(QDate(2023, 12, 15), QTime(14, 30));
  ASSERT_TRUE(paper.setFileTime(modified, QFileDevice::FileModificationTime));
  paper.close();
  ASSERT_TRUE(QDir(bank.path()).mkdir(QStringLiteral("数学")));
  runState().currentBankDir = bank.path();

  auto dialog = makeFileDialog(FileDialogKind::Open, QStringLiteral("题库目录文件 (*.edb)"), QString(), nullptr);
  EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(bank.path()).canonicalPath());
  dialog->show();
  // What the dialog's list shows in the date column of the file; the folder
  // is read in the background.
  QAbstractProxyModel* shownModel = dialog->proxyModel();
  ASSERT_NE(shownModel, nullptr);
  auto* files = qobject_cast<QFileSystemModel*>(shownModel->sourceModel());
  ASSERT_NE(files, nullptr);
  QString date;
  QString folderKind;
  for (int wait = 0; wait < 250 && (date.isEmpty() || folderKind.isEmpty()); ++wait) {
    QTest::qWait(20);
    const QModelIndex file = files->index(paper.fileName(), 3);
    if (file.isValid()) date = shownModel->mapFromSource(file).data().toString();
    const QModelIndex folder = files->index(bank.filePath(QStringLiteral("数学")), 2);
    if (folder.isValid()) folderKind = shownModel->mapFromSource(folder).data().toString();
  }
  EXPECT_EQ(folderKind, QStringLiteral("文件夹"));
  EXPECT_EQ(date, QLocale(QLocale::Chinese, QLocale::China).toString(modified, QLocale::ShortFormat));
  EXPECT_FALSE(date.contains(QStringLiteral("Dec")));
  dialog->close();
  runState().currentBankDir.clear();
  QLocale::setDefault(before);
}

}  // namespace
}  // namespace quorlin::ui
