#pragma once
// The one rule for texts that become names on disk, lines of an INI file or
// items of a table: a control character (U+0000 to U+001F, U+007F) has no
// place in them. A pasted line break would start a new INI line or split a
// folder name; every name check and the INI writer refuse such a text.
#include <QString>

namespace quorlin::text {

bool holdsControlCharacter(const QString& text);

// A name as the teacher typed it, as it is checked and stored: without the
// white space around it (blanks, tabs, the ideographic space "　" an input
// method leaves behind). INI values read back without it, so a name that
// kept it would not be found again at the next start; a name of nothing but
// spaces is an empty name.
QString typedName(const QString& typed);

}  // namespace quorlin::text
