// The workbench on a generated subject of 100,000 questions, one mode per
// measured operation, each printed beside its target:
//   list     the catalogue query that lists every question (query and model
//            fill), with the ratio to a bare SQLite scan of the same file;
//            and the same on records already in memory
//   open     the manual window's opening on that bank
//   addall   全部加入 of 25,000 listed rows
//   uncheck  全部取消 with the whole bank listed
//   reset    提取次数清0 with the whole bank listed
//   search   关键词搜索 for a keyword every preview holds, and for a rare one
//   delete   删除 of one question with the whole bank listed
// Run by hand: build/bench/bench_workbench_list [mode …] (every mode when none).
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <sqlite3.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "bank/BankLayout.h"
#include "bank/CreateBank.h"
#include "platform/ProgramFolder.h"
#include "platform/RunState.h"
#include "platform/table/Conditions.h"
#include "platform/table/TableEngine.h"
#include "platform/ui/Boxes.h"
#include "workbench/PaperRules.h"
#include "workbench/PaperWorkbenchWindow.h"
#include "workbench/QuestionListModel.h"
#include "workbench/QuestionRows.h"

using namespace quorlin;

namespace {

constexpr int kQuestions = 100000;
constexpr int kAddAllRows = 25000;
constexpr int kRuns = 5;

// Chapters take every fourth question: one chapter lists kAddAllRows rows.
QString chapterOf(int n) { return QStringLiteral("第%1章").arg(n % 4 + 1); }

bool makeSubject(const QString& folder) {
  bank::BankPrompts quiet{[](const QString&) {}, [](const QString&) { return true; }};
  QString f = folder;
  if (bank::createBank(QStringLiteral("数学"), QStringLiteral("题库"), f, quiet) != bank::CreateBankResult::Created)
    return false;
  auto& t = table::tables();
  if (!t.openTable(bank::currentSubjectFiles().catalogueTable)) return false;
  t.appendRecord({1, QStringLiteral("代数"), 3, 3, 2, 3});
  t.closeTable();
  if (!t.openTable(bank::currentSubjectFiles().questionTable)) return false;
  for (int n = 1; n <= kQuestions; ++n)
    t.appendRecord({QStringLiteral("代数"), chapterOf(n), QStringLiteral("第一节"),
                    QStringLiteral("知识点%1").arg(n % 50), bank::documentName(n), QStringLiteral("选择题"),
                    QStringLiteral("高一"), n % 5, QStringLiteral("admin"), QStringLiteral("课本第%1页").arg(n % 300),
                    n % 7, QStringLiteral("已知函数f(x)=x²+%1x，求f(x)的最小值及取得最小值时x的取值").arg(n), n % 11 == 0});
  t.closeTable();
  return true;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// CPU time of this thread: on a busy machine the wall clock measures the
// neighbours too; both are printed.
double threadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

std::vector<double> cpuRuns;  // the CPU times of the runs timed since the last report

double timeMs(const std::function<void()>& run) {
  QElapsedTimer timer;
  const double cpu = threadCpuMs();
  timer.start();
  run();
  cpuRuns.push_back(threadCpuMs() - cpu);
  return timer.nsecsElapsed() / 1e6;
}

// Prints the median of the runs (wall and CPU) beside the target, if the
// row has one (0: none); the CPU median.
double report(const char* what, double ms, double targetMs) {
  const double cpu = cpuRuns.empty() ? 0 : median(cpuRuns);
  cpuRuns.clear();
  if (targetMs > 0)
    std::printf("%-40s median %8.1f ms (cpu %8.1f ms)   target <= %4.0f ms   %s\n", what, ms, cpu, targetMs,
                ms <= targetMs ? "met" : "NOT met");
  else
    std::printf("%-40s median %8.1f ms (cpu %8.1f ms)   no target\n", what, ms, cpu);
  return cpu;
}

// Every column of every record read through SQLite, nothing kept: the floor
// any listing of the file stands on.
double bareScanMs(const QString& tablePath) {
  QString path = tablePath;
  if (!path.endsWith(QStringLiteral(".edb"))) path += QStringLiteral(".edb");
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return -1;
  QByteArray sql = "SELECT id, deleted";
  for (int i = 1; i <= 13; ++i) sql += ", f" + QByteArray::number(i);
  sql += " FROM edb_records ORDER BY id";
  std::vector<double> runs;
  for (int i = 0; i < kRuns; ++i) {
    runs.push_back(timeMs([&] {
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
      std::size_t bytes = 0;
      while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < 15; ++c) {
          sqlite3_column_text16(st, c);
          bytes += static_cast<std::size_t>(sqlite3_column_bytes16(st, c));
        }
      sqlite3_finalize(st);
      if (bytes == 0) std::fprintf(stderr, "empty scan\n");
    }));
  }
  sqlite3_close(db);
  return median(runs);
}

QString questionTable() { return bank::currentSubjectFiles().questionTable; }

void listEverything(workbench::PaperWorkbenchWindow& window) {
  auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("题库目录树形框"));
  tree->setCurrentItem(window.catalogueTreeBinding().itemAt(0));
  tree->setCurrentItem(window.catalogueTreeBinding().itemAt(2));  // the course: every question
}

