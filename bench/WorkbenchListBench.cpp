// The workbench on a generated subject (100,000 questions unless
// --questions N says otherwise; every label states the size), one mode per
// measured operation, each printed beside its target:
//   list     the catalogue query that lists every question (query and model
//            fill), with the ratio to a bare SQLite scan of the same file;
//            and the same on records already in memory
//   open     the manual window's opening on that bank
//   addall   全部加入 of the listed quarter of the bank
//   uncheck  全部取消 with the whole bank listed
//   reset    提取次数清0 with the whole bank listed
//   search   关键词搜索 for a keyword every preview holds, and for a rare one
//   delete   删除 of one question with the whole bank listed
//   scale    list all and 全部加入 on banks of N, 1.5 N and 10 N questions in
//            one run, with the ratios to N
//   memory   the peak memory of a program that opens the workbench and lists
//            every question, on N and on 3 N questions, each in a process
//            of its own, and what each question more costs
// Run by hand: build/bench/bench_workbench_list [--questions N] [mode …]
// (list … delete when no mode is named).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <sqlite3.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "bank/BankLayout.h"
#include "bank/CreateBank.h"
#include "platform/LargeBlocks.h"
#include "platform/ProgramFolder.h"
#include "platform/RunState.h"
#include "platform/table/Conditions.h"
#include "platform/table/TableEngine.h"
#include "platform/ui/Boxes.h"
#include "workbench/ListedRows.h"
#include "workbench/PaperRules.h"
#include "workbench/PaperWorkbenchWindow.h"
#include "workbench/QuestionListModel.h"
#include "workbench/QuestionRows.h"

using namespace quorlin;

