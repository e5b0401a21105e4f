#pragma once
// Filing a question cut out of a document: the document copied into the
// subject's question folder under the next number, one record per knowledge
// point, duplicates skipped. No window here; the entry window supplies what
// the teacher sees through the hooks.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "bank/BankLayout.h"
#include "platform/table/Value.h"

namespace quorlin::bank {

// The attributes the teacher set for the question.
struct QuestionAttributes {
  QString course;
  QString chapter;
  QString section;
  QString type;
  QString level;
  QString difficultyLabel;
  QString userName;
  QString source;
};

// The record of the question under one knowledge point, in field order.
std::vector<table::Value> questionRecordValues(const QuestionAttributes& attributes,
                                               const QString& knowledgePoint,
                                               const QString& documentName,
                                               const QString& preview);

struct FilingHooks {
  std::function<void()> duplicateFound;  // once per knowledge point that holds the question
  std::function<void()> recordFailed;    // once per record that could not be written
};

struct FilingResult {
  qint64 number = 0;       // the number the question was given (or would have been)
  int added = 0;           // records written
  int duplicates = 0;      // knowledge points that held the question already
  int failed = 0;          // records that could not be written
  bool documentKept = false;
};

// Files the question whose document and text the macro "保存" left in the
// program folder ("temp.doc", "temp.txt") under every knowledge point.
// 题号 moves on and the document stays only when a record was written.
FilingResult fileQuestion(const SubjectFiles& subject, const QuestionAttributes& attributes,
                          const QStringList& knowledgePoints, const FilingHooks& hooks);

}  // namespace quorlin::bank