void benchList() {
  workbench::PaperWorkbenchWindow window(workbench::WorkbenchKind::Manual, nullptr);
  window.show();
  QApplication::processEvents();
  std::vector<double> listing;
  for (int i = 0; i < kRuns; ++i) {
    auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("题库目录树形框"));
    tree->setCurrentItem(window.catalogueTreeBinding().itemAt(0));
    QApplication::processEvents();
    listing.push_back(timeMs([&] { tree->setCurrentItem(window.catalogueTreeBinding().itemAt(2)); }));
    if (window.questionModel().rowCount() != kQuestions)
      std::fprintf(stderr, "shown %d\n", window.questionModel().rowCount());
  }
  const double list = median(listing);
  const double listCpu = report("list all 100,000 (query + model)", list, 50);

  // The same with the records kept in memory between queries (here by a
  // second name the table stays open under): what is left is the query and
  // the model, the workbench's own share.
  std::vector<double> kept;
  table::tables().openTable(questionTable(), QStringLiteral("bench-keep"));
  table::tables().goFirstRecord();
  table::tables().readField(1);
  for (int i = 0; i < kRuns; ++i) {
    auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("题库目录树形框"));
    tree->setCurrentItem(window.catalogueTreeBinding().itemAt(0));
    QApplication::processEvents();
    kept.push_back(timeMs([&] { tree->setCurrentItem(window.catalogueTreeBinding().itemAt(2)); }));
  }
  table::tables().closeTable(QStringLiteral("bench-keep"));
  report("  of it, query + model on records kept", median(kept), 50);

  const double bare = bareScanMs(questionTable());
  const double bareCpu = median(cpuRuns);
  cpuRuns.clear();
  std::printf("%-40s median %8.1f ms (cpu %8.1f ms)   ratio %.2f, cpu %.2f (target <= 3)\n",
              "bare SQLite scan of the same file", bare, bareCpu, list / bare, listCpu / bareCpu);
}

void benchOpen() {
  std::vector<double> opening;
  for (int i = 0; i < kRuns; ++i) {
    opening.push_back(timeMs([&] {
      workbench::PaperWorkbenchWindow window(workbench::WorkbenchKind::Manual, nullptr);
      window.show();
      QApplication::processEvents();
    }));
  }
  report("window opening on 100,000 questions", median(opening), 300);
}

void benchAddAll() {
  workbench::PaperWorkbenchWindow window(workbench::WorkbenchKind::Manual, nullptr);
  window.show();
  QApplication::processEvents();
  std::vector<double> adding;
  for (int i = 0; i < kRuns; ++i) {
    window.questionModel().setRows(
        workbench::listMatching(questionTable(), table::textEquals(bank::kChapter, chapterOf(i))));
    window.currentPaperNode =
        window.addPaperTreeItem(0, QStringLiteral("试卷%1").arg(i), workbench::kPaperImage);
    table::tables().settle();  // the earlier run's marks are in the file
    adding.push_back(timeMs([&] {
      window.addAllQuestionsToPaper();
      QApplication::processEvents();
    }));
    const int joined = static_cast<int>(
        workbench::paperQuestions(window.paperTreeBinding().model(), window.currentPaperNode).size());
    if (joined != kAddAllRows) std::fprintf(stderr, "joined %d\n", joined);
  }
  report("全部加入 of 25,000 rows", median(adding), 300);
}

// The marks and draw counts the bank is made with; record n is question n.
table::Value everyEleventhChecked(const table::Record&) { return table::Value(table::tables().recordNumber() % 11 == 0); }
table::Value spreadDrawCounts(const table::Record&) { return table::Value(table::tables().recordNumber() % 7); }

// Puts the field back as the bank was made, outside the timing, so that
// every timed run has as many records to change as the first: the number of
// records then differing from the value the operation sets.
int restoreField(const QString& field, const table::ValueRoutine& made, const table::Value& cleared) {
  auto& t = table::tables();
  if (!t.openTable(questionTable())) return -1;
  t.replaceMatching(table::anyRecord(), {{field, made}});
  const int number = t.fieldNumber(field);
  const int differing =
      t.countMatching([&](const table::Record& r) { return r.field(number).toInteger() != cleared.toInteger(); });
  t.closeTable();
  return differing;
}

