#pragma once
// Putting a table file chosen by the teacher in place of one of ours.
#include <QString>

#include <functional>
#include <vector>

#include "platform/table/TableEngine.h"

namespace quorlin::table {

// Replaces the table file `target` (not open anywhere) with a copy of
// `source`, which must be a sound table (read as one from outside the
// program's banks) whose field list `acceptFields` accepts; what is kept of
// the target is forgotten.
// The copy is written beside the target and renamed over it, and the
// target's leftover journal files are removed first, so that neither a
// half-copied file nor an old journal of the replaced table can corrupt the
// new one. False, and the target untouched, when the source is not such a
// table or the copy fails.
bool installTableFile(const QString& source, const QString& target,
                      const std::function<bool(const std::vector<FieldDef>&)>& acceptFields);

}  // namespace quorlin::table
