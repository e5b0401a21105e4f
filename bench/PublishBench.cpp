// Publishing a paper (two types, each question a text and a table), in one
// run, each figure beside its reference and target:
//   publish    the whole paper as 发布试卷 builds it, every Writer it needs
//              started cold: the plan from the question table, the Writers
//              started, every question placed and "美化" (median of the rounds)
//   reference  what Writer itself needs for that content: a Writer started,
//              the same questions loaded as one document (the paper of the
//              first round, saved as Word 97) and saved as Word 97 (median)
//   transfer   the time a published question takes against the office
//              layer's own transfer of the same documents (open in a second
//              Writer, "全部复制", close, "粘贴" into a new document)
// Run by hand (a visible Writer instead: leave out QUORLIN_OFFICE_HEADLESS and
// give a DISPLAY):
//   QUORLIN_OFFICE_HEADLESS=1 QT_QPA_PLATFORM=offscreen build/bin/bench_publish [--questions N] [--rounds R]
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/frame/XStorable.hpp>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/RunState.h"
#include "bank/BankLayout.h"
#include "platform/ProgramFolder.h"
#include "platform/files/Files.h"
#include "platform/ini/IniFile.h"
#include "platform/office/OfficeConnection.h"
#include "platform/office/OfficeDocument.h"
#include "platform/office/WordApp.h"
#include "platform/office/WordDocs.h"
#include "platform/table/TableEngine.h"
#include "platform/ui/Boxes.h"
#include "workbench/PublishPlan.h"
#include "workbench/PublishToWord.h"
#include "ScratchProgramFolder.h"

using namespace quorlin;

namespace {

// One question document as Word 97: a numbered question and a 2x2 table.
bool writeQuestionDoc(office::OfficeConnection& office, const QString& scratch, const QString& path) {
  // Times publishing a generated paper against two baselines in the same run. main builds a
  // subject whose question documents are copies of one Word 97 file made by writeQuestionDoc, with
  // records alternating between two types. Each round plans and publishes the paper into a fresh
  // Writer, keeps round 0's paper as one document, then measures startLoadSave on that document, a
  // bare Writer start and transferPerQuestion over all question documents. The medians are
  // combined at the end into the publish-to-reference ratio and a per-question cost against the
  // layer's transfer. A failed step exits with status 1, a bad command line with 2.
  const QString doc = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
      "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" office:version=\"1.2\" "
      "office:mimetype=\"application/vnd.oasis.opendocument.text\">\n<office:body><office:text>\n"
      "<text:p>1. 根据下表回答：甲与乙的和是多少？</text:p>\n"
      "<table:table table:name=\"表1\"><table:table-column table:number-columns-repeated=\"2\"/>"
      "<table:table-row><table:table-cell><text:p>甲</text:p></table:table-cell>"
      "<table:table-cell><text:p>乙</text:p></table:table-cell></table:table-row>"
      "<table:table-row><table:table-cell><text:p>3</text:p></table:table-cell>"
      "<table:table-cell><text:p>4</text:p></table:table-cell></table:table-row></table:table>\n"
      "<text:p>答：____</text:p>\n</office:text></office:body></office:document>\n");
  QFile file(scratch);
  if (!file.open(QIODevice::WriteOnly) || file.write(doc.toUtf8()) <= 0) return false;
  file.close();
  auto model = office::loadDocument(office, scratch, true);
  if (!model.is()) return false;
  bool ok = false;
  try {
    office::CallWatch watch(office);
    css::uno::Reference<css::frame::XStorable> storable(model, css::uno::UNO_QUERY_THROW);
    css::uno::Sequence<css::beans::PropertyValue> args(1);
    args.getArray()[0].Name = "FilterName";
    args.getArray()[0].Value <<= rtl::OUString("MS Word 97");
    // toEncoded percent-encodes non-ASCII characters, so the URL is plain ASCII and
    // createFromAscii keeps the Chinese folder names intact.
    const QByteArray url = QUrl::fromLocalFile(path).toEncoded();
    storable->storeToURL(rtl::OUString::createFromAscii(url.constData()), args);
    ok = true;
  } catch (...) {
  }
  // The model is closed whether or not the store succeeded.
  office::closeDocument(model);
  return ok;
}

double ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

template <typename T>
T median(std::vector<T> v) {
  // Sorts a copy and returns the upper middle, v[1] of two values; an empty vector gives T{},
  // which is 0 for doubles.
  std::sort(v.begin(), v.end());
  return v.empty() ? T{} : v[v.size() / 2];
}

