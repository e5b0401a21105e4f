#pragma once
// Picking an existing bank and subject with two folder browses.
#include <QString>

#include <functional>

namespace quorlin::bank {

// Browses with a prompt; the chosen folder, or the empty text when cancelled.
using FolderBrowse = std::function<QString(const QString& prompt)>;

// True when a subject was chosen (bank and subject changed and are stored);
// a cancelled first browse changes nothing, a cancelled second one puts the
// bank back as it was.
bool openBank(const FolderBrowse& browse);

}  // namespace quorlin::bank
