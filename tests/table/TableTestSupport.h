#pragma once
// Field lists and small helpers shared by the table tests.
#include <QString>

#include <vector>

#include "platform/table/TableEngine.h"

namespace quorlin::testsupport {

// The bank's question table, in its field order.
inline std::vector<table::FieldDef> questionFields() {
  using table::kInteger;
  using table::kLogical;
  using table::kText;
  return {{QStringLiteral("课程"), kText, 40},   {QStringLiteral("章"), kText, 40},
          {QStringLiteral("节"), kText, 40},     {QStringLiteral("知识点"), kText, 40},
          {QStringLiteral("题目"), kText, 10},   {QStringLiteral("题型"), kText, 40},
          {QStringLiteral("适用级别"), kText, 6}, {QStringLiteral("难度"), kInteger, 0},
          {QStringLiteral("添加人"), kText, 10}, {QStringLiteral("来源"), kText, 40},
          {QStringLiteral("次数"), kInteger, 0}, {QStringLiteral("预览"), kText, 100},
          {QStringLiteral("选中"), kLogical, 0}};
}

}  // namespace quorlin::testsupport
