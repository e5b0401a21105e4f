// Creating banks through the new-bank dialog, and opening banks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "BankTestSupport.h"
#include "platform/RunState.h"
#include "bank/BankActions.h"
#include "bank/BankLayout.h"
#include "bank/NewBankDialog.h"
#include "platform/ProgramFolder.h"
#include "platform/files/NameLimit.h"
#include "platform/ini/IniFile.h"
#include "bank/SubjectConfig.h"
#include "support/LayoutChecks.h"
#include "support/TestFolders.h"

namespace quorlin::bank {
namespace {

using banktest::filesIn;
using banktest::shownTexts;
using ui::BoxAnswer;
namespace boxscript = ui::boxscript;

class NewBankTest : public ::testing::Test {
 protected:
  void SetUp() override {
    boxscript::start();
    releaseRunState();
    base = home.makeFolder(QStringLiteral("banks"));
  }
  // Fills the dialog and presses 确定.
  void create(NewBankDialog& d, const QString& subject, const QString& bank, const QString& path) {
    d.subjectNameEdit->setText(subject);
    d.bankNameEdit->setText(bank);
    d.bankPathEdit->setText(path);
    d.okButton->click();
  }
  // The configuration keeps each value under a key named like its section.
  QString appConfig(const QString& section) {
    return ini::readValue(programFile(kAppConfigName), section, section);
  }

