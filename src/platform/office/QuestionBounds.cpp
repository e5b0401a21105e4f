/*
 * Classifies the top-level blocks of a question paper and finds question spans among them.
 * openingOf reads how a paragraph begins. QuestionNumbering turns a sequence of openings into
 * block kinds, remembering the current question number and the last part number. kindsOf runs it
 * from the first block, and questionAt and questionAfter walk the resulting kinds to find
 * inclusive block ranges.
 */
#include "platform/office/QuestionBounds.h"

#include <QRegularExpression>

namespace quorlin::office {

namespace {

long long numberOf(const QString& digits) {
  long long n = 0;
  for (const QChar c : digits) {
    // Digits are ASCII or fullwidth (from U+FF10), as the patterns allow, so "１２" and "12" both
    // give 12.
    const int d = c.unicode() >= 0xFF10 ? c.unicode() - 0xFF10 : c.unicode() - '0';
    // The check comes before each multiply, so n stays near 10^9 at most; a longer run of digits
    // gives -1 instead of overflowing.
    if (n > 100000000) return -1;  // no question is numbered so; never equal to a neighbour's
    n = n * 10 + d;
  }
  return n;
}

}  // namespace

Opening openingOf(const QString& text, const QString& listLabel) {
  static const QRegularExpression number(
      QStringLiteral("^[\\s\\x{3000}]*([0-9０-９]+)(?:[、)）]|[.．](?![0-9０-９]))"));
  static const QRegularExpression bracketed(
      QStringLiteral("^[\\s\\x{3000}]*[（(][\\s\\x{3000}]*([0-9０-９]+)[\\s\\x{3000}]*[）)]"));
  static const QRegularExpression heading(
      QStringLiteral("^[\\s\\x{3000}]*[一二三四五六七八九十百零〇]+、"));
  // A label stands apart from the text it numbers.
  const QString seen = listLabel.isEmpty() ? text : listLabel + QLatin1Char(' ') + text;
  // The heading is tried first, and typed numbers before bracketed ones; "(3)" cannot match the
  // number pattern, which needs a digit right after the leading space.
  if (heading.match(seen).hasMatch()) return {OpeningKind::SectionHeading, 0};
  if (const auto m = number.match(seen); m.hasMatch()) return {OpeningKind::Number, numberOf(m.captured(1))};
  if (const auto m = bracketed.match(seen); m.hasMatch())
    return {OpeningKind::BracketedNumber, numberOf(m.captured(1))};
  return {};
}

bool isAnchor(const Opening& opening) {
  return opening.kind == OpeningKind::Number || opening.kind == OpeningKind::SectionHeading;
}

BlockKind QuestionNumbering::next(const Opening& opening) {
  switch (opening.kind) {
    case OpeningKind::None:
      return BlockKind::Other;
    case OpeningKind::SectionHeading:
      question_.reset();
      part_.reset();
      return BlockKind::SectionHeading;
    case OpeningKind::Number:
      question_ = opening.number;
      part_.reset();
      return BlockKind::QuestionStart;
    case OpeningKind::BracketedNumber:
      break;
  }
  // Worked cases: after "17." comes "（1）": there is no part yet and 1 is not 18, so part_ becomes
  // 1 (Other); then "（2）" follows part 1 (Other). After "5)" comes "（6）": 6 is 5+1, so it starts a
  // question. When both readings fit, the part wins: after "1." "（1）", "（2）" is a part.
  const long long n = opening.number;
  const bool nextPart = part_ && n == *part_ + 1;
  if (!nextPart && (!question_ || n == *question_ + 1)) {
    question_ = n;
    part_.reset();
    return BlockKind::QuestionStart;
  }
  part_ = n;
  return BlockKind::Other;
}

std::vector<BlockKind> kindsOf(const std::vector<Opening>& openings) {
  QuestionNumbering numbering;
  std::vector<BlockKind> kinds;
  kinds.reserve(openings.size());
  for (const Opening& o : openings) kinds.push_back(numbering.next(o));
  return kinds;
}

namespace {

// Extends the span over the Other blocks that follow; it stops before the next QuestionStart or
// SectionHeading, or at the last block.
int endOfQuestion(const std::vector<BlockKind>& blocks, int start) {
  int last = start;
  for (int i = start + 1; i < static_cast<int>(blocks.size()); ++i) {
    if (blocks[i] != BlockKind::Other) break;
    last = i;
  }
  return last;
}

}  // namespace

std::optional<BlockSpan> questionAt(const std::vector<BlockKind>& blocks, int index) {
  if (index < 0 || index >= static_cast<int>(blocks.size())) return std::nullopt;
  // Walking backwards, a heading met before any question start means index is the heading itself
  // or lies in a section's text before its first question.
  for (int i = index; i >= 0; --i) {
    if (blocks[i] == BlockKind::SectionHeading) return std::nullopt;
    if (blocks[i] == BlockKind::QuestionStart) return BlockSpan{i, endOfQuestion(blocks, i)};
  }
  return std::nullopt;
}

std::optional<BlockSpan> questionAfter(const std::vector<BlockKind>& blocks, int index) {
  if (index < 0 || index >= static_cast<int>(blocks.size())) return std::nullopt;
  int from = index + 1;
  // Inside a question the search resumes after its end, else right after index; with kinds [Q, O,
  // O, Q, O] and index 1, the current span is {0,2}, so from is 3 and the result is {3,4}.
  if (const auto current = questionAt(blocks, index)) from = current->last + 1;
  for (int i = from; i < static_cast<int>(blocks.size()); ++i)
    if (blocks[i] == BlockKind::QuestionStart) return BlockSpan{i, endOfQuestion(blocks, i)};
  return std::nullopt;
}

}  // namespace quorlin::office
