#include "bank/CreateBank.h"

#include <QDir>
#include <QStringList>

#include "platform/RunState.h"
#include "bank/BankLayout.h"
#include "bank/SubjectConfig.h"
#include "platform/files/Files.h"
#include "platform/files/NameLimit.h"
#include "platform/table/TableEngine.h"
#include "platform/text/ControlCharacters.h"

namespace quorlin::bank {

namespace {
const QString kFailed = QStringLiteral("创建题库失败！");
}

bool isPlainFolderName(const QString& name) {
  return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QStringLiteral(".") &&
         name != QStringLiteral("..") && !text::holdsControlCharacter(name);
}

namespace {

// What a new subject made so far, taken away again when a later step fails:
// a subject is there whole or not at all, and a bank folder made for it goes
// with it.
class Making {
 public:
  ~Making() {
    if (done_) return;
    for (const QString& table : tables_)
      for (const char* side : {"", "-wal", "-shm", "-journal"}) files::deleteFile(table + QLatin1String(side));
    for (const QString& file : files_) files::deleteFile(file);
    for (auto it = folders_.crbegin(); it != folders_.crend(); ++it)
      QDir().rmdir(*it);  // only when empty: nothing of anyone else's goes
  }
  bool folder(const QString& path) {
    if (!files::createFolder(path)) return false;
    folders_ << path;
    return true;
  }
  bool table(const QString& path, const std::vector<table::FieldDef>& fields) {
    if (!table::TableEngine::createTable(path, fields)) return false;
    tables_ << path;
    return true;
  }
  // A file written whether or not it was there: removed only if it was not.
  void writing(const QString& path) {
    if (!files::isTaken(path)) files_ << path;
  }
  void keep() { done_ = true; }

 private:
  QStringList folders_, tables_, files_;
  bool done_ = false;
};

}  // namespace

CreateBankResult createBank(const QString& typedSubject, const QString& typedBank, QString& folder,
                            const BankPrompts& prompts) {
  const QString subjectName = text::typedName(typedSubject);
  const QString bankName = text::typedName(typedBank);
  if (subjectName.isEmpty()) {
    prompts.inform(QStringLiteral("科目名称不能少！"));
    return CreateBankResult::Stopped;
  }
  if (bankName.isEmpty()) {
    prompts.inform(QStringLiteral("题库名称不能少！"));
    return CreateBankResult::Stopped;
  }
  // Each name becomes one folder: a name with a path in it would put the bank
  // or the subject somewhere else. The paths go into 配置文件.ini as lines.
  if (!isPlainFolderName(subjectName) || !isPlainFolderName(bankName) ||
      text::holdsControlCharacter(folder)) {
    prompts.inform(kFailed);
    return CreateBankResult::Stopped;
  }
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');

  // Every file the names lead to must fit the file system, or a table, its
  // journal or a scratch file could not be made later on.
  const QString bankDir = folder + bankName;
  bool namesFit = files::nameFits(folder, bankName);
  for (const QString& name : subjectFileNames(subjectName)) namesFit = namesFit && files::nameFits(bankDir, name);
  if (!namesFit) {
    prompts.inform(kFailed);
    return CreateBankResult::Stopped;
  }

  Making making;
  if (files::exists(bankDir)) {
    if (!prompts.askYesNo(QStringLiteral("题库已经存在，是否继续？"))) return CreateBankResult::Stopped;
  } else if (!making.folder(bankDir)) {
    prompts.inform(kFailed);
    return CreateBankResult::Stopped;
  }

  const QString subjectPath = bankDir + QLatin1Char('/') + subjectName;
  if (files::isTaken(subjectPath) || !making.folder(subjectPath)) {
    prompts.inform(kFailed);
    return CreateBankResult::Stopped;
  }

  const SubjectFiles f = filesFromSubjectPath(subjectPath);
  making.writing(f.subjectConfig);
  bool made = making.table(f.questionTable, questionTableFields()) &&
              writeLastQuestionNumber(f.subjectConfig, 0) &&
              making.table(f.catalogueTable, catalogueTableFields()) &&
              making.table(f.paperFolderTable, paperFolderTableFields());
  // 配置文件.ini names the bank and subject of the run until this one is whole.
  if (made && !(writeCurrentBankDir(bankDir) && writeCurrentSubjectPath(subjectPath))) {
    writeCurrentBankDir(runState().currentBankDir);
    writeCurrentSubjectPath(runState().currentSubjectPath);
    made = false;
  }
  if (!made) {
    prompts.inform(QStringLiteral("题库创建失败！请重试！"));
    return CreateBankResult::Stopped;
  }
  making.keep();
  runState().currentBankDir = bankDir;
  runState().currentSubjectPath = subjectPath;
  prompts.inform(QStringLiteral("题库创建成功！"));
  prompts.inform(QStringLiteral("题库目录创建成功！"));
  prompts.inform(QStringLiteral("试卷夹创建成功！"));
  return CreateBankResult::Created;
}

}  // namespace quorlin::bank
