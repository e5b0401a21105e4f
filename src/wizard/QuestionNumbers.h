#pragma once
// Questions told apart by their 题目. The records of one pass are added as
// they are met, and numbered together at the end: sorted by the tag each
// text keeps, so that records of one question meet side by side. A large
// bank's texts are never looked up one by one in a table of megabytes.
//
// The numbering sees the records' own values and keeps no copy of them: the
// records stay where they are, unchanged, until it ends.
#include <QString>

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/table/BigBuffer.h"
#include "platform/table/Value.h"

namespace quorlin::wizard {

class QuestionNumbers {
 public:
  void reserve(std::size_t records);
  // The next record's 题目; records are counted from 0 as they are added.
  void add(const table::Value& document);
  std::size_t added() const { return added_.size(); }
  const table::Value& addedDocument(std::size_t record) const { return *added_[record]; }

  // Numbers the questions from 0, in the order they were first added, and
  // gives each record added its question's number.
  const table::BigVector<std::uint32_t>& number();

  // After number(): how many questions, each record's question, and the
  // questions' texts copied out to outlive the records.
  std::size_t size() const { return first_.size(); }
  std::uint32_t numberOf(std::size_t record) const { return numbers_[record]; }
  std::vector<QString> texts() const;

 private:
  table::BigVector<const table::Value*> added_;
  table::BigVector<QStringView> views_;      // per record added: its text
  table::BigVector<std::uint64_t> keys_;     // per record added: its tag, then its place
  std::deque<table::Value> made_;      // texts of numbers; a deque keeps them in place
  table::BigVector<std::uint32_t> numbers_;  // per record added
  std::vector<std::uint32_t> first_;   // per question, the first record added with it
};

}  // namespace quorlin::wizard
