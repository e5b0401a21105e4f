#pragma once
// Question records written straight into a test bank's question table.
#include <QString>

#include "bank/BankLayout.h"

namespace quorlin::testsupport {

struct QuestionSpec {
  QString document;  // 题目
  QString type;      // 题型
  QString knowledgePoint = QStringLiteral("解方程");
  QString source = QStringLiteral("来源");
  int drawCount = 0;
  bool checked = false;
  QString preview = QString();
};

// Appends one record; false when the table cannot be written.
bool addQuestionRecord(const bank::SubjectFiles& files, const QuestionSpec& q);

}  // namespace quorlin::testsupport
