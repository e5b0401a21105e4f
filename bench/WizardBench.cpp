// Timing of the smart composition wizard on a generated subject of 100,000
// question records unless --questions N says otherwise (10 chapters of 5
// sections of 4 knowledge points, every fourth question filed under a second
// knowledge point of its chapter); every label states the size:
//   count  the range dialog's live count, per pick and per keystroke
//   draw   the draw of 10 ranges (下一步), and the 次数 rise of its picks
//   scale  both on N and on 10 N records in one run, with the ratios to N;
//          the draw also on both in turn, round by round
// Run by hand: build/bin/bench_wizard [--questions N] [count|draw|scale]
// (count and draw without a mode)
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "bank/BankLayout.h"
#include "bank/SubjectConfig.h"
#include "platform/LargeBlocks.h"
#include "platform/ProgramFolder.h"
#include "platform/RunState.h"
#include "platform/table/TableEngine.h"
#include "wizard/Draw.h"
#include "wizard/RangeCandidates.h"
#include "wizard/RangeDialog.h"
#include "wizard/RangeListStep.h"
#include "wizard/WizardComposition.h"
#include "ScratchProgramFolder.h"

using namespace quorlin;

namespace {

int records = 100000;  // the bank's size, --questions

// 1,000,000
QByteArray grouped(long long n) {
  QByteArray digits = QByteArray::number(n);
  for (int at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, ',');
  return digits;
}
const char* size() {
  static QByteArray text;
  text = grouped(records);
  return text.constData();
}
constexpr int kChapters = 10, kSections = 5, kPoints = 4;
const QString kTypes[] = {QStringLiteral("选择题"), QStringLiteral("填空题"), QStringLiteral("解答题")};

QString chapterName(int c) { return QStringLiteral("第%1章").arg(c + 1); }
QString sectionName(int s) { return QStringLiteral("第%1节").arg(s + 1); }  // repeats in every chapter
QString pointName(int c, int s, int k) { return QStringLiteral("知识点%1-%2-%3").arg(c + 1).arg(s + 1).arg(k + 1); }

bool makeSubject(const QString& subject, int count) {
  QDir().mkpath(subject);
  runState().currentSubjectPath = subject;
  const bank::SubjectFiles files = bank::filesFromSubjectPath(subject);
  if (!table::TableEngine::createTable(files.questionTable, bank::questionTableFields()) ||
      !table::TableEngine::createTable(files.catalogueTable, bank::catalogueTableFields()))
    return false;
  bank::writeQuestionTypes(files.subjectConfig, {kTypes[0], kTypes[1], kTypes[2]}, true);

  auto& t = table::tables();
  if (!t.openTable(files.catalogueTable)) return false;
  int own = 1;
  t.appendRecord({0, QStringLiteral("数学"), 3, 3, own++, 2});
  t.appendRecord({1, QStringLiteral("代数"), 3, 3, own++, 3});
  for (int c = 0; c < kChapters; ++c) {
    const int chapter = own;
    t.appendRecord({2, chapterName(c), 3, 3, own++, 4});
    for (int s = 0; s < kSections; ++s) {
      const int section = own;
      t.appendRecord({chapter, sectionName(s), 3, 3, own++, 5});
      for (int k = 0; k < kPoints; ++k) t.appendRecord({section, pointName(c, s, k), 3, 3, own++, 6});
    }
  }
  t.closeTable();

  // The records go in with one transaction: replaceAllRecords.
  std::vector<std::vector<table::Value>> records;
  records.reserve(static_cast<size_t>(count));
  const int points = kChapters * kSections * kPoints;
  auto add = [&](int q, int point) {
    const int c = point / (kSections * kPoints), s = point / kPoints % kSections, k = point % kPoints;
    records.push_back({QStringLiteral("代数"), chapterName(c), sectionName(s), pointName(c, s, k), bank::documentName(q),
                       kTypes[q % 3], QStringLiteral("高一"), q % 5, QStringLiteral("admin"),
                       QStringLiteral("课本第%1页").arg(q % 300), q % 4,
                       QStringLiteral("已知函数f(x)=x²+%1x，求f(x)的最小值").arg(q), false});
  };
  for (int q = 1; static_cast<int>(records.size()) < count; ++q) {
    const int point = (q * 7) % points;
    add(q, point);
    // A second knowledge point of the same chapter.
    if (q % 4 == 0 && static_cast<int>(records.size()) < count)
      add(q, point / (kSections * kPoints) * (kSections * kPoints) + (point + 5) % (kSections * kPoints));
  }
  if (!t.openTable(files.questionTable)) return false;
  const bool ok = t.replaceAllRecords(records);
  t.closeTable();
  return ok;
}

struct Stats {
  double median, max;
};

Stats stats(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v.back()};
}

