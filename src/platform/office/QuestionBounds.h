#pragma once
// Where a question of a source document starts and ends. A question starts at
// a paragraph that begins with a question number ("3." "3．" "3、" "3)" "3）"
// "（3）" "(3)") and runs up to the next such paragraph, a section heading
// (a Chinese numeral and "、": "二、填空题"), or the end of the document.
// The document is seen as its top-level blocks (paragraphs and tables).
#include <QString>

#include <optional>
#include <vector>

namespace quorlin::office {

enum class BlockKind { Other, QuestionStart, SectionHeading };

// The kind of a paragraph by its text; tables are Other.
BlockKind classifyParagraph(const QString& text);

struct BlockSpan {
  int first = 0;  // block indexes, inclusive
  int last = 0;
  bool operator==(const BlockSpan& o) const { return first == o.first && last == o.last; }
};

// The question holding block `index`; none on a heading or before the first
// question of a section.
std::optional<BlockSpan> questionAt(const std::vector<BlockKind>& blocks, int index);

// The first question that starts after the question holding block `index`
// (or after block `index` itself when no question holds it).
std::optional<BlockSpan> questionAfter(const std::vector<BlockKind>& blocks, int index);

}  // namespace quorlin::office