void benchBulk(const char* what, void (workbench::PaperWorkbenchWindow::*handler)(), const QString& field,
               const table::ValueRoutine& made, const table::Value& cleared) {
  workbench::PaperWorkbenchWindow window(workbench::WorkbenchKind::Manual, nullptr);
  window.show();
  QApplication::processEvents();
  std::vector<double> runs, stored;
  int changing = 0;
  for (int i = 0; i < kRuns; ++i) {
    const int differing = restoreField(field, made, cleared);
    if (i > 0 && differing != changing) std::fprintf(stderr, "run %d changes %d records\n", i + 1, differing);
    changing = differing;
    listEverything(window);
    QApplication::processEvents();
    // Large writes go on beside the window: every timed run starts with the
    // earlier ones in their files.
    table::tables().settle();
    runs.push_back(timeMs([&] {
      (window.*handler)();
      QApplication::processEvents();
    }));
    stored.push_back(timeMs([&] { table::tables().settle(); }) + runs.back());
    cpuRuns.pop_back();
    if (window.questionModel().rowCount() != kQuestions)
      std::fprintf(stderr, "shown %d\n", window.questionModel().rowCount());
  }
  std::printf("  (%d of %d records changed in each run)\n", changing, kQuestions);
  report(what, median(runs), 200);
  std::printf("  the same until the change is in the file (beside the window): median %.1f ms\n", median(stored));
}

void benchSearch() {
  workbench::PaperWorkbenchWindow window(workbench::WorkbenchKind::Manual, nullptr);
  window.show();
  QApplication::processEvents();
  ui::boxscript::start();
  for (const auto& [keyword, what] : {std::pair{"最小值", "关键词搜索 finding all 100,000"},
                                      std::pair{"x²+77777x", "关键词搜索 finding one question"}}) {
    std::vector<double> runs;
    for (int i = 0; i < kRuns; ++i) {
      ui::boxscript::answerText(QString::fromUtf8(keyword));
      runs.push_back(timeMs([&] {
        window.searchByKeyword();
        QApplication::processEvents();
      }));
    }
    report(what, median(runs), 0);
  }
  ui::boxscript::stop();
}

void benchDelete() {
  workbench::PaperWorkbenchWindow window(workbench::WorkbenchKind::Manual, nullptr);
  window.show();
  QApplication::processEvents();
  auto* view = window.findChild<QTableView*>(QStringLiteral("超级列表框"));
  ui::boxscript::start();
  std::vector<double> runs;
  for (int i = 0; i < kRuns; ++i) {
    listEverything(window);
    table::tables().settle();
    view->setCurrentIndex(window.questionModel().index(1000 * (i + 1), 0));
    QApplication::processEvents();
    ui::boxscript::answer(ui::BoxAnswer::Ok);
    runs.push_back(timeMs([&] {
      window.deleteQuestionFromBank();
      QApplication::processEvents();
    }));
    if (window.questionModel().rowCount() != kQuestions - i - 1)
      std::fprintf(stderr, "shown %d\n", window.questionModel().rowCount());
  }
  ui::boxscript::stop();
  report("删除 of one question, 100,000 listed", median(runs), 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QUORLIN_SOFFICE", "/nonexistent/soffice.bin");  // no preview office needed here
  QApplication app(argc, argv);
  QTemporaryDir dir;
  qputenv("QUORLIN_HOME", dir.path().toUtf8());
  resetProgramFolder();
  QElapsedTimer timer;
  timer.start();
  if (!makeSubject(dir.path())) {
    std::fprintf(stderr, "cannot make the subject\n");
    return 1;
  }
  std::printf("generated %d questions in %lld ms\n", kQuestions, static_cast<long long>(timer.elapsed()));

  QStringList modes = app.arguments().mid(1);
  if (modes.isEmpty()) modes = {"list", "open", "addall", "uncheck", "reset", "search", "delete"};
  for (const QString& mode : modes) {
    if (mode == QLatin1String("list"))
      benchList();
    else if (mode == QLatin1String("open"))
      benchOpen();
    else if (mode == QLatin1String("addall"))
      benchAddAll();
    else if (mode == QLatin1String("uncheck"))
      benchBulk("全部取消 with 100,000 listed", &workbench::PaperWorkbenchWindow::uncheckAllQuestions, bank::kChecked,
                everyEleventhChecked, table::Value(false));
    else if (mode == QLatin1String("reset"))
      benchBulk("提取次数清0 with 100,000 listed", &workbench::PaperWorkbenchWindow::resetDrawCounts,
                bank::kDrawCount, spreadDrawCounts, table::Value(0));
    else if (mode == QLatin1String("search"))
      benchSearch();
    else if (mode == QLatin1String("delete"))
      benchDelete();
    else
      std::fprintf(stderr, "unknown mode %s\n", qPrintable(mode));
  }
  return 0;
}
