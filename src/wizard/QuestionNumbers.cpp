#include "wizard/QuestionNumbers.h"

#include "platform/text/EqualTexts.h"

namespace quorlin::wizard {

void QuestionNumbers::reserve(std::size_t records) {
  added_.reserve(records);
  views_.reserve(records);
  keys_.reserve(records);
}

void QuestionNumbers::add(const table::Value& document) {
  // Read where the record holds the text; only a number is made into a
  // text first.
  const table::Value* text = &document;
  if (document.kind() != table::Value::Kind::Text && !document.isNull())
    text = &made_.emplace_back(document.toText());
  // What the numbering reads is taken now, while the record is at hand:
  // later the records are visited in the order of their tags.
  keys_.push_back(std::uint64_t{text->textTag()} << 32 | added_.size());
  views_.push_back(text->textView());
  added_.push_back(text);
}

const table::BigVector<std::uint32_t>& QuestionNumbers::number() {
  const std::size_t n = added_.size();
  table::BigVector<std::uint64_t> keys;
  keys.swap(keys_);
  text::sortByTopHalf(keys);
  // Per record the first record of its question.
  text::findFirstEqualTexts(keys, views_, numbers_);
  // The first records in order become the numbers; a later record's first
  // record stands before it and is numbered by then.
  first_.clear();
  for (std::size_t r = 0; r < n; ++r) {
    if (numbers_[r] == r) {
      numbers_[r] = static_cast<std::uint32_t>(first_.size());
      first_.push_back(static_cast<std::uint32_t>(r));
    } else {
      numbers_[r] = numbers_[numbers_[r]];
    }
  }
  return numbers_;
}

std::vector<QString> QuestionNumbers::texts() const {
  std::vector<QString> out;
  out.reserve(first_.size());
  for (const std::uint32_t r : first_) out.push_back(added_[r]->toText());
  return out;
}

}  // namespace quorlin::wizard
