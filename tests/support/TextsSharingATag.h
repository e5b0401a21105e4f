#pragma once
// Two different texts that a set files under one tag: found among file
// names by trying them, as any 32-bit tag has such pairs.
#include <QString>

#include <array>
#include <cstdint>
#include <unordered_map>

#include "platform/text/TextViewSet.h"

namespace quorlin::testsupport {

// Empty texts when none turns up among the first two million names.
inline std::array<QString, 2> textsSharingATag() {
  std::unordered_map<std::uint32_t, QString> byTag;
  for (int i = 0; i < 2000000; ++i) {
    const QString text = QStringLiteral("%1.doc").arg(i);
    const auto [at, fresh] = byTag.emplace(text::TextViewSet::tagOf(text), text);
    if (!fresh) return {at->second, text};
  }
  return {};
}

}  // namespace quorlin::testsupport