double timed(const std::function<void()>& f) {
  QElapsedTimer timer;
  timer.start();
  f();
  return timer.nsecsElapsed() / 1e6;
}

void pick(QComboBox* combo, int index) {
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}

// Opens the question table under a name of its own and reads it: a table
// opened again while this one is open shares the records read, which is what
// every opening gets once the engine keeps unchanged tables.
void holdQuestionTable() {
  auto& t = table::tables();
  t.openTable(bank::currentSubjectFiles().questionTable, QStringLiteral("保持"));
  t.goFirstRecord();
  t.readField(1);
}

// The medians per pick and per keystroke.
std::pair<double, double> benchCount() {
  wizard::RangeListStep step;
  std::vector<double> opening, picks, keys;
  for (int round = 0; round < 3; ++round) {
    std::unique_ptr<wizard::RangeDialog> d;
    if (round > 0) holdQuestionTable();  // later openings: the table already read
    opening.push_back(timed([&] {
      d = std::make_unique<wizard::RangeDialog>(step);
      d->show();
      QApplication::processEvents();
    }));
    // The picks below find the table as the program does today: not kept.
    table::tables().closeAllTables();
    QRadioButton* options[] = {d->chapterRadio, d->sectionRadio, d->knowledgePointRadio};
    for (QRadioButton* option : options) {
      option->click();
      for (int name = 0; name < std::min(4, d->rangeNameCombo->count()); ++name)
        picks.push_back(timed([&] { pick(d->rangeNameCombo, name); }));
      for (int type = 0; type < d->typeCombo->count(); ++type)
        picks.push_back(timed([&] { pick(d->typeCombo, type); }));
      picks.push_back(timed([&] { pick(d->difficultyFromCombo, 1); }));
      picks.push_back(timed([&] { pick(d->difficultyToCombo, 3); }));
      // Keystrokes into 抽取次数<=: every change of the text counts.
      d->maxDrawsEdit->clear();
      for (const char* text : {"1", "12", "1", "", "3"})
        keys.push_back(timed([&] { d->maxDrawsEdit->setText(QString::fromLatin1(text)); }));
    }
    d.reset();
    table::tables().closeAllTables();
  }
  const Stats p = stats(picks), k = stats(keys);
  std::printf("range dialog opening on %s records with the bank's first read: %.1f ms; with the table already read: "
              "%.1f ms, %.1f ms\n",
              size(), opening[0], opening[1], opening[2]);
  std::printf("range dialog live count per pick, %s records: median %.1f ms, max %.1f ms (target <= 30 ms)\n", size(),
              p.median, p.max);
  std::printf("range dialog live count per keystroke, %s records: median %.1f ms, max %.1f ms (target <= 30 ms)\n",
              size(), k.median, k.max);
  std::fflush(stdout);
  return {p.median, k.median};
}

std::vector<wizard::ExamPointRange> tenRanges() {
  using wizard::RangeKind;
  auto row = [](RangeKind kind, const QString& name, int type, const char* count) {
    return wizard::ExamPointRange{name, kTypes[type], QString::fromLatin1(count), QStringLiteral("0-4"),
                                  QStringLiteral("3"), static_cast<int>(kind)};
  };
  return {row(RangeKind::Chapter, chapterName(0), 0, "10"),
          row(RangeKind::Chapter, chapterName(1), 1, "8"),
          row(RangeKind::Chapter, chapterName(2), 2, "5"),
          row(RangeKind::Chapter, chapterName(0), 0, "10"),  // the same range again: repeats stay out
          row(RangeKind::Section, sectionName(0), 0, "10"),
          row(RangeKind::Section, sectionName(3), 1, "6"),
          row(RangeKind::Section, sectionName(4), 2, "4"),
          row(RangeKind::KnowledgePoint, pointName(0, 0, 0), 0, "3"),
          row(RangeKind::KnowledgePoint, pointName(4, 2, 1), 1, "3"),
          row(RangeKind::KnowledgePoint, pointName(9, 4, 3), 2, "2")};
}