// The layer's own transfer of every document into a new paper, per question,
// between two Writers of its own (one transfer first, so that both have
// loaded the filters).
double transferPerQuestion(const QStringList& documents) {
  office::WordApp paperApp, copyApp;
  office::WordDocs paper, copy;
  if (!office::wordStart(paperApp) || !office::wordStart(copyApp) || !office::wordBindDocuments(paper, paperApp, true) ||
      !office::wordBindDocuments(copy, copyApp, false))
    return -1;
  std::vector<double> each;
  // i starts at −1: that pass transfers documents[0] and is not recorded, so 50 documents mean 51
  // transfers, 50 of them timed.
  for (int i = -1; i < documents.size(); ++i) {
    QElapsedTimer t;
    t.start();
    if (!office::wordOpenDocument(copy, documents.at(std::max(0, i)))) return -1;
    // Only the open is checked here; the macros' results are not.
    office::wordRunMacro(copy, QStringLiteral("全部复制"));
    office::wordCloseDocuments(copy);
    office::wordRunMacro(paper, QStringLiteral("粘贴"));
    if (i >= 0) each.push_back(ms(t));
  }
  // The paper is closed and both Writers released before averaging.
  office::wordCloseDocuments(paper);
  office::wordReleaseDocuments(paper);
  office::wordReleaseApp(paperApp);
  office::wordReleaseDocuments(copy);
  office::wordReleaseApp(copyApp);
  double sum = 0;
  for (double v : each) sum += v;
  // Mean in milliseconds per document over the timed passes.
  return sum / each.size();
}

// A Writer started, the document loaded and saved as Word 97; -1 on failure.
double startLoadSave(const QString& document, const QString& savedAs) {
  QElapsedTimer timer;
  // The timer starts before the Writer is created, so the figure covers start, bind, open and
  // save, and it is read before closing.
  timer.start();
  office::WordApp app;
  office::WordDocs docs;
  if (!office::wordStart(app) || !office::wordBindDocuments(docs, app, false) ||
      !office::wordOpenDocument(docs, document))
    return -1;
  auto active = office::wordActiveDocument(docs);
  if (!active || !active->save(savedAs)) return -1;
  const double took = ms(timer);
  // The document handle is dropped before closeEditorWord, so none is held across the close.
  active.reset();
  workbench::closeEditorWord(app, docs);
  return took;
}

