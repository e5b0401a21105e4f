#pragma once
// Deleting the current bank folder with every subject in it.
#include <QString>

namespace quorlin::bank {

// Only a folder that is a bank may go: it holds the subject's question table,
// and it is neither the root of the file system nor the user's home folder.
bool isDeletableBank(const QString& bankDir, const QString& subjectName);

// Closes every table and deletes the bank folder when it may go. False when
// it may not, or could not be deleted.
bool deleteBankFolder(const QString& bankDir, const QString& subjectName);

}  // namespace quorlin::bank