  testsupport::ProgramFolderFixture home;
  QString base;
};

TEST_F(NewBankTest, MissingOrUnsafeNamesStopBeforeAnythingIsMade) {
  struct Case {
    const char* subject;
    const char* bank;
    const char* message;
  };
  // The subject is checked before the bank, so two empty names report the subject. Names with a
  // slash, . or .. are refused as unsafe.
  const Case cases[] = {
      {"", "", "科目名称不能少！"},         {"", "初中题库", "科目名称不能少！"},
      {"数学", "", "题库名称不能少！"},     {"数/学", "初中题库", "创建题库失败！"},
      {"..", "初中题库", "创建题库失败！"}, {"数学", ".", "创建题库失败！"},
      {"数学", "../外面", "创建题库失败！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.subject) + " / " + c.bank);
    boxscript::clearShown();
    NewBankDialog d;
    create(d, QString::fromUtf8(c.subject), QString::fromUtf8(c.bank), base);
    EXPECT_EQ(shownTexts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(d.result(), QDialog::Rejected);
    // Besides nothing in base, nothing may be made beside it, such as a 外面 folder reached through
    // ../外面.
    EXPECT_TRUE(filesIn(base).isEmpty());
    EXPECT_TRUE(filesIn(home.root()).contains(QStringLiteral("banks")));
    EXPECT_FALSE(QFileInfo::exists(home.root() + QStringLiteral("/外面")));
    EXPECT_TRUE(runState().currentSubjectPath.isEmpty());
  }
}

TEST_F(NewBankTest, CreatesTheSubjectWithItsTablesAndSettings) {
  NewBankDialog d;
  d.show();
  create(d, QStringLiteral("数学"), QStringLiteral("初中题库"), base);
  // The dialog appends a trailing slash to the path it used.
  EXPECT_EQ(d.bankPathEdit->text(), base + QStringLiteral("/"));
  EXPECT_EQ(shownTexts(), (QStringList{QStringLiteral("题库创建成功！"), QStringLiteral("题库目录创建成功！"),
                                       QStringLiteral("试卷夹创建成功！")}));
  for (const auto& box : boxscript::shown()) {
    EXPECT_EQ(box.icon, ui::BoxIcon::None);
    EXPECT_EQ(box.title, ui::kDefaultBoxCaption);
    EXPECT_EQ(box.buttons, ui::BoxButtons::Ok);
  }
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_FALSE(d.isVisible());

  const QString bankDir = base + QStringLiteral("/初中题库");
  const QString s = bankDir + QStringLiteral("/数学");
  EXPECT_EQ(runState().currentBankDir, bankDir);
  EXPECT_EQ(runState().currentSubjectPath, s);
  EXPECT_EQ(appConfig(kCurrentBankSection), bankDir);
  EXPECT_EQ(appConfig(kCurrentSubjectSection), s);
  // A subject is five entries beside each other: its document folder, the question table, the
  // settings file, and the catalogue and paper-folder tables.
  EXPECT_EQ(filesIn(bankDir), (QStringList{QStringLiteral("数学"), QStringLiteral("数学.edb"),
                                           QStringLiteral("数学.ini"), QStringLiteral("数学目录.edb"),
                                           QStringLiteral("数学试卷夹.edb")}));
  EXPECT_EQ(ini::readValue(s + QStringLiteral(".ini"), kNumberSection, kNumberKey), QStringLiteral("0"));
  EXPECT_TRUE(ini::readValue(s + QStringLiteral(".ini"), kTypeSection, kTypeCountKey).isEmpty());

  struct Expect {
    QString path;
    const std::vector<table::FieldDef>* fields;
  };
  const SubjectFiles f = filesFromSubjectPath(s);
  for (const Expect& e : {Expect{f.questionTable, &questionTableFields()},
                          Expect{f.catalogueTable, &catalogueTableFields()},
                          Expect{f.paperFolderTable, &paperFolderTableFields()}}) {
    SCOPED_TRACE(e.path.toStdString());
    auto& t = table::tables();
    ASSERT_TRUE(t.openTable(e.path));
    const auto got = t.fields();
    t.closeTable();
    // Field names and types must match the definitions in order. Widths are compared only for text
    // fields.
    ASSERT_EQ(got.size(), e.fields->size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].name, (*e.fields)[i].name);
      EXPECT_EQ(got[i].type, (*e.fields)[i].type);
      if (got[i].type == table::kText) EXPECT_EQ(got[i].width, (*e.fields)[i].width);
    }
  }
  // These two checks pin two definitions directly: field 4 is 题目 and field 11 is 100 wide.
  EXPECT_EQ(questionTableFields()[4].name, QStringLiteral("题目"));
  EXPECT_EQ(questionTableFields()[11].width, 100);
}

TEST_F(NewBankTest, AnExistingBankTakesAFurtherSubjectButNeverOverwritesOne) {
  const QString s = banktest::makeSubject(base, QStringLiteral("初中题库"), QStringLiteral("数学"));
  ASSERT_FALSE(s.isEmpty());
  banktest::addQuestion(s, {QStringLiteral("代数"), {}, {}, QStringLiteral("集合"), QStringLiteral("1.doc")});
  const QString bankDir = base + QStringLiteral("/初中题库");

  {  // No: nothing more happens.
    boxscript::clearShown();
    boxscript::answer(BoxAnswer::No);
    NewBankDialog d;
    // A path with a trailing slash still finds the existing bank. Answering No stops after the
    // question, before any subject is made.
    create(d, QStringLiteral("物理"), QStringLiteral("初中题库"), base + QStringLiteral("/"));
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("题库已经存在，是否继续？")});
    EXPECT_EQ(boxscript::shown()[0].buttons, ui::BoxButtons::YesNo);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(QFileInfo::exists(bankDir + QStringLiteral("/物理")));
  }
  {  // Yes with the name of the subject there: refused, the subject untouched.
    boxscript::clearShown();
    boxscript::answer(BoxAnswer::Yes);
    NewBankDialog d;
    // Yes with the name of a subject already there is refused. The one record of that subject
    // remains.
    create(d, QStringLiteral("数学"), QStringLiteral("初中题库"), base);
    EXPECT_EQ(shownTexts(), (QStringList{QStringLiteral("题库已经存在，是否继续？"), QStringLiteral("创建题库失败！")}));
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(banktest::rows(s + QStringLiteral(".edb")).size(), 1u);
  }
  {  // Yes with a new subject: a second subject in the same bank.
    boxscript::clearShown();
    boxscript::answer(BoxAnswer::Yes);
    NewBankDialog d;
    create(d, QStringLiteral("物理"), QStringLiteral("初中题库"), base);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(runState().currentSubjectPath, bankDir + QStringLiteral("/物理"));
    EXPECT_TRUE(QFileInfo::exists(bankDir + QStringLiteral("/物理试卷夹.edb")));
    EXPECT_TRUE(QFileInfo::exists(bankDir + QStringLiteral("/物理.ini")));
    EXPECT_EQ(banktest::rows(s + QStringLiteral(".edb")).size(), 1u);
  }
}