// What the engine spends reading the table afresh, which every opening pays
// until it keeps unchanged tables, and what the wizard spends taking the
// records it needs from the records in memory.
void benchRead() {
  const QString questionTable = bank::currentSubjectFiles().questionTable;
  auto& t = table::tables();
  std::vector<double> reads, takes;
  for (int round = 0; round < 5; ++round) {
    reads.push_back(timed([&] {
      t.openTable(questionTable);
      t.goFirstRecord();
      t.readField(1);
    }));
    takes.push_back(timed([&] { wizard::QuestionRecords::readCurrent(t); }));
    t.closeTable();
  }
  const Stats r = stats(reads), k = stats(takes);
  std::printf("engine: opening and reading the question table of %s records: median %.1f ms, max %.1f ms\n", size(),
              r.median, r.max);
  std::printf("wizard: taking the range fields from the %s records read: median %.1f ms, max %.1f ms\n", size(),
              k.median, k.max);
  std::fflush(stdout);
}

// The medians of the draw and of the draw on the table already read.
std::pair<double, double> benchDraw() {
  const QString questionTable = bank::currentSubjectFiles().questionTable;
  const std::vector<wizard::ExamPointRange> ranges = tenRanges();
  std::vector<double> draws, warmDraws, rises, warmRises, stored;
  // Every timed run starts with the earlier writes in their files: large
  // writes go on beside the window, and the next write of a table waits.
  auto& engine = table::tables();
  for (int round = 0; round < 7; ++round) {
    engine.settle();
    draws.push_back(timed([&] { wizard::drawQuestions(ranges, questionTable, wizard::drawTablePath()); }));
    engine.settle();
    stored.push_back(timed([&] {
      wizard::drawQuestions(ranges, questionTable, wizard::drawTablePath());
      engine.settle();
    }));
    const std::optional<QStringList> picked = wizard::pickedQuestions(wizard::drawTablePath());
    if (round == 0) std::printf("picked %lld questions\n", static_cast<long long>(picked ? picked->size() : -1));
    rises.push_back(timed([&] { wizard::raiseDrawCounts(questionTable, picked.value_or(QStringList())); }));

    engine.settle();
    holdQuestionTable();
    warmDraws.push_back(timed([&] { wizard::drawQuestions(ranges, questionTable, wizard::drawTablePath()); }));
    const QStringList again = wizard::pickedQuestions(wizard::drawTablePath()).value_or(QStringList());
    engine.settle();
    holdQuestionTable();
    warmRises.push_back(timed([&] { wizard::raiseDrawCounts(questionTable, again); }));
    table::tables().closeAllTables();
  }
  // The engine's share of a draw: writing the draw table (every candidate
  // of every range, in one transaction) and closing it.
  std::vector<double> writes;
  const int rows = [] {
    auto& t = table::tables();
    t.openTable(wizard::drawTablePath());
    const int n = t.recordCount();
    t.closeTable();
    return n;
  }();
  std::vector<std::vector<table::Value>> records(static_cast<size_t>(rows),
                                                 {table::Value(false), table::Value(QStringLiteral("12345.doc"))});
  for (int round = 0; round < 7; ++round) {
    engine.settle();
    writes.push_back(timed([&] {
      auto& t = table::tables();
      t.openTable(wizard::drawTablePath());
      t.replaceAllRecords(records);
      t.closeTable();
    }));
  }
  engine.settle();
  const Stats w = stats(writes);
  std::printf("engine: writing %d candidate records to the draw table and closing it: median %.1f ms, max %.1f ms\n",
              rows, w.median, w.max);
  const Stats d = stats(draws), r = stats(rises), wd = stats(warmDraws), wr = stats(warmRises);
  std::printf("draw of 10 ranges, %s records: median %.1f ms, max %.1f ms (target <= 100 ms)\n", size(), d.median,
              d.max);
  std::printf("draw of 10 ranges, %s records, question table already read: median %.1f ms, max %.1f ms "
              "(target <= 100 ms)\n",
              size(), wd.median, wd.max);
  const Stats st = stats(stored);
  std::printf("  the same until the draw table is in its file (beside the window): median %.1f ms, max %.1f ms\n",
              st.median, st.max);
  std::printf("次数+1 of the picked questions: median %.1f ms, max %.1f ms\n", r.median, r.max);
  std::printf("次数+1 of the picked questions, table already read: median %.1f ms, max %.1f ms\n", wr.median, wr.max);
  std::fflush(stdout);
  return {d.median, wd.median};
}

}  // namespace

