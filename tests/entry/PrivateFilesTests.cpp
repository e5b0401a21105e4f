// On a shared computer the questions of an exam are their owner's alone:
// what a new bank and a filed question put on disk, Writer's scratch files
// included, is 0600 (files) and 0700 (folders); the teacher's own folders
// keep their modes.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "SourceDocument.h"
#include "bank/BankLayout.h"
#include "bank/CreateBank.h"
#include "bank/QuestionFiling.h"
#include "platform/ProgramFolder.h"
#include "platform/RunState.h"
#include "platform/files/PrivateFiles.h"
#include "platform/office/WordApp.h"
#include "platform/office/WordDocs.h"
#include "platform/table/TableEngine.h"

namespace quorlin {
namespace {

int modeOf(const QString& path) {
  struct stat info {};
  if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return -1;
  return static_cast<int>(info.st_mode & 07777);
}

// The folder and everything in it that does not have the owner-only mode,
// one line each.
std::string notPrivate(const QString& folder) {
  QStringList out;
  if (modeOf(folder) != 0700) out << folder;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const int expected = QFileInfo(path).isDir() ? 0700 : 0600;
    if (modeOf(path) != expected) out << path + QStringLiteral(" ") + QString::number(modeOf(path), 8);
  }
  return out.join(QLatin1Char('\n')).toStdString();
}

class EnvironmentValue {
 public:
  EnvironmentValue(const char* name, const QByteArray& value)
      : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
    if (value.isNull()) qunsetenv(name);
    else qputenv(name, value);
  }
  ~EnvironmentValue() {
    if (had_) qputenv(name_, old_);
    else qunsetenv(name_);
  }

 private:
  const char* name_;
  bool had_;
  QByteArray old_;
};

TEST(PrivateFiles, ANewBankAndAFiledQuestionAreTheOwnersAlone) {
  const mode_t before = files::makeNewFilesPrivate();  // as the start routine does first
  {
    // The teacher's own folders, readable by all as the teacher keeps them.
    QTemporaryDir area;
    ASSERT_TRUE(area.isValid());
    const QString data = area.filePath(QStringLiteral("data"));
    const QString banks = area.filePath(QStringLiteral("题库"));
    const QString sources = area.filePath(QStringLiteral("来源"));
    for (const QString& teachers : {data, banks, sources}) {
      ASSERT_TRUE(QDir().mkdir(teachers));
      ::chmod(QFile::encodeName(teachers).constData(), 0755);
    }

    // The program folder as the program makes it on a first start.
    EnvironmentValue home("QUORLIN_HOME", QByteArray());
    EnvironmentValue xdg("XDG_DATA_HOME", data.toUtf8());
    resetProgramFolder();
    const QString program = findProgramFolder(QStringLiteral(QUORLIN_SHIPPED_DIR));
    ASSERT_EQ(programFolder(), program);
    releaseRunState();

    bank::BankPrompts quiet{[](const QString&) {}, [](const QString&) { return true; }};
    QString folder = banks;
    ASSERT_EQ(bank::createBank(QStringLiteral("数学"), QStringLiteral("初中"), folder, quiet),
              bank::CreateBankResult::Created);

    // A question cut out of a worksheet by Writer's "保存" and filed.
    const QString worksheet = sources + QStringLiteral("/练习.fodt");
    ASSERT_TRUE(testsupport::writeSourceDocument(worksheet));
    office::WordApp app;
    office::WordDocs docs;
    ASSERT_TRUE(office::wordStart(app));
    ASSERT_TRUE(office::wordBindDocuments(docs, app, false));
    ASSERT_TRUE(office::wordOpenDocument(docs, worksheet));
    ASSERT_TRUE(office::wordRunMacro(docs, QStringLiteral("下一题")));
    ASSERT_TRUE(office::wordRunMacro(docs, QStringLiteral("保存")));
    bank::QuestionAttributes attributes;
    attributes.type = QStringLiteral("选择题");
    const bank::FilingResult filed =
        bank::fileQuestion(bank::currentSubjectFiles(), attributes, {QStringLiteral("集合")}, {});
    EXPECT_EQ(filed.added, 1);
    office::wordCloseDocuments(docs);
    office::wordReleaseDocuments(docs);
    office::wordQuitApplication(app);
    office::wordReleaseApp(app);
    table::tables().closeAllTables();
    table::tables().settle();

    ASSERT_TRUE(QFileInfo::exists(programFile(kScratchDocName)));
    ASSERT_TRUE(QFileInfo::exists(programFile(kScratchTextName)));
    ASSERT_TRUE(QFileInfo::exists(bank::currentSubjectFiles().questionFolder + QStringLiteral("/1.doc")));
    EXPECT_EQ(notPrivate(program), "");
    EXPECT_EQ(notPrivate(runState().currentBankDir), "");
    for (const QString& teachers : {data, banks, sources}) EXPECT_EQ(modeOf(teachers), 0755) << teachers.toStdString();
    releaseRunState();
    resetProgramFolder();
  }
  ::umask(before);
}

}  // namespace
}  // namespace quorlin
