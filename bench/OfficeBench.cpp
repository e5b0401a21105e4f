// The office layer's own timings, with headless LibreOffice:
//   start + connect        a new application component, wordStart (first start
//                          of the run, which also prepares the profile
//                          template, and the starts after it)
//   question transfer      open a question document in a second instance,
//                          "全部复制", close, "粘贴" into the paper; averaged
//                          over 50 small question documents
//   preview                warm preview frame, from framerOpen to the first
//                          page painted with ink
// Run by hand:
//   QUORLIN_OFFICE_HEADLESS=1 QT_QPA_PLATFORM=offscreen build/bin/bench_office [questions] [starts]
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/frame/XStorable.hpp>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/office/OfficeConnection.h"
#include "platform/office/OfficeDocument.h"
#include "platform/office/PreviewFrame.h"
#include "platform/office/WordApp.h"
#include "platform/office/WordDocs.h"
#include "platform/ui/Boxes.h"

using namespace quorlin;
using namespace quorlin::office;

namespace {

// Times the office layer directly against LibreOffice: repeated application starts with the first
// reported on its own, the transfer of generated Word 97 question documents from a second instance
// into a paper through the 全部复制 and 粘贴 macros, and a warm preview until the frame shows dark
// pixels. ms turns a timer's nanoseconds into milliseconds for every figure; Series collects them
// and report prints mean, median and maximum against a target. The transfer and preview sections
// each run once untimed before the runs they count.
double ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// Collects one figure per run; every statistic returns 0 for an empty series, so a section with no
// runs prints zeros.
struct Series {
  std::vector<double> values;
  void add(double v) { values.push_back(v); }
  double mean() const {
    double s = 0;
    for (double v : values) s += v;
    return values.empty() ? 0 : s / values.size();
  }
  double median() const {
    if (values.empty()) return 0;
    // Sorts a copy, so values keep their insertion order, and takes the upper middle: of 4 values
    // it returns the third smallest.
    auto v = values;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }
  double max() const { return values.empty() ? 0 : *std::max_element(values.begin(), values.end()); }
};

void report(const char* name, const Series& s, double target) {
  // MISSED is judged on the mean, so one slow run can fail a target the median meets; an empty
  // series has mean 0 and never misses.
  std::printf("%-34s mean %8.1f ms  median %8.1f ms  max %8.1f ms  (n=%zu, target <= %.0f ms)%s\n", name, s.mean(),
              s.median(), s.max(), s.values.size(), target, s.mean() <= target ? "" : "  MISSED");
}

// A small question document as Word 97: question n, options, and every third
// one a 2x2 table.
bool writeQuestionDoc(OfficeConnection& office, const QString& scratch, const QString& path, int n) {
  // n = 4 gives 4. 已知 x + 4 = 12, with options A. 8, B. 4, C. 5, D. 16.
  QString body = QStringLiteral("<text:p>%1. 已知 x + %1 = %2，求 x 的值。</text:p>\n"
                                "<text:p>A. %3  B. %4  C. %5  D. %6</text:p>\n")
                     .arg(n).arg(n * 3).arg(n * 2).arg(n).arg(n + 1).arg(n * 4);
  // Every third question (3, 6, 9, …) also carries the 2x2 table, so the set mixes plain and
  // tabled documents.
  if (n % 3 == 0)
    body += QStringLiteral(
        "<table:table table:name=\"表1\"><table:table-column table:number-columns-repeated=\"2\"/>"
        "<table:table-row><table:table-cell><text:p>甲</text:p></table:table-cell>"
        "<table:table-cell><text:p>乙</text:p></table:table-cell></table:table-row>"
        "<table:table-row><table:table-cell><text:p>3</text:p></table:table-cell>"
        "<table:table-cell><text:p>4</text:p></table:table-cell></table:table-row></table:table>\n");
  const QString doc = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
      "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" office:version=\"1.2\" "
      "office:mimetype=\"application/vnd.oasis.opendocument.text\">\n<office:body><office:text>\n") +
      body + QStringLiteral("</office:text></office:body></office:document>\n");
  // The same scratch path is rewritten for every question; only the converted .doc at path is
  // kept.
  QFile file(scratch);
  if (!file.open(QIODevice::WriteOnly) || file.write(doc.toUtf8()) <= 0) return false;
  file.close();
  auto model = loadDocument(office, scratch, true);
  if (!model.is()) return false;
  bool ok = false;
  try {
    // CallWatch is held over the conversion calls; any exception, including a failed query for
    // XStorable, leaves ok false.
    CallWatch watch(office);
    css::uno::Reference<css::frame::XStorable> storable(model, css::uno::UNO_QUERY_THROW);
    css::uno::Sequence<css::beans::PropertyValue> args(1);
    args.getArray()[0].Name = "FilterName";
    args.getArray()[0].Value <<= rtl::OUString("MS Word 97");
    storable->storeToURL(toFileUrl(path), args);
    ok = true;
  } catch (...) {
  }
  // The loaded model is closed on success and on failure alike.
  closeDocument(model);
  return ok;
}

