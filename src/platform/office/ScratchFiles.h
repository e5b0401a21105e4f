#pragma once
// The scratch files "保存" leaves in the program folder (temp.doc, temp.txt).
// The office stores the document under a fresh name of ours beside temp.doc,
// which is then renamed over it: a lock that a killed office left on either
// name blocks no later save, and temp.doc is never half written.
#include <QString>

namespace quorlin::office {

// A fresh name beside `finalPath` for the office to store into.
QString scratchPartPath(const QString& finalPath);

// Puts the stored part in the place of `finalPath`; the part is gone after.
bool replaceWithPart(const QString& partPath, const QString& finalPath);

// Removes what interrupted saves left beside `finalPath`: locks of our own
// dead offices (on it and on parts) and parts nobody is writing any more.
void dropScratchLeftovers(const QString& finalPath);

// Writes the plain text in the encoding of the system's text files.
bool writeScratchText(const QString& path, const QString& text);

}  // namespace quorlin::office
