#include "wizard/QuestionNumbers.h"

namespace quorlin::wizard {

std::uint32_t QuestionNumbers::numberOf(const table::Value& document) {
  // Read where the record holds the text; only another kind of value is
  // made into a text first.
  const bool text = document.kind() == table::Value::Kind::Text;
  const QString made = text ? QString() : document.toText();
  const QStringView view = text ? document.textView() : QStringView(made);
  return static_cast<std::uint32_t>(numbers_.placeOrInsert(view, document.textTag(), [&] {
    texts_.push_back(text ? document.toText() : made);
    return QStringView(texts_.back());
  }));
}

}  // namespace quorlin::wizard
