#pragma once
// Copying the whole bank folder into a folder the user chooses; the bank
// arrives there as a folder of its own name.
#include <QString>

#include "bank/Progress.h"

namespace quorlin::bank {

// False when the bank is not a folder, the target lies inside the bank (the
// copy would run into itself), a folder of the bank's name exists there
// already, or a file cannot be copied (what was copied stays).
bool exportBank(const QString& bankDir, const QString& targetFolder, const Progress& progress = {});

}  // namespace quorlin::bank