// A subject is made whole or not at all: whichever step fails, what it made
// is taken away (a bank folder made for it too), and nothing reports it made.
TEST_F(NewBankTest, AFailedStepTakesAwayWhatTheSubjectMade) {
  const QString bankDir = base + QStringLiteral("/题库");
  QDir().mkpath(bankDir);
  // Each pass puts a non-table file where one of the three tables goes. After the failure, the
  // bank folder must hold only that file, so the subject folder, the .ini and any table already
  // made were removed.
  for (const char* blocker : {"数学.edb", "数学目录.edb", "数学试卷夹.edb"}) {
    SCOPED_TRACE(blocker);
    boxscript::clearShown();
    const QString inTheWay = bankDir + QLatin1Char('/') + QString::fromUtf8(blocker);
    banktest::writeFile(inTheWay, "not a table");
    // The bank folder exists, so each attempt asks whether to continue. Yes is queued again on
    // every pass.
    boxscript::answer(BoxAnswer::Yes);
    NewBankDialog d;
    create(d, QStringLiteral("数学"), QStringLiteral("题库"), base);
    EXPECT_EQ(shownTexts(), (QStringList{QStringLiteral("题库已经存在，是否继续？"), QStringLiteral("题库创建失败！请重试！")}));
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_TRUE(runState().currentBankDir.isEmpty());
    EXPECT_EQ(filesIn(bankDir), QStringList{QString::fromUtf8(blocker)});
    QFile::remove(inTheWay);
  }
  {  // 配置文件.ini cannot be written: the new bank folder goes as well.
    boxscript::clearShown();
    const QString config = programFile(kAppConfigName);
    QFile::remove(config);
    // A folder at the configuration's path makes it unwritable. 新题库 did not exist, so no question
    // is asked and the folder made for it must go again.
    QDir().mkdir(config);
    NewBankDialog d;
    create(d, QStringLiteral("数学"), QStringLiteral("新题库"), base);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("题库创建失败！请重试！")});
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(filesIn(base), QStringList{QStringLiteral("题库")});
    QDir().rmdir(config);
  }
}

// A name is only as long as the file system lets every file it leads to be:
// the longest is the INI file's scratch name "<subject>.ini.~quorlin-<pid>",
// a pid taking up to ten digits. A subject just under that is made whole and
// works; one just over it, or a name no file could have, is refused and
// leaves nothing behind.
TEST_F(NewBankTest, ANameIsRefusedUnlessEveryFileItLeadsToFits) {
  const int limit = files::nameLimit(base);
  // The suffix is 24 bytes. With a limit of 255, longest is 231, which nameOf turns into 77
  // Chinese characters.
  const int longest = limit - static_cast<int>(QByteArray(".ini.~quorlin-2147483647").size());
  // A name of so many bytes, in Chinese characters (three bytes each) as far as they go.
  const auto nameOf = [](int bytes) {
    // Whole characters of three bytes each, then up to two ASCII letters. For example, 232 bytes
    // gives 77 characters plus one a.
    return QString(bytes / 3, QChar(0x6570)) + QString(bytes % 3, QLatin1Char('a'));
  };
  struct Case {
    QString subject, bank;
    bool made;
  };
  // Just fitting is made. One byte over, 300 bytes, and a bank name beyond the limit are all
  // refused.
  for (const Case& c : {Case{nameOf(longest), QStringLiteral("题库"), true},
                        Case{nameOf(longest + 1), QStringLiteral("题库2"), false},
                        Case{nameOf(300), QStringLiteral("题库3"), false},
                        Case{QStringLiteral("数学"), nameOf(limit + 1), false}}) {
    SCOPED_TRACE(QFile::encodeName(c.subject).size());
    boxscript::clearShown();
    releaseRunState();
    const QStringList before = filesIn(base);
    NewBankDialog d;
    create(d, c.subject, c.bank, base);
    const QString bankDir = base + QLatin1Char('/') + c.bank;
    const SubjectFiles f = filesFromSubjectPath(bankDir + QLatin1Char('/') + c.subject);
    // A refused name shows the one failure message and leaves base listed exactly as before.
    if (!c.made) {
      EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("创建题库失败！")});
      EXPECT_EQ(filesIn(base), before);
      continue;
    }
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Each of its files can be written, the tables' journals and the INI
    // file's scratch name included.
    EXPECT_TRUE(writeLastQuestionNumber(f.subjectConfig, 7));
    EXPECT_EQ(readLastQuestionNumber(f.subjectConfig), 7);
    for (const QString& t : {f.questionTable, f.catalogueTable, f.paperFolderTable}) {
      SCOPED_TRACE(t.toStdString());
      auto& tables = table::tables();
      ASSERT_TRUE(tables.openTable(t));
      EXPECT_TRUE(tables.appendBlankRecord());
      tables.closeTable();
      // After settle, reopening must find the one appended record, so the table's journal could be
      // written under this name.
      table::tables().settle();
      ASSERT_TRUE(tables.openTable(t));
      EXPECT_EQ(tables.recordCount(), 1);
      tables.closeTable();
    }
  }
}

