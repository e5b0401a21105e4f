// Time from 保存 to the next question selected in Writer, with a warm
// Writer and a subject of 10,000 records. Run by hand:
//   QUORLIN_OFFICE_HEADLESS=1 QT_QPA_PLATFORM=offscreen build/bin/bench_entry_save [saves] [typed|listed]
// "typed": question numbers typed as text; "listed": numbered by Writer's
// list numbering, each question with two bracketed parts.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/RunState.h"
#include "bank/BankLayout.h"
#include "bank/CatalogueStore.h"
#include "bank/QuestionEntryWindow.h"
#include "bank/QuestionFiling.h"
#include "platform/ProgramFolder.h"
#include "platform/files/Files.h"
#include "platform/ini/IniFile.h"
#include "platform/office/WordApp.h"
#include "platform/office/WordDocs.h"
#include "platform/table/TableEngine.h"
#include "platform/ui/Boxes.h"
#include "ScratchProgramFolder.h"

using namespace quorlin;

namespace {

// Drives the real question-entry window against Writer to time a save, from the 保存 click to the
// next question being selected. makeSubject builds a subject with 10,000 records and a catalogue
// of 20 knowledge points, and sets the run state's bank, subject and user; writeWorksheet produces
// the document the window opens. main opens the worksheet through a scripted box, chooses two
// knowledge points, warms up with one save and times the rest. It then reopens the worksheet and
// times the save's three parts called one by one. boxscript is started before any box can appear,
// and every click on 打开 is preceded by answerText.
constexpr int kRecords = 10000;

// A worksheet of numbered questions, each with a text of its own.
bool writeWorksheet(const QString& path, int questions, bool listed) {
  QString body;
  // Listed mode wraps every question in one list with the 题号 style declared below, whose level-1
  // numbering prints 1., 2., …, so the numbers come from Writer rather than the text.
  if (listed) body += QStringLiteral("<text:list text:style-name=\"题号\">\n");
  for (int i = 1; i <= questions; ++i) {
    if (listed) {
      // Each list item is a question paragraph plus two bracketed part paragraphs; i = 4 gives
      // 第4题：已知 x + 4 = 12 followed by （1） and （2）.
      body += QStringLiteral("<text:list-item><text:p>第%1题：已知 x + %1 = %2，求 x 的值。</text:p>"
                             "<text:p>（1）写出方程；</text:p><text:p>（2）解方程。</text:p></text:list-item>\n")
                  .arg(i)
                  .arg(i * 3);
      continue;
    }
    // Typed mode writes the number into the text, then a score line from i % 7 + 3, which stays
    // within 3 to 9; i = 5 gives 5. 第5题 … = 15 and a score of 8.
    body += QStringLiteral("<text:p>%1. 第%1题：已知 x + %1 = %2，求 x 的值。</text:p>\n").arg(i).arg(i * 3);
    body += QStringLiteral("<text:p>（本题满分 %1 分）</text:p>\n").arg(i % 7 + 3);
  }
  if (listed) body += QStringLiteral("</text:list>\n");
  // Flat single-file ODF XML; the list style is declared in both modes but only the listed body
  // uses it.
  const QString doc = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\" "
      "office:mimetype=\"application/vnd.oasis.opendocument.text\">\n<office:automatic-styles>"
      "<text:list-style style:name=\"题号\"><text:list-level-style-number text:level=\"1\" "
      "style:num-suffix=\".\" style:num-format=\"1\"/></text:list-style></office:automatic-styles>"
      "<office:body><office:text>\n") +
      body + QStringLiteral("</office:text></office:body></office:document>\n");
  QFile file(path);
  // False when the file cannot be opened or nothing is written.
  return file.open(QIODevice::WriteOnly) && file.write(doc.toUtf8()) > 0;
}

