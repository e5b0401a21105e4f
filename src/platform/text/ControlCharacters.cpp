/*
 * Checks text for characters below U+0020 or U+007F, and trims white space from typed names.
 */
#include "platform/text/ControlCharacters.h"

namespace quorlin::text {

bool holdsControlCharacter(const QString& text) {
  for (QChar ch : text)
    if (ch.unicode() < 0x20 || ch.unicode() == 0x7F) return true;
  return false;
}

QString typedName(const QString& typed) { return typed.trimmed(); }

}  // namespace quorlin::text
