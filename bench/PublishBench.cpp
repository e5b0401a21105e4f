// Publishing a paper (two types, each question a text and a table), in one
// run, one row per figure with its target:
//   publish   the whole paper with a warm copy Writer: the plan from the
//             question table, the paper Writer started, every question opened,
//             copied and pasted, and "美化" (median of the rounds)
//   ratio     the time a published question takes against the office layer's
//             own transfer of the same documents measured in this run (open in
//             a second Writer, "全部复制", close, "粘贴" into a new document)
// Run by hand (a visible Writer instead: leave out QUORLIN_OFFICE_HEADLESS and
// give a DISPLAY):
//   QUORLIN_OFFICE_HEADLESS=1 QT_QPA_PLATFORM=offscreen build/bin/bench_publish [all|publish|ratio] [questions] [rounds]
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
    const QByteArray url = QUrl::fromLocalFile(path).toEncoded();
    storable->storeToURL(rtl::OUString::createFromAscii(url.constData()), args);
    ok = true;
  } catch (...) {
  }
  office::closeDocument(model);
  return ok;
}

double ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

template <typename T>
T median(std::vector<T> v) {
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
  for (int i = -1; i < documents.size(); ++i) {
    QElapsedTimer t;
    t.start();
    if (!office::wordOpenDocument(copy, documents.at(std::max(0, i)))) return -1;
    office::wordRunMacro(copy, QStringLiteral("全部复制"));
    office::wordCloseDocuments(copy);
    office::wordRunMacro(paper, QStringLiteral("粘贴"));
    if (i >= 0) each.push_back(ms(t));
  }
  office::wordCloseDocuments(paper);
  office::wordReleaseDocuments(paper);
  office::wordReleaseApp(paperApp);
  office::wordReleaseDocuments(copy);
  office::wordReleaseApp(copyApp);
  double sum = 0;
  for (double v : each) sum += v;
  return sum / each.size();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("all");
  const int questions = argc > 2 ? std::max(1, atoi(argv[2])) : 50;
  const int rounds = argc > 3 ? std::max(1, atoi(argv[3])) : 3;
  if (mode != QStringLiteral("all") && mode != QStringLiteral("publish") && mode != QStringLiteral("ratio")) {
    std::fprintf(stderr, "usage: bench_publish [all|publish|ratio] [questions] [rounds]\n");
    return 2;
  }
  ui::boxscript::start();

  QTemporaryDir dir;
  bench::useScratchProgramFolder(dir.path());

  const QString subject = dir.path() + QStringLiteral("/题库/数学");
  QDir().mkpath(subject);
  const bank::SubjectFiles files = bank::filesFromSubjectPath(subject);
  table::TableEngine::createTable(files.questionTable, bank::questionTableFields());
  const QStringList types = {QStringLiteral("选择题"), QStringLiteral("解答题")};

  office::WordApp copyApp;
  if (!office::wordStart(copyApp)) {
    std::fprintf(stderr, "LibreOffice does not start\n");
    return 1;
  }
  const QString first = files.questionFolder + QStringLiteral("/1.doc");
  if (!writeQuestionDoc(*copyApp.connection(), dir.path() + QStringLiteral("/q.fodt"), first)) {
    std::fprintf(stderr, "cannot write a question document\n");
    return 1;
  }
  QStringList paper, documents;
  table::TableEngine& engine = table::tables();
  engine.openTable(files.questionTable);
  for (int i = 1; i <= questions; ++i) {
    const QString name = bank::documentName(i);
    if (i > 1) files::copyFile(first, bank::documentPath(files.questionFolder, name));
    engine.appendRecord({QStringLiteral("代数"), QStringLiteral("方程"), QStringLiteral("一元一次方程"),
                         QStringLiteral("解方程"), name, types.at(i % 2), QStringLiteral("高三"), 2,
                         QStringLiteral("admin"), QStringLiteral("来源"), 0, QStringLiteral("题%1").arg(i), false});
    paper.append(name);
    documents.append(bank::documentPath(files.questionFolder, name));
  }
  engine.closeAllTables();
  runState().currentSubjectPath = subject;

  std::vector<double> totals, starts, transfers;
  for (int r = 0; r < rounds; ++r) {
    office::WordApp paperApp;
    office::WordDocs paperDocs;
    office::WordDocs copyDocs;
    QElapsedTimer timer;
    timer.start();
    const workbench::PublishPlan plan = workbench::planPaper(files.questionTable, types, paper);
    const auto outcome =
        workbench::publishToWord({paperApp, paperDocs, copyApp, copyDocs}, plan, files.questionFolder);
    totals.push_back(ms(timer));
    if (outcome != workbench::PublishOutcome::Published) {
      std::fprintf(stderr, "publishing failed\n");
      return 1;
    }
    workbench::closeEditorWord(paperApp, paperDocs);
    office::wordReleaseDocuments(copyDocs);

    office::WordApp probe;
    timer.restart();
    office::wordStart(probe);
    starts.push_back(ms(timer));
    office::wordReleaseApp(probe);

    if (mode != QStringLiteral("publish")) {
      const double transfer = transferPerQuestion(documents);
      if (transfer < 0) {
        std::fprintf(stderr, "the transfer failed\n");
        return 1;
      }
      transfers.push_back(transfer);
    }
  }
  const double total = median(totals);
  const double start = median(starts);
  const double perQuestion = (total - start) / questions;
  std::printf("%s Writer, %d questions, median of %d rounds\n", office::officeHeadless() ? "headless" : "visible",
              questions, rounds);
  if (mode != QStringLiteral("ratio"))
    std::printf("publish a paper, paper Writer start included   %8.0f ms   target <= 5000 ms%s"
                "   (start %.0f ms, %.0f ms a question; min %.0f, max %.0f)\n",
                total, total <= 5000 ? "" : "  MISSED", start, perQuestion,
                *std::min_element(totals.begin(), totals.end()), *std::max_element(totals.begin(), totals.end()));
  if (mode != QStringLiteral("publish")) {
    const double transfer = median(transfers);
    const double ratio = perQuestion / transfer;
    std::printf("a published question against the transfer       %8.2f x    target <= 1.30 x%s"
                "   (%.0f ms against %.1f ms)\n",
                ratio, ratio <= 1.3 ? "" : "  MISSED", perQuestion, transfer);
  }
  return 0;
}
