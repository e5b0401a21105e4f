#pragma once
// Where a question of a source document starts and ends. A question starts at
// a paragraph that opens with a question number, typed or as the paragraph's
// list label ("3." "3．" "3、" "3)" "3）", the first two only when no digit
// follows the mark, so "0.5 千克" starts nothing), or with a number in
// brackets ("（3）" "(3)") where that continues the question numbers. It runs
// up to the next such paragraph, a section heading (a Chinese numeral and
// "、": "二、填空题"), or the end of the document. The document is seen as its
// top-level blocks (paragraphs and tables).
#include <QString>

#include <optional>
#include <vector>

namespace quorlin::office {

enum class BlockKind { Other, QuestionStart, SectionHeading };

enum class OpeningKind { None, Number, BracketedNumber, SectionHeading };

// How a paragraph opens, as the teacher sees it: its list label (empty when
// it has none) before its text.
struct Opening {
  OpeningKind kind = OpeningKind::None;
  long long number = 0;  // Number and BracketedNumber
  bool operator==(const Opening& o) const { return kind == o.kind && number == o.number; }
};
Opening openingOf(const QString& text, const QString& listLabel = QString());

// A paragraph whose kind does not depend on what stands before it (a typed or
// listed question number, a heading): reading from one gives every block
// after it its right kind.
bool isAnchor(const Opening& opening);

// The kinds of blocks read in document order from the start of the document
// or from an anchor. A bracketed number starts a question when no question
// stands before it in its section, or when it is the number after the
// previous question's ("5)" then "（6）"); otherwise it is a part of the
// question ("17．" then "（1）" "（2）"), and so is the next number of those parts.
class QuestionNumbering {
 public:
  BlockKind next(const Opening& opening);

 private:
  std::optional<long long> question_;  // the number of the current question
  std::optional<long long> part_;      // the number of its last part
};

// All the kinds at once, read from the start of the document.
std::vector<BlockKind> kindsOf(const std::vector<Opening>& openings);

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
