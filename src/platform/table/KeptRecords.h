#pragma once
// The records of tables no longer open, kept for their next opening: a
// window that opens a table again for its next query finds them without
// reading the file. Each is kept together with the connection it was read
// and written through, which stays open so that SQLite itself can tell
// whether another connection has written the file since. File times and
// sizes alone prove nothing: FAT keeps two seconds, and a write through the
// log leaves the header's change counter alone.
#include <QString>

#include <algorithm>
#include <list>
#include <memory>

#include "platform/table/TableFile.h"
#include "platform/table/TableStamp.h"

namespace quorlin::table {

// Folds the log into the file, so that the file holds everything on its own
// while the connection stays open (the log keeps its size, for the next
// write to use again); the file's stamp afterwards.
TableStamp stampForKeeping(const QString& path, TableFile& file);

// The file at path is still the one the connection left, and no other
// connection has committed to it since: the stamp is unchanged (a file
// replaced or restored in place) and so is SQLite's data version.
bool unchangedSinceKept(const QString& path, const TableStamp& stamp, TableFile& file);

template <typename Records>
class KeptRecords {
 public:
  struct Kept {
    std::shared_ptr<Records> records;
    std::unique_ptr<TableFile> file;
    explicit operator bool() const { return records && file; }
  };

  // Keeps the records of the file at path with its connection; `values`
  // weighs them. When too many are kept, those kept longest ago go first.
  void keep(const QString& path, Kept kept, size_t values) {
    drop(path);
    if (!kept || kept.file->readOnly()) return;  // no data version to ask
    const TableStamp stamp = stampForKeeping(path, *kept.file);
    entries_.push_front({path, stamp, values, std::move(kept)});
    // A table goes once it and those kept after it weigh too much, the
    // largest of them aside: a small table closed last never pushes out the
    // large one closed just before it, nor a large one the small ones closed
    // before it, and no two large ones are kept.
    size_t weight = 0;
    size_t largest = 0;
    size_t count = 0;
    for (auto it = entries_.begin(); it != entries_.end(); ++it, ++count) {
      weight += it->values;
      largest = std::max(largest, it->values);
      if (count >= kMaxTables || weight - largest > kMaxValues) {
        entries_.erase(it, entries_.end());
        break;
      }
    }
  }

  // What is kept for the file at path while it is unchanged since; nothing
  // otherwise. Either way nothing stays kept for it: what was kept is gone,
  // and its connection closed, before the file is opened afresh.
  Kept take(const QString& path) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->path != path) continue;
      Kept kept;
      if (unchangedSinceKept(path, it->stamp, *it->kept.file)) kept = std::move(it->kept);
      entries_.erase(it);
      return kept;
    }
    return {};
  }

  // Before the program replaces or overwrites the file itself.
  void drop(const QString& path) {
    entries_.remove_if([&](const Entry& e) { return e.path == path; });
  }
  void dropAll() { entries_.clear(); }
  bool holds(const QString& path) const {
    for (const Entry& e : entries_)
      if (e.path == path) return true;
    return false;
  }

  static constexpr size_t kMaxTables = 6;
  static constexpr size_t kMaxValues = 3000000;

 private:
  struct Entry {
    QString path;
    TableStamp stamp;
    size_t values = 0;
    Kept kept;
  };
  std::list<Entry> entries_;  // the most recently kept first
};

}  // namespace quorlin::table
