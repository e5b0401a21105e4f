#include "workbench/PublishToWord.h"

#include "bank/BankLayout.h"
#include "bank/QuestionRules.h"
#include "platform/ProgramFolder.h"
#include "platform/office/WordApp.h"
#include "platform/office/WordDocs.h"
#include "platform/ui/Boxes.h"

namespace quorlin::workbench {

using namespace office;

namespace {

bool attachTemplateToActive(WordDocs& docs) {
  std::unique_ptr<WordDocument> document = wordActiveDocument(docs);
  return document && document->setAttachedTemplate(programFile(kTemplateName));
}

void typeLine(WordDocs& docs, const QString& text) {
  wordTypeText(docs, 0, text);
  wordTypeText(docs, 1, QString());
}

// A paper Writer that died, or stopped answering and was given up, has left
// the paper short of what the plan holds.
bool paperWriterRuns(const WordPairs& words) { return wordStarted(words.paperApp) == 1; }

// Nothing of an unfinished paper is left running: the teacher publishes again.
PublishOutcome abandonPaper(WordPairs& words) {
  closeEditorWord(words.paperApp, words.paperDocs);
  ui::messageBox(QStringLiteral("Word 在发布过程中退出或停止响应，试卷未能完成。\n请再次发布试卷。"),
                 QStringLiteral("错误！"), ui::BoxIcon::Exclamation);
  return PublishOutcome::WriterLost;
}

}  // namespace

void closeEditorWord(WordApp& app, WordDocs& docs) {
  wordCloseDocuments(docs);
  wordReleaseDocuments(docs);
  wordQuitApplication(app);
  wordReleaseApp(app);
}

PublishOutcome publishToWord(WordPairs words, const PublishPlan& plan, const QString& questionFolder,
                             const PublishExtras& extras) {
  // The paper Word runs only when a question was opened in it for editing;
  // the teacher is told to close it, and publishes again.
  if (wordStarted(words.paperApp) == 1) {
    ui::messageBox(QStringLiteral("Word文档已创建，请先关闭当前文档!"), QStringLiteral("错误！"),
                   ui::BoxIcon::Exclamation);
    closeEditorWord(words.paperApp, words.paperDocs);
    return PublishOutcome::EditorWordClosed;
  }
  if (!wordStart(words.paperApp)) return PublishOutcome::WordFailed;
  wordVisible(words.paperApp, 1);
  if (!wordBindDocuments(words.paperDocs, words.paperApp, true)) {
    closeEditorWord(words.paperApp, words.paperDocs);
    return PublishOutcome::WordFailed;
  }
  attachTemplateToActive(words.paperDocs);
  // Each question goes into the paper straight from its file, as opening it
  // in the copy Word, copying it whole, closing it and pasting it would: the
  // same paper without a second Writer to start and a load per question.
  // The paper is laid out and shown once it is whole: laying it out after
  // every question only costs time.
  wordHoldScreen(words.paperDocs, 1);
  if (extras.header) {
    const PaperHeaderLines& h = *extras.header;
    for (const QString& part : {h.school, h.term, h.grade, h.examType}) wordTypeText(words.paperDocs, 0, part);
    wordTypeText(words.paperDocs, 1, QString());
    typeLine(words.paperDocs, QStringLiteral("命题人：") + h.setter);
  }
  for (const PlannedSection& section : plan) {
    typeLine(words.paperDocs, section.heading);
    for (const PlannedQuestion& q : section.questions) {
      const bool placed = wordInsertDocument(words.paperDocs, bank::documentPath(questionFolder, q.document));
      // A lost Writer fails the placing; asking a visible Writer whether it
      // runs costs several calls, so a question placed is not followed by it.
      if (!placed && !paperWriterRuns(words)) return abandonPaper(words);
      if (placed && extras.showSource)
        typeLine(words.paperDocs, QStringLiteral("（") + bank::removeSpaces(q.source) + QStringLiteral("）"));
    }
    if (!paperWriterRuns(words)) return abandonPaper(words);
  }
  wordRunMacro(words.paperDocs, QStringLiteral("美化"));
  wordHoldScreen(words.paperDocs, 0);
  if (!paperWriterRuns(words)) return abandonPaper(words);
  return PublishOutcome::Published;
}

}  // namespace quorlin::workbench