TEST_F(NewBankTest, BrowseAndCancel) {
  NewBankDialog d;
  d.show();
  d.bankPathEdit->setText(QStringLiteral("/old"));
  boxscript::answerText(base);
  d.browseButton->click();
  EXPECT_EQ(d.bankPathEdit->text(), base);
  EXPECT_EQ(boxscript::shown().back().text, QStringLiteral("请选择题库文件夹"));
  // No answer is queued, so this browse is cancelled. A cancelled browse clears the field rather
  // than keeping the earlier path.
  d.browseButton->click();  // cancelled
  EXPECT_TRUE(d.bankPathEdit->text().isEmpty());

  d.subjectNameEdit->setText(QStringLiteral("数学"));
  d.bankNameEdit->setText(QStringLiteral("初中题库"));
  d.cancelButton->click();
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_FALSE(d.isVisible());
  EXPECT_TRUE(filesIn(base).isEmpty());
}

// Enter presses the button that has the focus; in a field, with no default
// button, it presses nothing.
TEST_F(NewBankTest, EnterPressesTheFocusedButtonOnly) {
  NewBankDialog d;
  d.show();
  QApplication::setActiveWindow(&d);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  d.subjectNameEdit->setFocus(Qt::TabFocusReason);
  // In a field, Enter shows no box, so no button acted as default.
  QTest::keyClick(d.subjectNameEdit, Qt::Key_Return);
  EXPECT_TRUE(shownTexts().isEmpty());

  d.okButton->setFocus(Qt::TabFocusReason);
  QTest::keyClick(d.okButton, Qt::Key_Return);
  // 确定 checked the empty names and showed a message, and the dialog stays open.
  EXPECT_FALSE(shownTexts().isEmpty());  // 确定 checked the empty names
  EXPECT_TRUE(d.isVisible());

  d.cancelButton->setFocus(Qt::TabFocusReason);
  // Keypad Enter on the focused 取消 closes the dialog as rejected.
  QTest::keyClick(d.cancelButton, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST_F(NewBankTest, NoControlIsCutOrCoveredAndNoBandIsLeft) {
  NewBankDialog d;
  d.show();
  EXPECT_EQ(testsupport::layoutFaults(d).join(", ").toStdString(), "");
  const int rightMargin = d.width() - (d.browseButton->geometry().right() + 1);
  // The empty band under the controls must equal the margin right of the browse button. 确定 is
  // pinned to a fixed position.
  EXPECT_EQ(testsupport::bandBelow(d), rightMargin);
  EXPECT_EQ(d.okButton->geometry().topLeft(), QPoint(182, 185));
}

TEST_F(NewBankTest, OpenBankKeepsOrRestoresTheBankWhenABrowseIsCancelled) {
  runState().currentBankDir = QStringLiteral("/旧/题库");
  runState().currentSubjectPath = QStringLiteral("/旧/题库/数学");
  ini::writeValue(programFile(kAppConfigName), kCurrentBankSection, kCurrentBankSection, runState().currentBankDir);
  ini::writeValue(programFile(kAppConfigName), kCurrentSubjectSection, kCurrentSubjectSection,
                  runState().currentSubjectPath);

  struct Case {
    QStringList answers;
    bool changed;
    QString bank, subject;
  };
  // No answer cancels the first browse. One answer cancels the second browse, and the old bank and
  // subject come back both in memory and in the configuration. Two answers switch to the new pair.
  const Case cases[] = {
      {{}, false, QStringLiteral("/旧/题库"), QStringLiteral("/旧/题库/数学")},
      {{QStringLiteral("/新/题库")}, false, QStringLiteral("/旧/题库"), QStringLiteral("/旧/题库/数学")},
      {{QStringLiteral("/新/题库"), QStringLiteral("/别处/物理")}, true, QStringLiteral("/新/题库"),
       QStringLiteral("/别处/物理")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers.join(QLatin1Char(',')).toStdString());
    boxscript::clearShown();
    for (const QString& a : c.answers) boxscript::answerText(a);
    EXPECT_EQ(runOpenBank(nullptr), c.changed);
    EXPECT_EQ(runState().currentBankDir, c.bank);
    EXPECT_EQ(runState().currentSubjectPath, c.subject);
    EXPECT_EQ(appConfig(kCurrentBankSection), c.bank);
    EXPECT_EQ(appConfig(kCurrentSubjectSection), c.subject);
    ASSERT_GE(boxscript::shown().size(), 1u);
    EXPECT_EQ(boxscript::shown()[0].text, QStringLiteral("请选择题库所在目录..."));
    // The subject prompt appears only after a bank folder was chosen.
    if (boxscript::shown().size() > 1)
      EXPECT_EQ(boxscript::shown()[1].text, QStringLiteral("请选择题库科目所在目录..."));
  }
}

}  // namespace
}  // namespace quorlin::bank