namespace {

constexpr int kRuns = 5;
constexpr int kTargetSize = 100000;  // the size the millisecond targets hold for

int questions = kTargetSize;  // the bank's size, --questions

// 1,000,000
QByteArray grouped(long long n) {
  QByteArray digits = QByteArray::number(n);
  for (int at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, ',');
  return digits;
}

// A label with the bank's size in it: "%1" stands for it.
QByteArray sized(const char* label, long long n = questions) {
  return QString::fromUtf8(label).arg(QString::fromLatin1(grouped(n))).toUtf8();
}

// Chapters take every fourth question: one chapter lists a quarter of the bank.
QString chapterOf(int n) { return QStringLiteral("第%1章").arg(n % 4 + 1); }

struct Bank {
  QString bankDir;
  QString subjectPath;
  int questions = 0;
};

void useBank(const Bank& bank) {
  table::tables().closeAllTables();
  runState().currentBankDir = bank.bankDir;
  runState().currentSubjectPath = bank.subjectPath;
}

std::optional<Bank> makeSubject(const QString& folder, int count) {
  bank::BankPrompts quiet{[](const QString&) {}, [](const QString&) { return true; }};
  QString f = folder;
  if (bank::createBank(QStringLiteral("数学"), QStringLiteral("题库"), f, quiet) != bank::CreateBankResult::Created)
    return std::nullopt;
  auto& t = table::tables();
  if (!t.openTable(bank::currentSubjectFiles().catalogueTable)) return std::nullopt;
  t.appendRecord({1, QStringLiteral("代数"), 3, 3, 2, 3});
  t.closeTable();
  if (!t.openTable(bank::currentSubjectFiles().questionTable)) return std::nullopt;
  for (int n = 1; n <= count; ++n)
    t.appendRecord({QStringLiteral("代数"), chapterOf(n), QStringLiteral("第一节"),
                    QStringLiteral("知识点%1").arg(n % 50), bank::documentName(n), QStringLiteral("选择题"),
                    QStringLiteral("高一"), n % 5, QStringLiteral("admin"), QStringLiteral("课本第%1页").arg(n % 300),
                    n % 7, QStringLiteral("已知函数f(x)=x²+%1x，求f(x)的最小值及取得最小值时x的取值").arg(n), n % 11 == 0});
  t.closeTable();
  table::tables().settle();
  return Bank{runState().currentBankDir, runState().currentSubjectPath, count};
}

// A bank of `count` questions in a folder of its own under `root`, its
// generation timed.
std::optional<Bank> generate(const QString& root, int count) {
  QElapsedTimer timer;
  timer.start();
  const QString folder = root + QStringLiteral("/bank") + QString::number(count);
  QDir().mkpath(folder);
  std::optional<Bank> made = makeSubject(folder, count);
  if (made)
    std::printf("generated %s questions in %lld ms\n", grouped(count).constData(),
                static_cast<long long>(timer.elapsed()));
  else
    std::fprintf(stderr, "cannot make a subject of %d questions\n", count);
  std::fflush(stdout);
  return made;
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

struct Figure {
  double wall, cpu;
};

// Prints the median of the runs (wall and CPU) beside the target, if the
// row has one (0: none; a target holds for banks of kTargetSize only).
Figure report(const QByteArray& what, double ms, double targetMs) {
  const double cpu = cpuRuns.empty() ? 0 : median(cpuRuns);
  cpuRuns.clear();
  if (targetMs > 0 && questions == kTargetSize)
    std::printf("%-46s median %8.1f ms (cpu %8.1f ms)   target <= %4.0f ms   %s\n", what.constData(), ms, cpu,
                targetMs, ms <= targetMs ? "met" : "NOT met");
  else
    std::printf("%-46s median %8.1f ms (cpu %8.1f ms)   no target\n", what.constData(), ms, cpu);
  std::fflush(stdout);
  return {ms, cpu};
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

// The catalogue query that lists every question, timed run by run.
Figure timeListing(workbench::PaperWorkbenchWindow& window, const QByteArray& what, double targetMs) {
  std::vector<double> listing;
  auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("题库目录树形框"));
  for (int i = 0; i < kRuns; ++i) {
    tree->setCurrentItem(window.catalogueTreeBinding().itemAt(0));
    QApplication::processEvents();
    listing.push_back(timeMs([&] { tree->setCurrentItem(window.catalogueTreeBinding().itemAt(2)); }));
    if (window.questionModel().rowCount() != questions)
      std::fprintf(stderr, "shown %d\n", window.questionModel().rowCount());
  }
  return report(what, median(listing), targetMs);
}

Figure benchList() {
  workbench::PaperWorkbenchWindow window(workbench::WorkbenchKind::Manual, nullptr);
  window.show();
  QApplication::processEvents();
  const Figure list = timeListing(window, sized("list all %1 (query + model)"), 50);

  // The same with the records kept in memory between queries (here by a
  // second name the table stays open under): what is left is the query and
  // the model, the workbench's own share.
  table::tables().openTable(questionTable(), QStringLiteral("bench-keep"));
  table::tables().goFirstRecord();
  table::tables().readField(1);
  timeListing(window, "  of it, query + model on records kept", 50);
  table::tables().closeTable(QStringLiteral("bench-keep"));

  const double bare = bareScanMs(questionTable());
  const double bareCpu = median(cpuRuns);
  cpuRuns.clear();
  std::printf("%-46s median %8.1f ms (cpu %8.1f ms)   ratio %.2f, cpu %.2f (target <= 3)\n",
              "bare SQLite scan of the same file", bare, bareCpu, list.wall / bare, list.cpu / bareCpu);
  return list;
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
  report(sized("window opening on %1 questions"), median(opening), 300);
}

// 全部加入 on the current bank in a window of its own, one timed run at a
// time: each adds a quarter of the bank to a new paper.
class AddAllRuns {
 public:
  AddAllRuns() : window_(workbench::WorkbenchKind::Manual, nullptr), quarter_(questions / 4) {
    window_.show();
    QApplication::processEvents();
  }
  double run(int i) {
    window_.questionModel().fill([i](workbench::ListedRows& rows) {
      workbench::listMatching(questionTable(), table::textEquals(bank::kChapter, chapterOf(i)), rows);
    });
    window_.currentPaperNode =
        window_.addPaperTreeItem(0, QStringLiteral("试卷%1").arg(i), workbench::kPaperImage);
    table::tables().settle();  // the earlier run's marks are in the file
    const double ms = timeMs([&] {
      window_.addAllQuestionsToPaper();
      QApplication::processEvents();
    });
    const int joined = static_cast<int>(
        workbench::paperQuestions(window_.paperTreeBinding().model(), window_.currentPaperNode).size());
    if (joined != quarter_) std::fprintf(stderr, "joined %d\n", joined);
    // Every run adds to a paper of its own in the same tree: the one before
    // goes again, so that no run pays for the papers of the runs before it.
    window_.paperTreeBinding().remove(window_.currentPaperNode);
    return ms;
  }
  int quarter() const { return quarter_; }

 private:
  workbench::PaperWorkbenchWindow window_;
  int quarter_;
};

Figure benchAddAll() {
  AddAllRuns runs;
  std::vector<double> adding;
  for (int i = 0; i < kRuns; ++i) adding.push_back(runs.run(i));
  table::tables().settle();
  return report(sized("全部加入 of %1 rows", runs.quarter()) + sized(" (bank %1)"), median(adding), 300);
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

void benchBulk(const QByteArray& what, void (workbench::PaperWorkbenchWindow::*handler)(), const QString& field,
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
    if (window.questionModel().rowCount() != questions)
      std::fprintf(stderr, "shown %d\n", window.questionModel().rowCount());
  }
  std::printf("  (%d of %d records changed in each run)\n", changing, questions);
  report(what, median(runs), 200);
  std::printf("  the same until the change is in the file (beside the window): median %.1f ms\n", median(stored));
}

void benchSearch() {
  workbench::PaperWorkbenchWindow window(workbench::WorkbenchKind::Manual, nullptr);
  window.show();
  QApplication::processEvents();
  ui::boxscript::start();
  for (const auto& [keyword, what] : {std::pair{"最小值", sized("关键词搜索 finding all %1")},
                                      std::pair{"x²+77777x", QByteArray("关键词搜索 finding one question")}}) {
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
    if (window.questionModel().rowCount() != questions - i - 1)
      std::fprintf(stderr, "shown %d\n", window.questionModel().rowCount());
  }
  ui::boxscript::stop();
  report(sized("删除 of one question, %1 listed"), median(runs), 0);
}

void printRatio(const char* what, const Figure& of, const Figure& to, double target) {
  const double wall = of.wall / to.wall, cpu = of.cpu / to.cpu;
  std::printf("  %-44s ratio %.2f, cpu %.2f   target <= %.1f   %s\n", what, wall, cpu, target,
              wall <= target ? "met" : (cpu <= target ? "met on cpu" : "NOT met"));
  std::fflush(stdout);
}

// List all and 全部加入 on three banks in one process, smallest first.
void benchScale(const QString& root) {
  const int base = questions;
  const std::vector<int> sizes{base, base + base / 2, base * 10};
  std::vector<Bank> banks;
  for (int n : sizes) {
    const std::optional<Bank> made = generate(root, n);
    if (!made) return;
    banks.push_back(*made);
  }
  std::vector<Figure> lists, adds;
  for (const Bank& bank : banks) {
    useBank(bank);
    questions = bank.questions;
    workbench::PaperWorkbenchWindow window(workbench::WorkbenchKind::Manual, nullptr);
    window.show();
    QApplication::processEvents();
    lists.push_back(timeListing(window, sized("list all %1 (query + model)"), 0));
  }
  for (const Bank& bank : {banks.front(), banks.back()}) {
    useBank(bank);
    questions = bank.questions;
    adds.push_back(benchAddAll());
  }
  // 全部加入 on both banks again, a run of each in turn: on this kind of
  // machine a slow spell can outlast all the runs on one bank, and then it
  // falls on both alike.
  const std::vector<Bank> pair{banks.front(), banks.back()};
  std::vector<std::unique_ptr<AddAllRuns>> windows;
  for (const Bank& bank : pair) {
    useBank(bank);
    questions = bank.questions;
    windows.push_back(std::make_unique<AddAllRuns>());
  }
  std::vector<std::vector<double>> inTurn(pair.size()), inTurnCpu(pair.size());
  for (int i = 0; i < kRuns; ++i)
    for (size_t k = 0; k < pair.size(); ++k) {
      useBank(pair[k]);
      questions = pair[k].questions;
      inTurn[k].push_back(windows[k]->run(i));
      inTurnCpu[k].push_back(cpuRuns.back());
    }
  table::tables().settle();
  cpuRuns.clear();
  windows.clear();
  const Figure smallInTurn{median(inTurn[0]), median(inTurnCpu[0])};
  const Figure largeInTurn{median(inTurn[1]), median(inTurnCpu[1])};
  std::printf("全部加入, banks %s and %s in turn: medians %.1f ms and %.1f ms\n", grouped(base).constData(),
              grouped(sizes[2]).constData(), smallInTurn.wall, largeInTurn.wall);
  questions = base;
  printRatio(sized("list all %1", sizes[1]) + sized(" against %1"), lists[1], lists[0], 1.7);
  printRatio(sized("list all %1", sizes[2]) + sized(" against %1"), lists[2], lists[0], 12);
  printRatio(sized("全部加入, bank %1", sizes[2]) + sized(" against %1"), adds[1], adds[0], 11);
  printRatio("全部加入, the two banks in turn", largeInTurn, smallInTurn, 11);
}

// The child's part of the memory mode: opens the workbench on the subject,
// lists every question and prints its peak memory.
int peakChild(const QString& subjectPath) {
  runState().currentSubjectPath = subjectPath;
  runState().currentBankDir = subjectPath.section(QLatin1Char('/'), 0, -2);
  {
    workbench::PaperWorkbenchWindow window(workbench::WorkbenchKind::Manual, nullptr);
    window.show();
    QApplication::processEvents();
    listEverything(window);
    QApplication::processEvents();
    if (window.questionModel().rowCount() != questions)
      std::fprintf(stderr, "shown %d\n", window.questionModel().rowCount());
  }
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) std::printf("peak %lld\n", line.mid(6).trimmed().split(' ').front().toLongLong() * 1024);
  return 0;
}

// Peak memory in bytes of a child process listing the bank; -1 when it fails.
long long peakOf(const Bank& bank) {
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--questions"), QString::number(bank.questions), QStringLiteral("--peak-child"),
               bank.subjectPath});
  if (!child.waitForFinished(600000) || child.exitCode() != 0) return -1;
  for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
    if (line.startsWith("peak ")) return line.mid(5).toLongLong();
  return -1;
}

