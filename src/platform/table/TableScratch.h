#pragma once
// The scratch files the engine writes beside a table before putting it in
// place. Their names carry the writer's process id, so that the leftovers of
// a writer that was killed can be told from a write still going on.
#include <QByteArray>
#include <QString>

namespace quorlin::table {

// An empty file of a fresh scratch name in the folder, readable and
// writable by its owner only; removed again (with SQLite's journals beside
// it) when this ends.
class ScratchFile {
 public:
  explicit ScratchFile(const QString& folder);
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  bool made() const { return made_; }
  const QByteArray& name() const { return name_; }

 private:
  QByteArray name_;
  bool made_ = false;
};

// Removes the scratch files in the folder whose writer has ended.
void sweepScratchFiles(const QString& folder);

}  // namespace quorlin::table
