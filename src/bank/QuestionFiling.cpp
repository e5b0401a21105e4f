/*
 * Copies the scratch document into the subject's question folder under the first free number, then
 * appends one record per knowledge point and skips points already holding the same preview. The
 * hooks fire once per duplicate or failed record while FilingResult counts them. The number is
 * stored and the copy kept only when some record was added; otherwise the copy is deleted.
 */
#include "bank/QuestionFiling.h"

#include "bank/QuestionRules.h"
#include "platform/ProgramFolder.h"
#include "platform/files/Files.h"
#include "platform/table/TableEngine.h"

namespace quorlin::bank {
namespace {

// Hooks left empty are skipped, so a caller may set only the ones it needs.
void call(const std::function<void()>& hook) {
  if (hook) hook();
}

}  // namespace

std::vector<table::Value> questionRecordValues(const QuestionAttributes& a,
                                               const QString& knowledgePoint,
                                               const QString& documentName,
                                               const QString& preview) {
  // Values in the table's field order; the difficulty label is stored as its digit, so a label
  // starting with 3 gives 3.
  return {a.course,
          a.chapter,
          a.section,
          knowledgePoint,
          documentName,
          a.type,
          a.level,
          difficultyValue(a.difficultyLabel),
          a.userName,
          a.source,
          0,
          preview,
          false};
}

FilingResult fileQuestion(const SubjectFiles& subject, const QuestionAttributes& attributes,
                          const QStringList& knowledgePoints, const FilingHooks& hooks) {
  FilingResult result;
  // Starts one past the stored last number and skips numbers whose documents already exist: stored
  // 41 with 42 taken gives 43.
  result.number = firstFreeQuestionNumber(subject.questionFolder, nextQuestionNumber(subject.subjectConfig));
  const QString name = documentName(result.number);
  const QString preview = questionPreview();
  const QString document = documentPath(subject.questionFolder, name);

  // Records naming a document that is not there would be lost questions:
  // without the copy nothing is filed and the number stays free.
  if (!files::copyToNewFile(programFile(kScratchDocName), document)) {
    result.failed = 1;
    call(hooks.recordFailed);
    return result;
  }

  table::TableEngine& engine = table::tables();
  // A failed open leaves some other table current; nothing may be written there.
  const bool opened = engine.openTable(subject.questionTable);
  // When the table did not open, every point counts as a failed record and fires recordFailed.
  for (const QString& point : knowledgePoints) {
    if (opened) {
      // Each point's search starts again from the first record.
      engine.goFirstRecord();
      if (engine.findNextMatching(isDuplicateQuestion(preview, point))) {
        ++result.duplicates;
        call(hooks.duplicateFound);
        continue;
      }
      if (engine.appendRecord(questionRecordValues(attributes, point, name, preview))) {
        ++result.added;
        continue;
      }
    }
    ++result.failed;
    call(hooks.recordFailed);
  }

  // All duplicates, all failures or an empty point list leave added at 0: the copy is deleted and
  // the stored number stays as it was.
  if (result.added > 0) {
    storeQuestionNumber(subject.subjectConfig, result.number);
    result.documentKept = true;
  } else {
    files::deleteFile(document);
  }
  if (opened) engine.closeTable();
  return result;
}

}  // namespace quorlin::bank
