#pragma once
// Builds a published paper in Word from a plan: a new document in the paper
// Word (its pair left running and the paper open, unsaved), each question
// placed whole under its type heading, as opening it in the copy Word,
// copying and pasting it gives.
#include <QString>

#include <optional>

#include "workbench/PublishPlan.h"

namespace quorlin::office {
class WordApp;
class WordDocs;
}  // namespace quorlin::office

namespace quorlin::workbench {

// The Word pair of a workbench window the paper is built in. Each question's
// document goes straight into the paper, so the window's copy Word is not
// needed for publishing.
struct WordPairs {
  office::WordApp& paperApp;   // Word程序1
  office::WordDocs& paperDocs;  // Word文档集1
};

// The header lines of a wizard paper: school, term, grade and kind of
// examination on one line, "命题人：" and the setter on the next.
struct PaperHeaderLines {
  QString school;
  QString term;
  QString grade;
  QString examType;
  QString setter;
};

struct PublishExtras {
  std::optional<PaperHeaderLines> header;
  // A line "（来源）" after every pasted question.
  bool showSource = false;
};

enum class PublishOutcome {
  Published,
  // The paper Word still held a question opened for editing: it was told
  // and shut down; nothing was published.
  EditorWordClosed,
  // Word could not be started or given a new document: nothing was published.
  WordFailed,
  // A Writer died or stopped answering before the paper was finished: the
  // teacher was told, and the paper Writer was ended.
  WriterLost,
};

// Publishes the plan; the questions' documents lie in questionFolder. The
// macro results are not tested: a question whose document does not open is
// left out, the rest goes on; but when either Writer is lost on the way the
// paper is not reported as published.
PublishOutcome publishToWord(WordPairs words, const PublishPlan& plan, const QString& questionFolder,
                             const PublishExtras& extras = {});

// Shuts the paper Word down: its active document closed (unsaved changes
// dropped), the documents released, the application quit and released.
void closeEditorWord(office::WordApp& app, office::WordDocs& docs);

}  // namespace quorlin::workbench
