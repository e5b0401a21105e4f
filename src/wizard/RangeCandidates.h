#pragma once
// The range test. The range dialog takes what it tests of the question
// records once and counts from that copy at every change; the draw tests the
// records once for all its ranges where the engine holds them.
#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/table/TableEngine.h"
#include "wizard/ExamPointRange.h"

namespace quorlin::wizard {

// What the range test reads of one question record.
struct QuestionFacts {
  QString chapter;         // 章
  QString section;         // 节
  QString knowledgePoint;  // 知识点
  QString type;            // 题型
  QString document;        // 题目: one question, however many records it has
  double difficulty = 0;   // 难度
  double drawCount = 0;    // 次数
};

// The same test of many ranges at once on the records of the question table
// current in the engine, read where the engine holds them: none of their
// texts is copied, and each text a range names is compared once a record.
class RecordRangeTests {
 public:
  RecordRangeTests(const std::vector<RangeCriteria>& ranges, const table::TableEngine& engine);
  // The ranges (their positions in the list, from 0) that cover the record,
  // in list order; valid until the next call. One object serves one pass
  // over records that do not change meanwhile.
  const std::vector<size_t>& covering(const table::Record& record) const;

 private:
  struct Test {
    RangeCriteria criteria;
    int type = -1;  // positions in texts_; -1: a kind that covers nothing
    int name = -1;
  };
  int textPosition(int field, const QString& text);
  // The texts of the field's list that the value equals, as bits by their
  // place in that list.
  std::uint64_t matchingTexts(size_t field, const table::Value& value) const;

  // A field some range names, with the texts it is compared with. Records
  // read from a file share one copy of each repeated text: the answer for a
  // copy is kept, so most records are answered without comparing.
  struct FieldTexts {
    int field = 0;
    std::vector<QString> texts;
    struct Seen {
      const QChar* characters = nullptr;
      qsizetype size = -1;
      std::uint64_t matches = 0;
    };
    mutable std::vector<Seen> seen;  // open addressing by the characters' address
    mutable size_t used = 0;
  };

  std::vector<Test> tests_;
  std::vector<FieldTexts> fields_;
  std::vector<std::pair<size_t, int>> places_;  // per text position: its field in fields_ and place there
  int difficultyField_ = 0, drawCountField_ = 0;
  mutable std::vector<std::uint64_t> matches_;  // per field in fields_, for the record at hand
  mutable std::vector<size_t> covering_;
};

class QuestionRecords {
 public:
  // Every record of the table current in the engine, in record order; its
  // current record stays. Nullopt without a current table.
  static std::optional<QuestionRecords> readCurrent(table::TableEngine& engine);
  // Opens the table, reads it and closes it again; an empty list when it
  // cannot be opened.
  static QuestionRecords read(const QString& questionTable);

  int size() const { return static_cast<int>(limits_.size()); }
  QuestionFacts at(int index) const;

  // The indexes (from 0, record order) of the records the range covers:
  // the kind's field equals the name, 题型 equals the type, 难度 lies within
  // both bounds (included) and 次数 is at most the limit. A kind other than
  // 2, 3 or 4 covers nothing.
  std::vector<int> candidates(const RangeCriteria& criteria) const;
  // How many different questions (题目) those records hold.
  int countQuestions(const RangeCriteria& criteria) const;

 private:
  // A count reads a few numbers a record: each text is kept once and a
  // record holds its number, so the records of a large bank stay small.
  enum Field { kChapterField, kSectionField, kPointField, kTypeField, kDocumentField, kFields };
  struct Texts {
    std::vector<QString> texts;
    QHash<QString, std::uint32_t> numbers;
    std::uint32_t numberOf(const QString& text);
  };
  // The records one range (field, name and type) names, grouped by 难度 and
  // 次数: a count takes in or passes over a group whole, and reads of its
  // records only their questions (题目), side by side.
  struct Group {
    double difficulty, drawCount;
    std::uint32_t begin, end;  // its records in `questions` and `records`
  };
  struct RangeRecords {
    std::vector<Group> groups;
    std::vector<std::uint32_t> questions;  // question numbers, group after group
    std::vector<std::uint32_t> records;    // the records' indexes, in the same order
  };
  // Calls `covered` with the range's records and each group the criteria
  // take in.
  template <typename Covered>
  void forEachCoveredGroup(const RangeCriteria& criteria, Covered covered) const;
  void groupRanges();

  static std::uint64_t rangeKey(Field field, std::uint32_t name, std::uint32_t type);

  std::array<Texts, kFields> texts_;
  std::array<std::vector<std::uint32_t>, kFields> fields_;  // per field a text number a record
  QHash<std::uint64_t, RangeRecords> ofRange_;
  // 难度 and 次数 of each record, in record order.
  struct Limits {
    double difficulty, drawCount;
  };
  std::vector<Limits> limits_;
  mutable std::vector<std::uint32_t> countedIn_;  // per question, the count that met it last
  mutable std::uint32_t counts_ = 0;
};

}  // namespace quorlin::wizard
