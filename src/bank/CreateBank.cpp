#include "bank/CreateBank.h"

#include "platform/RunState.h"
#include "bank/BankLayout.h"
#include "bank/SubjectConfig.h"
#include "platform/files/Files.h"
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

CreateBankResult createBank(const QString& subjectName, const QString& bankName, QString& folder,
                            const BankPrompts& prompts) {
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

  const QString bankDir = folder + bankName;
  if (files::exists(bankDir)) {
    if (!prompts.askYesNo(QStringLiteral("题库已经存在，是否继续？"))) return CreateBankResult::Stopped;
  } else if (!files::createFolder(bankDir)) {
    prompts.inform(kFailed);
    return CreateBankResult::Stopped;
  }

  const QString subjectPath = bankDir + QLatin1Char('/') + subjectName;
  if (files::exists(subjectPath) || !files::createFolder(subjectPath)) {
    prompts.inform(kFailed);
    return CreateBankResult::Stopped;
  }

  const SubjectFiles f = filesFromSubjectPath(subjectPath);
  if (!table::TableEngine::createTable(f.questionTable, questionTableFields())) {
    prompts.inform(QStringLiteral("题库创建失败！请重试！"));
    return CreateBankResult::Stopped;
  }

  prompts.inform(QStringLiteral("题库创建成功！"));
  runState().currentBankDir = bankDir;
  runState().currentSubjectPath = subjectPath;
  writeCurrentBankDir(bankDir);
  writeCurrentSubjectPath(subjectPath);
  writeLastQuestionNumber(f.subjectConfig, 0);

  if (table::TableEngine::createTable(f.catalogueTable, catalogueTableFields())) {
    prompts.inform(QStringLiteral("题库目录创建成功！"));
    if (table::TableEngine::createTable(f.paperFolderTable, paperFolderTableFields()))
      prompts.inform(QStringLiteral("试卷夹创建成功！"));
  }
  return CreateBankResult::Created;
}

}  // namespace quorlin::bank