int intOption(int argc, char** argv, const char* name, int fallback) {
  // The first match wins; a flag with no value after it is not seen, and a value atoi cannot read
  // becomes 1.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], name) == 0) return std::max(1, atoi(argv[i + 1]));
  return fallback;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  for (int i = 1; i < argc; i += 2) {
    // Arguments must come as flag-value pairs: each odd position must be --questions or --rounds
    // with a value after it, so --rounds 5 --questions exits with status 2.
    if ((std::strcmp(argv[i], "--questions") != 0 && std::strcmp(argv[i], "--rounds") != 0) || i + 1 >= argc) {
      std::fprintf(stderr, "usage: bench_publish [--questions N] [--rounds R]\n");
      return 2;
    }
  }
  const int questions = intOption(argc, argv, "--questions", 50);
  const int rounds = intOption(argc, argv, "--rounds", 3);
  ui::boxscript::start();

  QTemporaryDir dir;
  bench::useScratchProgramFolder(dir.path());

  // Subject under 题库/数学 in the temporary directory; the question table is the only table created.
  const QString subject = dir.path() + QStringLiteral("/题库/数学");
  QDir().mkpath(subject);
  const bank::SubjectFiles files = bank::filesFromSubjectPath(subject);
  table::TableEngine::createTable(files.questionTable, bank::questionTableFields());
  const QStringList types = {QStringLiteral("选择题"), QStringLiteral("解答题")};

  // Only the first document is converted; the Writer that does it lives in the block below and
  // ends with it.
  const QString first = files.questionFolder + QStringLiteral("/1.doc");
  {
    office::WordApp writer;
    if (!office::wordStart(writer)) {
      std::fprintf(stderr, "LibreOffice does not start\n");
      return 1;
    }
    if (!writeQuestionDoc(*writer.connection(), dir.path() + QStringLiteral("/q.fodt"), first)) {
      std::fprintf(stderr, "cannot write a question document\n");
      return 1;
    }
  }
  QStringList paper, documents;
  table::TableEngine& engine = table::tables();
  engine.openTable(files.questionTable);
  for (int i = 1; i <= questions; ++i) {
    const QString name = bank::documentName(i);
    // Every later question is a file copy of the first, so all documents have the same content.
    if (i > 1) files::copyFile(first, bank::documentPath(files.questionFolder, name));
    // types.at(i % 2) alternates: odd i take 解答题, even i 选择题, so 50 questions give 25 of each.
    engine.appendRecord({QStringLiteral("代数"), QStringLiteral("方程"), QStringLiteral("一元一次方程"),
                         QStringLiteral("解方程"), name, types.at(i % 2), QStringLiteral("高三"), 2,
                         QStringLiteral("admin"), QStringLiteral("来源"), 0, QStringLiteral("题%1").arg(i), false});
    paper.append(name);
    documents.append(bank::documentPath(files.questionFolder, name));
  }
  engine.closeAllTables();
  // The run state's subject is set to this one after the table is closed.
  runState().currentSubjectPath = subject;

  const QString oneDocument = dir.path() + QStringLiteral("/paper.doc");
  const QString savedAgain = dir.path() + QStringLiteral("/paper-saved.doc");
  std::vector<double> totals, references, starts, transfers;
  for (int r = 0; r < rounds; ++r) {
    office::WordApp paperApp;
    office::WordDocs paperDocs;
    QElapsedTimer timer;
    timer.start();
    // The timer spans planning and publishing, including every Writer started for the paper, since
    // paperApp starts empty each round.
    const workbench::PublishPlan plan = workbench::planPaper(files.questionTable, types, paper);
    const auto outcome =
        workbench::publishToWord({paperApp, paperDocs}, plan, files.questionFolder);
    // The time is pushed before the outcome check; a failed publish ends the run anyway.
    totals.push_back(ms(timer));
    if (outcome != workbench::PublishOutcome::Published) {
      std::fprintf(stderr, "publishing failed\n");
      return 1;
    }
    // Only round 0's paper is saved; every round's reference loads that same file.
    if (r == 0) {
      auto published = office::wordActiveDocument(paperDocs);
      if (!published || !published->save(oneDocument)) {
        std::fprintf(stderr, "cannot save the paper as one document\n");
        return 1;
      }
    }
    workbench::closeEditorWord(paperApp, paperDocs);

    const double reference = startLoadSave(oneDocument, savedAgain);
    if (reference < 0) {
      std::fprintf(stderr, "the reference failed\n");
      return 1;
    }
    references.push_back(reference);

    office::WordApp probe;
    timer.restart();
    // A bare start, released without being quit, gives the Writer start taken off the publishing
    // time below.
    office::wordStart(probe);
    starts.push_back(ms(timer));
    office::wordReleaseApp(probe);

    const double transfer = transferPerQuestion(documents);
    if (transfer < 0) {
      std::fprintf(stderr, "the transfer failed\n");
      return 1;
    }
    transfers.push_back(transfer);
  }
  const double total = median(totals);
  const double reference = median(references);
  // Ratio of medians: a 2,000 ms publish against an 800 ms reference gives 2.50 x.
  const double ratio = total / reference;
  const double start = median(starts);
  // The per-question cost leaves out one Writer start: 2,000 ms total, 600 ms start and 50
  // questions give 28 ms, and against a 25 ms transfer that prints 1.12 x.
  const double perQuestion = (total - start) / questions;
  const double transfer = median(transfers);
  const double perTransfer = perQuestion / transfer;
  // The label reports which kind of Writer the office layer ran.
  std::printf("%s Writer, %d questions, median of %d rounds\n", office::officeHeadless() ? "headless" : "visible",
              questions, rounds);
  std::printf("publish a %d-question paper, Writer start included   %8.0f ms   target <= 2500 ms%s"
              "   (min %.0f, max %.0f)\n",
              questions, total, total <= 2500 ? "" : "  MISSED", *std::min_element(totals.begin(), totals.end()),
              *std::max_element(totals.begin(), totals.end()));
  std::printf("reference: a Writer started, the %d questions loaded as one document, saved   %8.0f ms"
              "   (min %.0f, max %.0f)\n",
              questions, reference, *std::min_element(references.begin(), references.end()),
              *std::max_element(references.begin(), references.end()));
  std::printf("publish against the reference   %8.2f x   target <= 4.00 x%s\n", ratio,
              ratio <= 4.0 ? "" : "  MISSED");
  std::printf("a published question against the transfer   %8.2f x   target <= 1.30 x%s"
              "   (%.0f ms against %.1f ms; Writer start %.0f ms)\n",
              perTransfer, perTransfer <= 1.3 ? "" : "  MISSED", perQuestion, transfer, start);
  // The status is 0 whatever the targets; MISSED appears only in the printout.
  return 0;
}
