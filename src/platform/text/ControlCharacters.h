#pragma once
// The one rule for texts that become names on disk, lines of an INI file or
// items of a table: a control character (U+0000 to U+001F, U+007F) has no
// place in them. A pasted line break would start a new INI line or split a
// folder name; every name check and the INI writer refuse such a text.
#include <QString>

namespace quorlin::text {

bool holdsControlCharacter(const QString& text);

}  // namespace quorlin::text
