#pragma once
// What the catalogue cascade of the course, chapter, section and
// knowledge-point combos reads from a subject's catalogue table.
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quorlin::bank {

// A catalogue item as a combo item: its text and its own tree index.
struct CascadeItem {
  QString text;
  int value = 0;
};

// The tree index of the subject item, whose children are the courses.
constexpr int kSubjectItemIndex = 1;

// The items whose parent is the given tree index, in record order;
// nullopt when the catalogue table cannot be opened.
std::optional<std::vector<CascadeItem>> catalogueChildren(const QString& catalogueTable,
                                                          double parentIndex);

// The texts of every knowledge point of the catalogue, in record order;
// nullopt when the table cannot be opened.
std::optional<QStringList> catalogueKnowledgePoints(const QString& catalogueTable);

}  // namespace quorlin::bank
