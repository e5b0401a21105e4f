// Timing of the workbench's question list on a generated subject of 100,000
// questions: the catalogue query that lists all of them (query and model
// fill) and the first paint of the list.
// Run by hand: build/bench/bench_workbench_list
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/RunState.h"
#include "bank/BankLayout.h"
#include "bank/CreateBank.h"
#include "platform/ProgramFolder.h"
#include "platform/table/Conditions.h"
#include "platform/table/TableEngine.h"
#include "workbench/PaperWorkbenchWindow.h"
#include "workbench/QuestionListModel.h"
#include "workbench/QuestionRows.h"

using namespace quorlin;

namespace {

constexpr int kQuestions = 100000;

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
    t.appendRecord({QStringLiteral("代数"), QStringLiteral("第一章"), QStringLiteral("第一节"),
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

  // Reading the table into memory, which every query pays first.
  std::vector<double> load;
  for (int i = 0; i < 5; ++i) {
    timer.restart();
    table::tables().openTable(bank::currentSubjectFiles().questionTable);
    table::tables().goFirstRecord();
    table::tables().readField(1);
    load.push_back(timer.nsecsElapsed() / 1e6);
    table::tables().closeTable();
  }

  // The query alone, on a table opened afresh each time as the window does.
  std::vector<double> query;
  for (int i = 0; i < 5; ++i) {
    timer.restart();
    auto rows = workbench::listMatching(bank::currentSubjectFiles().questionTable,
                                        table::textEquals(bank::kCourse, QStringLiteral("代数")));
    query.push_back(timer.nsecsElapsed() / 1e6);
    if (rows.size() != kQuestions) std::fprintf(stderr, "listed %zu\n", rows.size());
  }

  workbench::PaperWorkbenchWindow window(workbench::WorkbenchKind::Manual, nullptr);
  window.resize(1280, 800);
  window.show();
  QApplication::processEvents();
  auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("题库目录树形框"));
  std::vector<double> listing, paint;
  for (int i = 0; i < 5; ++i) {
    tree->setCurrentItem(window.catalogueTreeBinding().itemAt(0));
    QApplication::processEvents();
    timer.restart();
    tree->setCurrentItem(window.catalogueTreeBinding().itemAt(2));  // the course: every question
    listing.push_back(timer.nsecsElapsed() / 1e6);
    timer.restart();
    window.questionList()->viewport()->repaint();
    paint.push_back(timer.nsecsElapsed() / 1e6);
    if (window.questionModel().rowCount() != kQuestions) std::fprintf(stderr, "shown %d\n", window.questionModel().rowCount());
  }
  std::printf("opening and reading the table: median %.1f ms\n", median(load));
  std::printf("query of %d records: median %.1f ms\n", kQuestions, median(query));
  std::printf("listing (query + model fill): median %.1f ms\n", median(listing));
  std::printf("first paint of the list: median %.1f ms\n", median(paint));
  return 0;
}
