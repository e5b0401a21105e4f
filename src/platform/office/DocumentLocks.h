#pragma once
// Writer's lock files (".~lock.<name>#" beside a document). An office of ours
// that was killed or crashed leaves its locks behind; each names the office's
// private profile, so any later office sees the document as in use by
// someone else and refuses to open it for editing. Such locks are dropped.
#include <QString>

#include <optional>

namespace quorlin::office {

// The lock file Writer keeps beside a document.
QString lockFilePath(const QString& documentPath);

// Who holds a lock: the host and the profile folder of the office.
struct LockOwner {
  QString host;
  QString profile;  // local path of the office's user installation
};
std::optional<LockOwner> readLock(const QString& documentPath);

// The name every private profile of ours starts with, in the temp folder.
QString profilePrefix();

// Whether some process on this machine is an office run on that profile.
bool profileInUse(const QString& profile);

// Removes the document's lock when it was left by an office of ours on this
// host that no longer runs. Locks of live offices and of any other office
// are never touched. True when a stale lock was removed. The first call for
// a folder in a run also removes the other stale locks of ours there.
bool dropStaleLock(const QString& documentPath);

// Removes every lock in the folder that the office run on that profile left
// on this host: an office of ours the caller knows has ended. Returns how
// many were removed.
int dropLocksOf(const QString& folder, const QString& profile);

}  // namespace quorlin::office
