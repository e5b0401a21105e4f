#include "bank/OpenBank.h"

#include "platform/RunState.h"
#include "bank/SubjectConfig.h"

namespace quorlin::bank {

bool openBank(const FolderBrowse& browse) {
  const QString previousBank = runState().currentBankDir;
  const QString bank = browse(QStringLiteral("请选择题库所在目录..."));
  if (bank.isEmpty()) return false;
  runState().currentBankDir = bank;
  writeCurrentBankDir(bank);

  const QString subject = browse(QStringLiteral("请选择题库科目所在目录..."));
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
