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
// when it lacks one, as the dialog's box shows it afterwards. The names are
// taken as typed names (without the white space around them). A name is
// refused unless every file it leads to fits the file system; a subject is
// made whole (folder, tables, INI file, 配置文件.ini) or what was made of it,
// and of a bank folder made for it, is removed again.
CreateBankResult createBank(const QString& typedSubject, const QString& typedBank, QString& folder,
                            const BankPrompts& prompts);

// A name that can be a single folder name: not empty, no "/", not "." or "..",
// no control character.
bool isPlainFolderName(const QString& name);

}  // namespace quorlin::bank
