#pragma once
// Questions numbered by their 题目 from 0, in the order first met, with one
// lookup a record. The texts are kept here; the set sees their characters,
// which stay where they are however the list grows.
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/table/Value.h"
#include "platform/text/TextViewSet.h"

namespace quorlin::wizard {

class QuestionNumbers {
 public:
  explicit QuestionNumbers(std::size_t expected = 0) : numbers_(expected) {}

  std::uint32_t numberOf(const table::Value& document);

  // The texts by number; the numbering ends with it.
  std::vector<QString> takeTexts() { return std::move(texts_); }

 private:
  text::TextViewSet numbers_;
  std::vector<QString> texts_;
};

}  // namespace quorlin::wizard