bool makeSubject(const QString& bankDir, const QString& subject) {
  const QString s = bankDir + QLatin1Char('/') + subject;
  // Each step returns false at the first failure, before the run state is touched.
  if (!QDir().mkpath(s)) return false;
  const bank::SubjectFiles files = bank::filesFromSubjectPath(s);
  if (!table::TableEngine::createTable(files.questionTable, bank::questionTableFields())) return false;
  if (!table::TableEngine::createTable(files.catalogueTable, bank::catalogueTableFields())) return false;
  // The subject's question counter starts at 10,000, matching the records appended below, and the
  // subject has the single question type 解答题.
  ini::writeValue(files.subjectConfig, bank::kNumberSection, bank::kNumberKey, QString::number(kRecords));
  ini::writeValue(files.subjectConfig, bank::kTypeSection, bank::kTypeCountKey, QStringLiteral("1"));
  ini::writeValue(files.subjectConfig, bank::kTypeSection, QStringLiteral("题型1"), QStringLiteral("解答题"));

  bank::NumberedTree tree = bank::makeCatalogueTree();
  // Catalogue: the subject, then 代数, 方程, 一元一次方程 and twenty knowledge points 知识点0 to 知识点19 under
  // that section.
  tree.add(0, subject, 1, 2);
  const int course = tree.add(1, QStringLiteral("代数"), 3, 3);
  const int chapter = tree.add(course, QStringLiteral("方程"), 3, 3);
  const int section = tree.add(chapter, QStringLiteral("一元一次方程"), 3, 3);
  for (int k = 0; k < 20; ++k) tree.add(section, QStringLiteral("知识点%1").arg(k), 3, 3);
  if (!bank::saveCatalogue(tree, files.catalogueTable)) return false;

  table::TableEngine& engine = table::tables();
  if (!engine.openTable(files.questionTable)) return false;
  for (int i = 1; i <= kRecords; ++i) {
    // Knowledge point i % 20 matches one of the 20 catalogue entries, the document is i.doc and
    // the text is unique per record.
    engine.appendRecord({QStringLiteral("代数"), QStringLiteral("方程"), QStringLiteral("一元一次方程"),
                         QStringLiteral("知识点%1").arg(i % 20), QStringLiteral("%1.doc").arg(i),
                         QStringLiteral("解答题"), QStringLiteral("提高"), i % 5, QStringLiteral("admin"),
                         QStringLiteral("来源"), 0, QStringLiteral("%1.已有的题目第%1道，内容各不相同。").arg(i),
                         false});
  }
  // Tables are closed here, so none is left open when the window is built, and the run state then
  // names this bank, subject and the user admin.
  engine.closeAllTables();
  runState().currentBankDir = bankDir;
  runState().currentSubjectPath = s;
  runState().currentUserName = QStringLiteral("admin");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Saves default to 20; a non-numeric or non-positive argument becomes 1 through std::max.
  const int saves = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
  // Only the exact word listed picks the list-numbered worksheet; anything else means typed.
  const bool listed = argc > 2 && QByteArray(argv[2]) == "listed";
  ui::boxscript::start();

  QTemporaryDir dir;
  bench::useScratchProgramFolder(dir.path());

  const QString bankDir = dir.path() + QStringLiteral("/题库");
  QDir().mkpath(bankDir);
  QElapsedTimer setup;
  setup.start();
  if (!makeSubject(bankDir, QStringLiteral("数学"))) {
    std::fprintf(stderr, "cannot make the bank\n");
    return 1;
  }
  const QString worksheet = dir.path() + QStringLiteral("/worksheet.fodt");
  // saves + 2 questions: the first is selected before the warm-up save, and each of the saves + 1
  // saves moves on by one, so 20 saves end on question 22.
  if (!writeWorksheet(worksheet, saves + 2, listed)) return 1;
  std::printf("bank of %d records made in %lld ms\n", kRecords, static_cast<long long>(setup.elapsed()));

  bank::QuestionEntryWindow window(nullptr);
  window.show();
  // The worksheet path is queued before the click that uses it.
  ui::boxscript::answerText(worksheet);
  window.findChild<QPushButton*>(QStringLiteral("打开按钮"))->click();
  if (office::wordStarted(window.wordApp()) != 1) {
    std::fprintf(stderr, "Writer did not start\n");
    return 1;
  }
  auto* all = window.findChild<QComboBox*>(QStringLiteral("多知识点组合框"));
  // Items 3 and 11 are chosen; activated is emitted by hand because QComboBox emits it only on
  // user interaction, not on setCurrentIndex.
  for (int k : {3, 11}) {
    all->setCurrentIndex(k);
    emit all->activated(k);
  }
  window.findChild<QPushButton*>(QStringLiteral("选中当前题按钮"))->click();

  // One save warms Writer's export path; it is not counted.
  QPushButton* save = window.findChild<QPushButton*>(QStringLiteral("保存按钮"));
  // Warm-up save, not recorded.
  save->click();
  std::vector<double> times;
  for (int i = 0; i < saves; ++i) {
    QElapsedTimer t;
    t.start();
    // click() runs the button's directly connected handlers before returning, so each time spans
    // the save as handled there.
    save->click();
    times.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
  }
  const int filed = [&] {
    table::TableEngine& engine = table::tables();
    // The table is opened under the separate name 計数-free alias 计数 and only that alias is closed;
    // -1 means it could not be opened.
    if (!engine.openTable(bank::currentSubjectFiles().questionTable, QStringLiteral("计数"))) return -1;
    const int n = engine.recordCount();
    engine.closeTable(QStringLiteral("计数"));
    return n;
  }();
  std::sort(times.begin(), times.end());
  double sum = 0;
  for (double v : times) sum += v;
  std::printf("保存 to next question selected, %s worksheet, %d saves, 2 knowledge points each, %d records at the end:\n",
              listed ? "list-numbered" : "typed", saves, filed);
  // The median is the upper middle after sorting, index 10 of 20 times; times is never empty
  // because saves is at least 1.
  std::printf("  median %.1f ms, mean %.1f ms, max %.1f ms (target <= 300 ms)\n", times[times.size() / 2],
              sum / static_cast<double>(times.size()), times.back());
  std::printf("  boxes shown: %zu\n", ui::boxscript::shown().size() - 1);

  // Where the time goes: the three parts of a save, run one by one.
  std::vector<double> macro, filing, next;
  bank::QuestionAttributes attributes;
  attributes.course = QStringLiteral("代数");
  attributes.userName = QStringLiteral("admin");
  attributes.source = QStringLiteral("来源");
  // The same two knowledge points the window was given, read from the same combo items.
  const QStringList points = {all->itemText(3), all->itemText(11)};
  // A second answer is queued because the worksheet is opened again; 选中下一题 then selects a question
  // for the part timings.
  ui::boxscript::answerText(worksheet);
  window.findChild<QPushButton*>(QStringLiteral("打开按钮"))->click();
  window.findChild<QPushButton*>(QStringLiteral("选中下一题按钮"))->click();
  const auto ms = [](QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; };
  for (int i = 0; i < saves; ++i) {
    QElapsedTimer t;
    t.start();
    // The parts run in a save's order: Writer's 保存 macro, filing the record directly, then 下一题, 滚屏
    // and the after-select step that bring Writer to the next question.
    office::wordRunMacro(window.wordDocs(), QStringLiteral("保存"));
    macro.push_back(ms(t));
    t.restart();
    // Each round files one more record, so the table grows past the count printed above.
    bank::fileQuestion(bank::currentSubjectFiles(), attributes, points, {});
    filing.push_back(ms(t));
    t.restart();
    office::wordRunMacro(window.wordDocs(), QStringLiteral("下一题"));
    office::wordRunMacro(window.wordDocs(), QStringLiteral("滚屏"));
    office::wordDocumentsAfterSelect(window.wordDocs());
    next.push_back(ms(t));
  }
  // Each part's median is taken separately, so the three need not add up to the whole-save median.
  for (auto* v : {&macro, &filing, &next}) std::sort(v->begin(), v->end());
  std::printf("  parts (median): macro 保存 %.1f ms, filing %.1f ms, next question %.1f ms\n",
              macro[macro.size() / 2], filing[filing.size() / 2], next[next.size() / 2]);
  window.close();
  return 0;
}
