#pragma once
// What an office of ours leaves on disk besides its documents: its private
// profile folder (its temporary files live inside it) and the two sockets
// LibreOffice makes in the system's pipe folder. Removed when the office
// ends, or at the next start of the program when the office was killed.
#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace quorlin::office {

// The sockets of an office: the pipe we reach it on, and the one it guards
// its profile with (named after the profile's URL).
QStringList officeSocketFiles(const QString& pipeName, const QString& profile);

// The name of a temp folder of this process's ("quorlin-<kind>-<pid>-XXXXXX",
// the X's to be made unique): the process id tells removeStaleOfficeFiles
// whether its run has ended.
QString runFolderTemplate(const QString& kind);

// A fresh profile folder of this process's, in the temp folder; empty when it
// cannot be made.
QString makeProfileFolder(const QString& kind);

// Removes an ended office's profile folder and sockets.
void removeOfficeFiles(const QString& profile, const QString& pipeName);

// Whether pid is still the office on that profile.
bool officeRunsOn(pid_t pid, const QString& profile);

// Removes, from the temp folder and the pipe folder, what offices of ours
// left when they were killed together with the program that started them:
// profile folders no office runs on, whose program has ended, the transfer
// folders of ended runs (copies of question documents), and sockets of ours
// no office listens on. Files of other programs are never touched.
// The number of files and folders removed.
int removeStaleOfficeFiles();

}  // namespace quorlin::office