void benchMemory(const QString& root) {
  const std::vector<int> sizes{questions, questions * 3};
  std::vector<long long> peaks;
  for (int n : sizes) {
    const std::optional<Bank> made = generate(root, n);
    if (!made) return;
    table::tables().closeAllTables();
    peaks.push_back(peakOf(*made));
    std::printf("%-46s %8.1f MB\n", sized("peak memory, workbench listing %1", n).constData(), peaks.back() / 1e6);
    std::fflush(stdout);
  }
  if (peaks[0] < 0 || peaks[1] < 0) return;
  const double perQuestion = static_cast<double>(peaks[1] - peaks[0]) / (sizes[1] - sizes[0]);
  std::printf("  %-44s %8.0f bytes   target <= 800   %s\n",
              (sized("per question more, %1", sizes[1]) + sized(" against %1")).constData(), perQuestion,
              perQuestion <= 800 ? "met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv) {
  keepLargeBlocksInHeap();  // as the program does
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QUORLIN_SOFFICE", "/nonexistent/soffice.bin");  // no preview office needed here
  QApplication app(argc, argv);
  QStringList modes = app.arguments().mid(1);
  QString childSubject;
  for (int i = 0; i + 1 < modes.size();) {
    if (modes[i] == QLatin1String("--questions")) {
      questions = std::max(4, modes[i + 1].toInt());
    } else if (modes[i] == QLatin1String("--peak-child")) {
      childSubject = modes[i + 1];
    } else {
      ++i;
      continue;
    }
    modes.remove(i, 2);
  }
  if (!childSubject.isEmpty()) return peakChild(childSubject);

  QTemporaryDir dir;
  qputenv("QUORLIN_HOME", dir.path().toUtf8());
  resetProgramFolder();
  if (modes.isEmpty()) modes = {"list", "open", "addall", "uncheck", "reset", "search", "delete"};
  std::optional<Bank> bank;
  for (const QString& mode : modes) {
    if (mode == QLatin1String("scale")) {
      benchScale(dir.path());
      continue;
    }
    if (mode == QLatin1String("memory")) {
      benchMemory(dir.path());
      continue;
    }
    if (!bank && !(bank = generate(dir.path(), questions))) return 1;
    useBank(*bank);
    if (mode == QLatin1String("list"))
      benchList();
    else if (mode == QLatin1String("open"))
      benchOpen();
    else if (mode == QLatin1String("addall"))
      benchAddAll();
    else if (mode == QLatin1String("uncheck"))
      benchBulk(sized("全部取消 with %1 listed"), &workbench::PaperWorkbenchWindow::uncheckAllQuestions,
                bank::kChecked, everyEleventhChecked, table::Value(false));
    else if (mode == QLatin1String("reset"))
      benchBulk(sized("提取次数清0 with %1 listed"), &workbench::PaperWorkbenchWindow::resetDrawCounts,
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