bool hasInk(QWidget& w) {
  const QImage shot = w.grab().toImage();
  // Only every second pixel in each direction is sampled, a quarter of the image; a pixel with
  // gray below 100, such as black text at 0, counts as ink, while light gray near 200 does not.
  for (int y = 0; y < shot.height(); y += 2)
    for (int x = 0; x < shot.width(); x += 2)
      if (qGray(shot.pixel(x, y)) < 100) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  // Defaults are 50 questions and 5 starts; non-numeric or non-positive arguments become 1.
  const int questions = argc > 1 ? std::max(1, atoi(argv[1])) : 50;
  const int starts = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
  ui::boxscript::start();
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;

  // Start + connect.
  Series firstStart, start;
  // starts + 1 starts run, the first into firstStart; each application is quit and released in its
  // own iteration, so every start begins anew.
  for (int i = 0; i <= starts; ++i) {
    WordApp app;
    QElapsedTimer t;
    t.start();
    if (!wordStart(app)) {
      std::fprintf(stderr, "LibreOffice does not start\n");
      return 1;
    }
    (i == 0 ? firstStart : start).add(ms(t));
    wordQuitApplication(app);
    wordReleaseApp(app);
  }

  // Question transfer: the paper in the first instance, the questions opened
  // in the second.
  WordApp paperApp, questionApp;
  WordDocs paper, question;
  // Any start or bind failure ends the run with status 1.
  if (!wordStart(paperApp) || !wordStart(questionApp) || !wordBindDocuments(paper, paperApp, true) ||
      !wordBindDocuments(question, questionApp, false))
    return 1;
  QStringList docs;
  for (int i = 1; i <= questions; ++i) {
    const QString path = dir.filePath(QStringLiteral("%1.doc").arg(i));
    // Each document is converted through the question instance's own connection.
    if (!writeQuestionDoc(*questionApp.connection(), dir.filePath(QStringLiteral("q.fodt")), path, i)) return 1;
    docs << path;
  }
  Series open, copy, close, paste, transfer;
  // One transfer first so that both offices have loaded the filters involved.
  for (int round = 0; round < 2; ++round) {
    // Round 0 transfers docs[0] once and discards its times; round 1 times every question.
    for (int i = 0; i < (round == 0 ? 1 : questions); ++i) {
      QElapsedTimer t, all;
      all.start();
      t.start();
      if (!wordOpenDocument(question, docs[i])) return 1;
      const double tOpen = ms(t);
      t.restart();
      if (!wordRunMacro(question, QStringLiteral("全部复制"))) return 1;
      const double tCopy = ms(t);
      t.restart();
      // Closing comes between the copy and the paste, so its cost is part of the whole transfer as
      // well as its own figure.
      wordCloseDocuments(question);
      const double tClose = ms(t);
      t.restart();
      if (!wordRunMacro(paper, QStringLiteral("粘贴"))) return 1;
      const double tPaste = ms(t);
      if (round == 0) continue;
      open.add(tOpen);
      copy.add(tCopy);
      close.add(tClose);
      paste.add(tPaste);
      // The whole transfer has its own timer, so it also includes the small gaps between the four
      // parts.
      transfer.add(ms(all));
    }
  }

  // Preview, warm: the frame's office answers and has converted once.
  Series preview;
  {
    PreviewFrame frame;
    frame.resize(600, 800);
    frame.show();
    // docs[0] is opened untimed to warm the frame; the timed opens are docs[1] to docs[20] at
    // most, and none when questions is 1, which leaves the series empty.
    if (!frame.framerOpen(docs[0], true, QStringLiteral("Word.Document"))) return 1;
    for (int i = 1; i < std::min<int>(questions, 21); ++i) {
      frame.framerClose();
      // Events left by the close are handled before the timer starts, so they are not counted.
      QApplication::processEvents();
      QElapsedTimer t;
      t.start();
      if (!frame.framerOpen(docs[i], true, QStringLiteral("Word.Document"))) return 1;
      while (!hasInk(frame) && t.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 5);
      preview.add(ms(t));
    }
  }

  report("start + connect (first of the run)", firstStart, 1500);
  report("start + connect", start, 1500);
  report("transfer: open", open, 80);
  report("transfer: 全部复制", copy, 80);
  report("transfer: close", close, 80);
  report("transfer: 粘贴", paste, 80);
  report("question transfer", transfer, 80);
  report("preview to first page (warm)", preview, 250);
  // The status is 0 whenever every step ran; missed targets show only in the printout.
  return 0;
}
