/*
 * Answers which question records a range criterion covers, in two ways. RecordRangeTests is built
 * once from a list of ranges and then asked, record by record during one pass over the engine's
 * table, which ranges cover that record; it compares texts where the record holds them and keeps
 * the answer for each text's address. QuestionRecords instead reads the whole table once into
 * per-field text numbers plus 难度 and 次数. It then groups the records by range key and by exact
 * numbers, so candidates() and countQuestions() walk only the groups whose numbers pass. Both
 * paths judge the numbers with the same withinLimits.
 */
#include "wizard/RangeCandidates.h"

#include <QHashFunctions>

#include <algorithm>
#include <cstring>

#include "bank/BankLayout.h"
#include "platform/text/Numbers.h"
#include "wizard/QuestionNumbers.h"

namespace quorlin::wizard {
namespace {

// 难度 within both bounds (included) and 次数 at most the limit.
bool withinLimits(const RangeCriteria& c, double difficulty, double drawCount) {
  // Each comparison allows text::kNumberTolerance of slack, so a value a hair past a bound still
  // counts as inside; with maxDraws 3, a drawCount of 3.0 gives a difference of 0 and passes.
  return drawCount - static_cast<double>(c.maxDraws) <= text::kNumberTolerance &&
         difficulty - c.lowestDifficulty >= -text::kNumberTolerance &&
         difficulty - c.highestDifficulty <= text::kNumberTolerance;
}

// Room for the different copies of a field's texts one pass meets.
constexpr size_t kSeenSlots = 8192;

// A range and both numbers as they are held: records with equal numbers
// are tested alike, whatever the numbers.
struct GroupKey {
  // The doubles are held as their bit patterns, so records group only when their stored numbers
  // are bit-for-bit equal, with no tolerance.
  std::uint64_t range, difficulty, drawCount;
  bool operator==(const GroupKey& other) const {
    return range == other.range && difficulty == other.difficulty && drawCount == other.drawCount;
  }
};
size_t qHash(const GroupKey& key, size_t seed = 0) {
  return qHashMulti(seed, key.range, key.difficulty, key.drawCount);
}
// Copies the double's bytes into an integer; memcpy keeps this well defined where a pointer cast
// would not.
std::uint64_t bitsOf(double number) {
  std::uint64_t bits;
  std::memcpy(&bits, &number, sizeof bits);
  return bits;
}

}  // namespace

// Each range becomes a Test with positions into places_ for its type and name. A kind that
// rangeField rejects leaves both at -1, which covering() skips.
RecordRangeTests::RecordRangeTests(const std::vector<RangeCriteria>& ranges, const table::TableEngine& engine)
    : difficultyField_(engine.fieldNumber(bank::kDifficulty)), drawCountField_(engine.fieldNumber(bank::kDrawCount)) {
  const int typeField = engine.fieldNumber(bank::kQuestionType);
  for (const RangeCriteria& c : ranges) {
    Test test{c};
    if (const std::optional<QString> field = rangeField(c.kind)) {
      test.type = textPosition(typeField, c.type);
      test.name = textPosition(engine.fieldNumber(*field), c.name);
    }
    tests_.push_back(test);
  }
  // The seen tables are sized only after every range is registered, because textPosition may still
  // append fields until then.
  for (FieldTexts& f : fields_) f.seen.resize(kSeenSlots);
  matches_.resize(fields_.size());
}

// Registers a (field, text) pair and returns its position in places_. The field entry and the text
// are appended only when new, and a pair already present returns its old position, so two ranges
// naming the same 题型 share one position and one comparison a record.
int RecordRangeTests::textPosition(int field, const QString& text) {
  auto f = std::find_if(fields_.begin(), fields_.end(), [&](const FieldTexts& t) { return t.field == field; });
  if (f == fields_.end()) f = fields_.insert(fields_.end(), FieldTexts{field, {}, {}, 0});
  const size_t fieldIndex = static_cast<size_t>(f - fields_.begin());
  auto at = std::find(f->texts.begin(), f->texts.end(), text);
  const int place = static_cast<int>(at - f->texts.begin());
  if (at == f->texts.end()) f->texts.push_back(text);
  for (size_t k = 0; k < places_.size(); ++k)
    if (places_[k] == std::make_pair(fieldIndex, place)) return static_cast<int>(k);
  places_.emplace_back(fieldIndex, place);
  return static_cast<int>(places_.size()) - 1;
}

// Only the first 64 texts of a field can get a bit; texts past that are compared directly in
// covering().
std::uint64_t RecordRangeTests::matchingTexts(size_t fieldIndex, const table::Value& value) const {
  const FieldTexts& f = fields_[fieldIndex];
  // Compared where the record holds the text: a copy would cost more than the test.
  const auto compare = [&f](QStringView text) {
    std::uint64_t bits = 0;
    for (size_t k = 0; k < f.texts.size() && k < 64; ++k)
      if (QStringView(f.texts[k]) == text) bits |= std::uint64_t{1} << k;
    return bits;
  };
  // A value that is not text has no held characters to key by, so its text form is compared on
  // every call.
  if (value.kind() != table::Value::Kind::Text) return compare(value.toText());
  const QStringView text = value.textView();
  const auto address = reinterpret_cast<std::uintptr_t>(text.data());
  // The slot comes from the characters' address, masked to the table size, a power of two; records
  // sharing one held copy of a text reach the same slot.
  size_t slot = static_cast<size_t>((address >> 4) * 0x9E3779B97F4A7C15ULL >> 40) & (kSeenSlots - 1);
  // Linear probing: an empty slot (size below 0) ends the search with a fresh comparison, and a
  // slot with the same address and length returns the kept bits.
  for (size_t probe = 0; probe < kSeenSlots; ++probe, slot = (slot + 1) & (kSeenSlots - 1)) {
    FieldTexts::Seen& seen = f.seen[slot];
    if (seen.size < 0) {
      const std::uint64_t bits = compare(text);
      // Kept while the table has room; a field of mostly different texts
      // fills it and is compared record by record from then on.
      if (f.used * 2 < kSeenSlots) {
        seen = {text.data(), text.size(), bits};
        ++f.used;
      }
      return bits;
    }
    // An address match is enough only because the records stay unchanged during the pass; equal
    // texts held in different copies get separate slots.
    if (seen.characters == text.data() && seen.size == text.size()) return seen.matches;
  }
  // At most half the slots are ever filled, so the probe meets an empty slot first; this line only
  // keeps every path returning an answer.
  return compare(text);
}

// All field masks are computed first, then each range is tested: its name and type must both match
// before the record's numbers are read.
const std::vector<size_t>& RecordRangeTests::covering(const table::Record& r) const {
  covering_.clear();
  for (size_t f = 0; f < fields_.size(); ++f) matches_[f] = matchingTexts(f, r.field(fields_[f].field));
  const auto same = [&](int position) {
    const auto& [field, place] = places_[static_cast<size_t>(position)];
    // A place past the mask's 64 bits is compared directly with the record's value.
    if (place < 64) return (matches_[field] >> place & 1) != 0;
    const FieldTexts& f = fields_[field];
    const table::Value& value = r.field(f.field);
    const QString& text = f.texts[static_cast<size_t>(place)];
    return value.kind() == table::Value::Kind::Text ? value.textView() == QStringView(text) : value.toText() == text;
  };
  // The numbers stand further into the record: read only for a record some
  // range names, most records are passed over sooner.
  bool numbersRead = false;
  double difficulty = 0, drawCount = 0;
  for (size_t k = 0; k < tests_.size(); ++k) {
    const Test& t = tests_[k];
    // The type check comes first, so same() is never called with the -1 of a kind that covers
    // nothing.
    if (t.type < 0 || !same(t.name) || !same(t.type)) continue;
    if (!numbersRead) {
      difficulty = r.field(difficultyField_).toNumber();
      drawCount = r.field(drawCountField_).toNumber();
      numbersRead = true;
    }
    if (withinLimits(t.criteria, difficulty, drawCount)) covering_.push_back(k);
  }
  return covering_;
}

// Returns the text's existing number or appends it, so numbers run from 0 in first-seen order.
std::uint32_t QuestionRecords::Texts::numberOf(const QString& text) {
  const auto at = numbers.constFind(text);
  if (at != numbers.cend()) return *at;
  const auto number = static_cast<std::uint32_t>(texts.size());
  numbers.insert(text, number);
  texts.push_back(text);
  return number;
}

// During the pass each record pushes one text number into each of 章, 节, 知识点 and 题型, while its 题目
// goes to QuestionNumbers; the 题目 numbers are known only after the pass and then fill that field's
// vector whole.
std::optional<QuestionRecords> QuestionRecords::readCurrent(table::TableEngine& engine) {
  if (!engine.hasCurrentTable()) return std::nullopt;
  const std::array<int, kFields> numbers{engine.fieldNumber(bank::kChapter), engine.fieldNumber(bank::kSection),
                                         engine.fieldNumber(bank::kKnowledgePoint),
                                         engine.fieldNumber(bank::kQuestionType), engine.fieldNumber(bank::kDocument)};
  const int difficulty = engine.fieldNumber(bank::kDifficulty), drawCount = engine.fieldNumber(bank::kDrawCount);
  QuestionRecords out;
  const auto records = static_cast<size_t>(engine.recordCount());
  for (auto& field : out.fields_) field.reserve(records);
  out.limits_.reserve(records);
  // Records read from a file share one copy of each repeated text: the
  // number found for a copy serves every record that holds it.
  struct Last {
    const QChar* characters = nullptr;
    qsizetype size = -1;
    std::uint32_t number = 0;
  };
  std::array<Last, kFields> last{};
  // Questions are mostly told apart by their 题目 alone: every record's is
  // numbered once the pass is over.
  Texts& documents = out.texts_[kDocumentField];
  QuestionNumbers documentNumbers;
  documentNumbers.reserve(records);
  // One pass over the records in memory; the routine keeps what it sees.
  engine.countMatching([&](const table::Record& r) {
    documentNumbers.add(r.field(numbers[kDocumentField]));
    for (size_t f = 0; f < kDocumentField; ++f) {
      const table::Value& value = r.field(numbers[f]);
      const QStringView view = value.textView();
      Last& l = last[f];
      // A new lookup is made when the value is not text or its characters or length differ from
      // the previous record's in this field; three records in a row holding one copy of a 章 text
      // thus cost one hash lookup.
      if (value.kind() != table::Value::Kind::Text || view.data() != l.characters || view.size() != l.size) {
        l = {view.data(), view.size(), out.texts_[f].numberOf(value.toText())};
        // Only a text the list keeps stays where it is.
        if (value.kind() != table::Value::Kind::Text) l.size = -1;
      }
      out.fields_[f].push_back(l.number);
    }
    out.limits_.push_back({r.field(difficulty).toNumber(), r.field(drawCount).toNumber()});
    // False is the answer for every record, since only the visit matters here.
    return false;
  });
  // number() must come after every record has been added; it gives each record's question number,
  // in record order.
  const table::BigVector<std::uint32_t>& questionOf = documentNumbers.number();
  out.fields_[kDocumentField].assign(questionOf.begin(), questionOf.end());
  documents.texts = documentNumbers.texts();
  // groupRanges reads fields_[kDocumentField], so it must come after that vector is filled.
  out.groupRanges();
  // One slot per question, all 0, matching the initial counts_ of 0; the first count raises the
  // stamp to 1, so no question reads as already met.
  out.countedIn_.assign(documents.texts.size(), 0);
  return out;
}

// Places each record three times, under its 章, its 节 and its 知识点 range, each combined with its 题型,
// and within a range into the group with the same bits of 难度 and 次数. Groups are gathered through a
// hash, then their sizes are summed per range to reserve room, then each group's records are
// copied side by side with their question numbers.
void QuestionRecords::groupRanges() {
  struct Building {
    std::uint64_t range;
    double difficulty, drawCount;
    std::vector<std::uint32_t> records;
  };
  QHash<GroupKey, std::uint32_t> numbers;
  std::vector<Building> groups;
  const auto count = static_cast<std::uint32_t>(limits_.size());
  for (Field f : {kChapterField, kSectionField, kPointField}) {
    for (std::uint32_t i = 0; i < count; ++i) {
      const Limits& l = limits_[i];
      const std::uint64_t range = rangeKey(f, fields_[f][i], fields_[kTypeField][i]);
      const GroupKey key{range, bitsOf(l.difficulty), bitsOf(l.drawCount)};
      auto at = numbers.constFind(key);
      if (at == numbers.cend()) {
        at = numbers.insert(key, static_cast<std::uint32_t>(groups.size()));
        groups.push_back({range, l.difficulty, l.drawCount, {}});
      }
      groups[*at].records.push_back(i);
    }
  }
  QHash<std::uint64_t, size_t> sizes;
  for (const Building& g : groups) sizes[g.range] += g.records.size();
  for (auto it = sizes.cbegin(); it != sizes.cend(); ++it) {
    RangeRecords& r = ofRange_[it.key()];
    r.questions.reserve(*it);
    r.records.reserve(*it);
  }
  const std::vector<std::uint32_t>& documents = fields_[kDocumentField];
  for (Building& g : groups) {
    RangeRecords& r = ofRange_[g.range];
    // begin and end mark the group's slice in both parallel vectors.
    const auto begin = static_cast<std::uint32_t>(r.records.size());
    r.records.insert(r.records.end(), g.records.begin(), g.records.end());
    for (const std::uint32_t i : g.records) r.questions.push_back(documents[i]);
    r.groups.push_back({g.difficulty, g.drawCount, begin, static_cast<std::uint32_t>(r.records.size())});
    // Frees each building list as soon as it has been copied.
    g.records = {};
  }
}

// The table is opened through the shared engine and closed again after reading; a failed open and
// a missing current table both give an empty list.
QuestionRecords QuestionRecords::read(const QString& questionTable) {
  table::TableEngine& t = table::tables();
  if (!t.openTable(questionTable)) return {};
  std::optional<QuestionRecords> records = readCurrent(t);
  t.closeTable();
  return records ? std::move(*records) : QuestionRecords();
}

// index must lie from 0 to size() - 1; each text is looked up by the number the record holds for
// that field.
QuestionFacts QuestionRecords::at(int index) const {
  const auto i = static_cast<size_t>(index);
  const auto text = [&](Field f) { return texts_[f].texts[fields_[f][i]]; };
  return {text(kChapterField), text(kSectionField), text(kPointField), text(kTypeField), text(kDocumentField),
          limits_[i].difficulty, limits_[i].drawCount};
}

template <typename Covered>
void QuestionRecords::forEachCoveredGroup(const RangeCriteria& criteria, Covered covered) const {
  // Only the three kinds with a field cover anything; any other returns before covered is called.
  Field field;
  switch (criteria.kind) {
    case static_cast<int>(RangeKind::Chapter): field = kChapterField; break;
    case static_cast<int>(RangeKind::Section): field = kSectionField; break;
    case static_cast<int>(RangeKind::KnowledgePoint): field = kPointField; break;
    default: return;
  }
  const auto name = texts_[field].numbers.constFind(criteria.name);
  const auto type = texts_[kTypeField].numbers.constFind(criteria.type);
  // A name or type that no record holds has no range key, so nothing is covered.
  if (name == texts_[field].numbers.cend() || type == texts_[kTypeField].numbers.cend()) return;
  const auto records = ofRange_.constFind(rangeKey(field, *name, *type));
  if (records == ofRange_.cend()) return;
  // One withinLimits call takes in or passes over a whole group, since all its records share one
  // 难度 and 次数.
  for (const Group& g : records->groups)
    if (withinLimits(criteria, g.difficulty, g.drawCount)) covered(*records, g);
}

// The field sits in the top bits, the name number from bit 30 and the type number in the low bits;
// field 1 (节), name 2 and type 3 give 1 << 60 | 2 << 30 | 3.
std::uint64_t QuestionRecords::rangeKey(Field field, std::uint32_t name, std::uint32_t type) {
  return std::uint64_t{field} << 60 | std::uint64_t{name} << 30 | type;
}

std::vector<int> QuestionRecords::candidates(const RangeCriteria& criteria) const {
  std::vector<int> out;
  forEachCoveredGroup(criteria, [&out](const RangeRecords& r, const Group& g) {
    out.insert(out.end(), r.records.begin() + g.begin, r.records.begin() + g.end);
  });
  // Groups are visited in building order, so the indexes are sorted back into record order.
  std::sort(out.begin(), out.end());
  return out;
}

int QuestionRecords::countQuestions(const RangeCriteria& criteria) const {
  // Each count uses a new stamp instead of clearing countedIn_; a question counts once when its
  // slot differs from the stamp. When the stamp wraps to 0 the array is cleared once and counting
  // resumes from stamp 1.
  if (++counts_ == 0) {
    std::fill(countedIn_.begin(), countedIn_.end(), 0);
    counts_ = 1;
  }
  int count = 0;
  forEachCoveredGroup(criteria, [&](const RangeRecords& r, const Group& g) {
    for (std::uint32_t k = g.begin; k < g.end; ++k) {
      // A question met again, in another record or group of this range, already holds the current
      // stamp and is not counted twice.
      std::uint32_t& seen = countedIn_[r.questions[k]];
      if (seen != counts_) {
        seen = counts_;
        ++count;
      }
    }
  });
  return count;
}

}  // namespace quorlin::wizard
