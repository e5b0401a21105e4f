#include "bank/OpenBank.h"

#include "platform/RunState.h"
#include "bank/SubjectConfig.h"
#include "platform/text/ControlCharacters.h"

namespace quorlin::bank {

namespace {
// A folder whose path holds a line break cannot be kept in 配置文件.ini: such
// a choice counts as a cancelled browse.
QString browseUsable(const FolderBrowse& browse, const QString& prompt) {
  const QString chosen = browse(prompt);
  return text::holdsControlCharacter(chosen) ? QString() : chosen;
}
}  // namespace

bool openBank(const FolderBrowse& browse) {
  const QString previousBank = runState().currentBankDir;
  const QString bank = browseUsable(browse, QStringLiteral("请选择题库所在目录..."));
  if (bank.isEmpty()) return false;
  runState().currentBankDir = bank;
  writeCurrentBankDir(bank);

  const QString subject = browseUsable(browse, QStringLiteral("请选择题库科目所在目录..."));
  if (subject.isEmpty()) {
    runState().currentBankDir = previousBank;
    writeCurrentBankDir(previousBank);
    return false;
  }
  runState().currentSubjectPath = subject;
  writeCurrentSubjectPath(subject);
  return true;
}

}  // namespace quorlin::bank
