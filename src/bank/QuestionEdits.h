#pragma once
// Changes to the question records filed under a catalogue item or a question
// type, which both are linked by text.
#include <QString>

namespace quorlin::bank {

// In every record whose `field` equals oldText, sets it to newText. The number
// of records changed, -1 when the table cannot be opened or written.
int replaceFieldText(const QString& questionTable, const QString& field, const QString& oldText,
                     const QString& newText);

// Deletes every record whose `field` equals text (none when field is empty),
// then purges the table. The number removed, -1 when the table cannot be
// opened or written. Question documents stay on disk.
int deleteRecordsWithText(const QString& questionTable, const QString& field, const QString& text);

}  // namespace quorlin::bank