// A subject of `count` records in a folder of its own under root, made current.
bool generate(const QString& root, int count) {
  QElapsedTimer timer;
  timer.start();
  records = count;
  table::tables().closeAllTables();
  if (!makeSubject(root + QStringLiteral("/题库") + QString::number(count) + QStringLiteral("/数学"), count)) {
    std::fprintf(stderr, "cannot make the subject\n");
    return false;
  }
  table::tables().settle();
  std::printf("generated %s question records in %lld ms\n", size(), static_cast<long long>(timer.elapsed()));
  std::fflush(stdout);
  return true;
}

void printRatio(const char* what, double of, double to, double target) {
  std::printf("  %-62s ratio %.2f   target <= %.0f   %s\n", what, of / to, target, of / to <= target ? "met" : "NOT met");
}

// The draw on each subject again, a round of each in turn: on this kind of
// machine a slow spell can outlast all the rounds of one size, and then it
// falls on both sizes alike. Medians, in the order of `subjects`.
std::vector<double> drawsInTurn(const std::vector<QString>& subjects) {
  const std::vector<wizard::ExamPointRange> ranges = tenRanges();
  auto& engine = table::tables();
  std::vector<std::vector<double>> times(subjects.size());
  for (int round = 0; round < 9; ++round)
    for (size_t k = 0; k < subjects.size(); ++k) {
      runState().currentSubjectPath = subjects[k];
      const QString questionTable = bank::currentSubjectFiles().questionTable;
      engine.settle();
      times[k].push_back(timed([&] { wizard::drawQuestions(ranges, questionTable, wizard::drawTablePath()); }));
    }
  engine.settle();
  std::vector<double> medians;
  for (const std::vector<double>& t : times) medians.push_back(stats(t).median);
  return medians;
}

// The live count and the draw on N and 10 N records in one run.
void benchScale(const QString& root) {
  const int base = records;
  std::vector<std::pair<double, double>> counts, draws;
  std::vector<QString> subjects;
  for (int n : {base, base * 10}) {
    if (!generate(root, n)) return;
    subjects.push_back(runState().currentSubjectPath);
    benchRead();
    counts.push_back(benchCount());
    draws.push_back(benchDraw());
  }
  const std::vector<double> inTurn = drawsInTurn(subjects);
  std::printf("draw of 10 ranges, %s and %s records in turn: medians %.1f ms and %.1f ms\n", grouped(base).constData(),
              grouped(base * 10).constData(), inTurn[0], inTurn[1]);
  const QByteArray against = grouped(base * 10) + " against " + grouped(base);
  std::printf("%s records in the same run:\n", against.constData());
  printRatio("live count per pick", counts[1].first, counts[0].first, 12);
  printRatio("live count per keystroke", counts[1].second, counts[0].second, 12);
  printRatio("draw of 10 ranges", draws[1].first, draws[0].first, 12);
  printRatio("draw of 10 ranges, question table already read", draws[1].second, draws[0].second, 12);
  printRatio("draw of 10 ranges, the two sizes in turn", inTurn[1], inTurn[0], 12);
  records = base;
}

int main(int argc, char** argv) {
  keepLargeBlocksInHeap();  // as the program does
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  const qsizetype sizeAt = args.indexOf(QStringLiteral("--questions"));
  if (sizeAt >= 0 && sizeAt + 1 < args.size()) {
    records = std::max(100, args[sizeAt + 1].toInt());
    args.remove(sizeAt, 2);
  }
  const QString mode = args.value(0);

  QTemporaryDir dir;
  bench::useScratchProgramFolder(dir.path());
  if (mode == QLatin1String("scale")) {
    benchScale(dir.path());
    return 0;
  }
  if (!generate(dir.path(), records)) return 1;
  benchRead();
  if (mode.isEmpty() || mode == QLatin1String("count")) benchCount();
  if (mode.isEmpty() || mode == QLatin1String("draw")) benchDraw();
  return 0;
}
