// Names with control characters, as a teacher pastes them (a line break from
// a spreadsheet cell), across every name check of the program.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QListWidget>
#include <QTreeWidget>

#include "BankTestSupport.h"
#include "app/UserAccounts.h"
#include "bank/BankSettingsWindow.h"
#include "bank/CatalogueStore.h"
#include "bank/SubjectConfig.h"
#include "bank/TreeWidgetBinding.h"
#include "bank/CatalogueRules.h"
#include "bank/CreateBank.h"
#include "bank/NumberedTree.h"
#include "bank/OpenBank.h"
#include "platform/ProgramFolder.h"
#include "platform/RunState.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Boxes.h"
#include "support/TestFolders.h"
#include "workbench/PaperRules.h"

namespace quorlin {
namespace {

// Each name carries a control character: line breaks (the first would add an INI section and key
// if written as is), a tab, NUL, 0x1F or DEL. The static list is built once and returned by
// reference.
const QStringList& badNames() {
  static const QStringList names = {
      QStringLiteral("数学\r\n[难度]\r\n难度数=1000000000000"),
      QStringLiteral("a\nb"),
      QStringLiteral("a\rb"),
      QStringLiteral("a\tb"),
      QStringLiteral("a") + QChar(0) + QStringLiteral("b"),
      QStringLiteral("a\x1F" "b"),
      QStringLiteral("a\x7F"),
  };
  return names;
}

// Spaces inside a name and parentheses are not control characters, so every check must take this
// name unchanged.
const QString kGoodName = QStringLiteral("数学 (高一)");

// Each check has its own form of refusal: false, an empty answer, InvalidName, or
// PaperNameCheck::Empty.
TEST(NameRules, EveryNameCheckRefusesControlCharacters) {
  bank::NumberedTree papers(QStringLiteral("全部试卷"));
  for (const QString& bad : badNames()) {
    SCOPED_TRACE(bad.toStdString());
    EXPECT_FALSE(bank::isPlainFolderName(bad));
    EXPECT_TRUE(bank::nameAnswer(bad).isEmpty());
    EXPECT_EQ(app::users::checkNameAndPassword(bad, QStringLiteral("pw")), app::users::Change::InvalidName);
    // checkPaperName takes the name by non-const reference and may rewrite it (the trimming test
    // reads it back), so a copy is passed.
    QString paper = bad;
    EXPECT_EQ(workbench::checkPaperName(papers, paper), workbench::PaperNameCheck::Empty);
  }
  EXPECT_TRUE(bank::isPlainFolderName(kGoodName));
  EXPECT_EQ(bank::nameAnswer(kGoodName), kGoodName);
  EXPECT_EQ(app::users::checkNameAndPassword(kGoodName, QStringLiteral("pw")), app::users::Change::Done);
  QString paper = kGoodName;
  EXPECT_EQ(workbench::checkPaperName(papers, paper), workbench::PaperNameCheck::Accepted);
}

// The white space around a typed name (an input method leaves "　" behind)
// is not part of it: a name of spaces only is an empty one, and every other
// name is taken, and stored, without it.
TEST(NameRules, EveryNameIsTakenWithoutTheWhiteSpaceAroundIt) {
  testsupport::ProgramFolderFixture home;
  bank::NumberedTree papers(QStringLiteral("全部试卷"));
  const QString base = home.makeFolder(QStringLiteral("banks"));
  auto& users = table::tables();
  ASSERT_TRUE(users.openTable(programFile(kUserTableName)));
  // The blanks are an ASCII space, the ideographic space U+3000, and a mix of both with a tab.
  // Each must count as empty.
  for (const QString& blank : {QStringLiteral(" "), QStringLiteral("　"), QStringLiteral(" 　\t ")}) {
    SCOPED_TRACE(blank.toStdString());
    EXPECT_TRUE(bank::nameAnswer(blank).isEmpty());
    QString paper = blank;
    EXPECT_EQ(workbench::checkPaperName(papers, paper), workbench::PaperNameCheck::Empty);
    EXPECT_EQ(app::users::addUser(users, blank, QStringLiteral("pw")), app::users::Change::InvalidName);
    QStringList shown;
    // The first callback records each message shown. The second answers yes to every question, so
    // any stop comes from the name check alone.
    bank::BankPrompts prompts{[&](const QString& text) { shown << text; }, [](const QString&) { return true; }};
    QString folder = base;
    EXPECT_EQ(bank::createBank(blank, QStringLiteral("题库"), folder, prompts), bank::CreateBankResult::Stopped);
    EXPECT_EQ(bank::createBank(QStringLiteral("数学"), blank, folder, prompts), bank::CreateBankResult::Stopped);
    // Both createBank calls stop before making anything, each with the message for its own missing
    // name, in call order.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("科目名称不能少！"), QStringLiteral("题库名称不能少！")}));
  }
  for (const QString& padded : {QStringLiteral("数学 "), QStringLiteral("数学　"), QStringLiteral("　 数学\t")}) {
    SCOPED_TRACE(padded.toStdString());
    EXPECT_EQ(bank::nameAnswer(padded), QStringLiteral("数学"));
    QString paper = padded;
    EXPECT_EQ(workbench::checkPaperName(papers, paper), workbench::PaperNameCheck::Accepted);
    EXPECT_EQ(paper, QStringLiteral("数学"));
  }
  // Spaces of both kinds around the user name are dropped before it is stored, so the list holds
  // the bare name.
  ASSERT_EQ(app::users::addUser(users, QStringLiteral(" 张三　"), QStringLiteral("pw")), app::users::Change::Done);
  EXPECT_TRUE(app::users::userNames(users).contains(QStringLiteral("张三")));
  users.closeTable();
}

// A subject typed with a trailing space is found again at the next start:
// 配置文件.ini names it as it was made, and its three tables open.
TEST(NameRules, ASubjectWithATrailingSpaceOpensAfterARestart) {
  // Each variant gets a fresh program folder, so the two runs share no configuration.
  for (const QString& subject : {QStringLiteral("数学 "), QStringLiteral("数学　")}) {
    SCOPED_TRACE(subject.toStdString());
    testsupport::ProgramFolderFixture home;
    releaseRunState();
    const QString base = home.makeFolder(QStringLiteral("banks"));
    bank::BankPrompts quiet{[](const QString&) {}, [](const QString&) { return true; }};
    QString folder = base;
    // The bank name has a trailing ideographic space too. Both names come back trimmed in the
    // stored paths below.
    ASSERT_EQ(bank::createBank(subject, QStringLiteral("题库　"), folder, quiet), bank::CreateBankResult::Created);

    releaseRunState();  // the restart: everything comes from 配置文件.ini again
    const QString config = programFile(kAppConfigName);
    const QString subjectPath =
        ini::readValue(config, QStringLiteral("当前题库科目"), QStringLiteral("当前题库科目"));
    EXPECT_EQ(subjectPath, base + QStringLiteral("/题库/数学"));
    EXPECT_EQ(ini::readValue(config, QStringLiteral("当前题库目录"), QStringLiteral("当前题库目录")),
              base + QStringLiteral("/题库"));
    // All three tables must open from the stored subject path, so the files were made under the
    // trimmed names.
    const bank::SubjectFiles files = bank::filesFromSubjectPath(subjectPath);
    for (const QString& t : {files.questionTable, files.catalogueTable, files.paperFolderTable}) {
      EXPECT_TRUE(table::tables().openTable(t)) << t.toStdString();
      table::tables().closeTable();
    }
    EXPECT_TRUE(QFileInfo(files.questionFolder).isDir());
  }
}

// The settings window takes such an answer as an empty one: no item, no type.
TEST(NameRules, BankSettingsTakeThemAsAnEmptyAnswer) {
  testsupport::ProgramFolderFixture home;
  ui::boxscript::start();
  releaseRunState();
  const QString subject = banktest::makeSubject(home.makeFolder(QStringLiteral("banks")), QStringLiteral("题库"),
                                                QStringLiteral("数学"));
  ASSERT_FALSE(subject.isEmpty());
  const bank::SubjectFiles files = bank::filesFromSubjectPath(subject);
  bank::NumberedTree tree = bank::makeCatalogueTree();
  tree.add(0, QStringLiteral("数学"), 1, 2);
  ASSERT_TRUE(bank::saveCatalogue(tree, files.catalogueTable));
  // A new window for each name keeps one name's effects from reaching the next. The tree holds the
  // root and 数学, so the count of 2 means nothing was added.
  for (const QString& bad : badNames()) {
    SCOPED_TRACE(bad.toStdString());
    bank::BankSettingsWindow w;
    w.catalogueTree->setCurrentItem(w.catalogue().itemAt(1));
    ui::boxscript::answerText(bad);
    w.addCatalogueItem();
    EXPECT_EQ(w.catalogue().model().count(), 2);
    ui::boxscript::answerText(bad);
    w.renameCatalogueItem();
    EXPECT_EQ(w.catalogue().model().text(1), QStringLiteral("数学"));
    ui::boxscript::answerText(bad);
    // The type list is checked both in the window and in the subject's .ini file, so a refused
    // name is neither shown nor saved.
    w.addQuestionType();
    EXPECT_EQ(w.typeList->count(), 0);
    EXPECT_TRUE(bank::readQuestionTypes(files.subjectConfig).isEmpty());
  }
}

TEST(NameRules, NewBankRefusesThemAsAnInvalidName) {
  testsupport::ProgramFolderFixture home;
  const QString config = programFile(kAppConfigName);
  const QString base = home.makeFolder(QStringLiteral("banks"));
  for (const QString& bad : badNames()) {
    SCOPED_TRACE(bad.toStdString());
    struct Try {
      QString subject, bank, folder;
    };
    // The bad name is tried in turn as subject, as bank, and as part of the folder. Each try must
    // stop with the same failure message.
    for (const Try& t : {Try{bad, QStringLiteral("题库"), base}, Try{QStringLiteral("数学"), bad, base},
                         Try{QStringLiteral("数学"), QStringLiteral("题库"), base + QLatin1Char('/') + bad}}) {
      QStringList shown;
      bank::BankPrompts prompts{[&](const QString& text) { shown << text; }, [](const QString&) { return true; }};
      QString folder = t.folder;
      EXPECT_EQ(bank::createBank(t.subject, t.bank, folder, prompts), bank::CreateBankResult::Stopped);
      EXPECT_EQ(shown, QStringList{QStringLiteral("创建题库失败！")});
    }
    // Hidden entries are listed too, so a scratch or dot file left behind would fail the check. No
    // current bank may be written to the configuration either.
    EXPECT_TRUE(QDir(base).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    EXPECT_TRUE(ini::readValue(config, QStringLiteral("当前题库目录"), QStringLiteral("当前题库目录")).isEmpty());
  }
}

TEST(NameRules, OpenBankTakesABrowsedPathWithALineBreakAsCancelled) {
  testsupport::ProgramFolderFixture home;
  const QString config = programFile(kAppConfigName);
  const QString bankDir = home.makeFolder(QStringLiteral("题库"));
  ASSERT_TRUE(ini::writeValue(config, QStringLiteral("当前题库目录"), QStringLiteral("当前题库目录"), bankDir));
  runState().currentBankDir = bankDir;
  // The configuration bytes before any attempt. Each refused open must leave them identical.
  const QByteArray before = [&] {
    QFile f(config);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  for (const QString& bad : badNames()) {
    SCOPED_TRACE(bad.toStdString());
    // The bad path first, then as the subject after a good bank.
    EXPECT_FALSE(bank::openBank([&](const QString&) { return bankDir + bad; }));
    int call = 0;
    EXPECT_FALSE(bank::openBank([&](const QString&) { return call++ == 0 ? bankDir : bankDir + bad; }));
    // Both refusals leave the current bank in memory unchanged.
    EXPECT_EQ(runState().currentBankDir, bankDir);
    QFile f(config);
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), before);
  }
}

// Names with characters GBK cannot hold are names like any other: the bank
// made under one is found again from 配置文件.ini at the next start.
TEST(NameRules, AnEmojiBankIsFoundAgainAfterARestart) {
  testsupport::ProgramFolderFixture home;
  const QString base = home.makeFolder(QStringLiteral("banks"));
  // Both names are built from UTF-8 bytes, so the test does not rest on the source encoding. The
  // comments show the resulting text.
  const QString bankName = QString::fromUtf8("\xF0\x9F\x93\x9A\xE9\xAB\x98\xE4\xB8\x80");  // 📚高一
  const QString subject = QString::fromUtf8("\xE6\x95\xB0\xE5\xAD\xA6\xE2\x88\x92\xC2\xB2");  // 数学−²
  bank::BankPrompts quiet{[](const QString&) {}, [](const QString&) { return true; }};
  QString folder = base;
  ASSERT_EQ(bank::createBank(subject, bankName, folder, quiet), bank::CreateBankResult::Created);
  const QString bankDir = base + QLatin1Char('/') + bankName;
  const QString subjectPath = bankDir + QLatin1Char('/') + subject;

  // What the start reads back.
  const QString config = programFile(kAppConfigName);
  EXPECT_EQ(ini::readValue(config, QStringLiteral("当前题库目录"), QStringLiteral("当前题库目录")), bankDir);
  EXPECT_EQ(ini::readValue(config, QStringLiteral("当前题库科目"), QStringLiteral("当前题库科目")), subjectPath);
  EXPECT_TRUE(QFile::exists(subjectPath + QStringLiteral(".edb")));
  // A new subject starts with its question number at 0.
  EXPECT_EQ(ini::readValue(subjectPath + QStringLiteral(".ini"), QStringLiteral("题号"), QStringLiteral("题号")),
            QStringLiteral("0"));
}

}  // namespace
}  // namespace quorlin
