#pragma once
// Creating a bank, or a further subject in an existing bank, from the three
// texts of the new-bank dialog. The dialog supplies the boxes.
#include <QString>

#include <functional>

namespace quorlin::bank {

struct BankPrompts {
  std::function<void(const QString& text)> inform;     // a plain box with OK
  std::function<bool(const QString& question)> askYesNo;  // true for Yes
};

enum class CreateBankResult {
  Stopped,  // a check or a step failed; the dialog stays open
  Created,  // the subject stands and is current; the dialog closes
};

// `folder` is the folder the bank folder is made in; it gets a trailing "/"
// when it lacks one, as the dialog's box shows it afterwards.
CreateBankResult createBank(const QString& subjectName, const QString& bankName, QString& folder,
                            const BankPrompts& prompts);

// A name that can be a single folder name: not empty, no "/", not "." or "..",
// no control character.
bool isPlainFolderName(const QString& name);

}  // namespace quorlin::bank
