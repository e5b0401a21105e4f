// How long our offices live and what they leave behind: the program's end
// (simulated by a child process that runs the exit path), a killed office,
// and the next start.
#include <gtest/gtest.h>

#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "OfficeTestSupport.h"
#include "platform/office/OfficeConnection.h"
#include "platform/office/OfficeLeftovers.h"

namespace quorlin::office {
namespace {

using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

// What a child process tells about the office it started.
struct OfficeNote {
  pid_t pid = -1;
  QString pipe;
  QString profile;
};

void writeNote(const QString& path, const std::vector<OfficeNote>& notes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return;
  for (const OfficeNote& n : notes) f.write(QStringLiteral("%1\t%2\t%3\n").arg(n.pid).arg(n.pipe, n.profile).toUtf8());
}

std::vector<OfficeNote> readNote(const QString& path) {
  std::vector<OfficeNote> notes;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return notes;
  for (const QByteArray& line : f.readAll().split('\n')) {
    const QList<QByteArray> parts = line.split('\t');
    if (parts.size() == 3) notes.push_back({parts[0].toInt(), QString::fromUtf8(parts[1]), QString::fromUtf8(parts[2])});
  }
  return notes;
}

OfficeNote noteOf(OfficeConnection& office) { return {office.pid(), office.pipeName(), office.profile()}; }

bool newWriterDocument(OfficeConnection& office) {
  try {
    Reference<css::frame::XComponentLoader> loader(office.desktop(), UNO_QUERY_THROW);
    return loader->loadComponentFromURL("private:factory/swriter", "_blank", 0, {}).is();
  } catch (...) {
    return false;
  }
}

// The teacher closes every document of the office.
void closeDocuments(const RemoteOffice& office) {
  Reference<css::container::XEnumerationAccess> comps(office.desktop->getComponents(), UNO_QUERY_THROW);
  auto en = comps->createEnumeration();
  std::vector<Reference<css::util::XCloseable>> docs;
  while (en->hasMoreElements()) docs.emplace_back(en->nextElement(), UNO_QUERY);
  for (auto& doc : docs)
    if (doc.is()) doc->close(true);
}

// Nothing of the office is left: no process, no profile, no socket.
bool officeGone(const OfficeNote& n) {
  if (testsupport::processExists(n.pid) || QFileInfo::exists(n.profile)) return false;
  for (const QString& socket : officeSocketFiles(n.pipe, n.profile))
    if (QFileInfo::exists(socket)) return false;
  return true;
}

bool leftoversPresent(const OfficeNote& n) {
  if (!QFileInfo::exists(n.profile)) return false;
  for (const QString& socket : officeSocketFiles(n.pipe, n.profile))
    if (!QFileInfo::exists(socket)) return false;
  return true;
}

// The keeper beside an office, found by its command line.
pid_t keeperOf(const OfficeNote& n) {
  for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile cmdline(QStringLiteral("/proc/") + pid + QStringLiteral("/cmdline"));
    if (!cmdline.open(QIODevice::ReadOnly)) continue;
    const QList<QByteArray> args = cmdline.readAll().split('\0');
    if (args.size() >= 4 && args[0].endsWith("quorlin-office-keeper") && args[3] == n.profile.toUtf8())
      return pid.toInt();
  }
  return -1;
}

// A value the parent picks and the child (a fresh run of this binary, which
// runs the test again up to its own statement) inherits.
QString sharedWithChild(const char* variable, const QString& parentsValue) {
  if (!qEnvironmentVariableIsSet(variable)) qputenv(variable, parentsValue.toUtf8());
  return qEnvironmentVariable(variable);
}

// A private temp folder for the offices of a test and of its child, removed
// with everything in it (a killed child leaves its profile template there).
class SharedTempFolder {
 public:
  SharedTempFolder() : path_(sharedWithChild("QUORLIN_LIFETIME_TMP", made_.path())), old_(qgetenv("TMPDIR")) {
    qputenv("TMPDIR", path_.toLocal8Bit());
  }
  ~SharedTempFolder() {
    qputenv("TMPDIR", old_);
    qunsetenv("QUORLIN_LIFETIME_TMP");
  }
  const QString& path() const { return path_; }

 private:
  QTemporaryDir made_;
  QString path_;
  QByteArray old_;
};

// One private X server for a test and its child: the child (a fresh run of
// this binary) shows its offices on the parent's.
class SharedDisplay {
 public:
  SharedDisplay() {
    if (qEnvironmentVariableIsSet("QUORLIN_LIFETIME_DISPLAY")) return;
    display_.emplace();
    qputenv("QUORLIN_LIFETIME_DISPLAY", "1");
  }
  ~SharedDisplay() {
    if (display_) qunsetenv("QUORLIN_LIFETIME_DISPLAY");
  }
  bool running() const { return !display_ || display_->running(); }

 private:
  std::optional<testsupport::VirtualDisplay> display_;
};

// The temp folder the binary started with.
const QString kStartingTempFolder = QDir::tempPath();

class OfficeLifetime : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
  // Where the child leaves its note for the parent: in the temp folder the
  // binary started with, as a test's own goes with the test.
  QString notePath() const {
    return sharedWithChild("QUORLIN_LIFETIME_NOTE",
                           kStartingTempFolder + QStringLiteral("/quorlin-lifetime-%1.txt").arg(::getpid()));
  }
};

// The exit routine walks the offices still registered; it must survive any
// number of them, and end them.
TEST_F(OfficeLifetime, ProgramEndsCleanlyWithOfficesRunning) {
  const QString note = notePath();
  QFile::remove(note);
  EXPECT_EXIT(
      {
        std::vector<OfficeNote> notes;
        std::vector<std::unique_ptr<OfficeProcess>> offices;
        for (int i = 0; i < 3; ++i) {
          QString error;
          auto p = OfficeProcess::spawn(true, &error);
          if (!p) std::_Exit(3);
          notes.push_back({p->pid(), p->pipeName(), p->profile()});
          offices.push_back(std::move(p));
        }
        writeNote(note, notes);
        // Still held: the exit routine meets all three.
        for (auto& p : offices) static_cast<void>(p.release());
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  const auto notes = readNote(note);
  QFile::remove(note);
  ASSERT_EQ(notes.size(), 3u);
  for (const OfficeNote& n : notes)
    EXPECT_TRUE(QTest::qWaitFor([&] { return officeGone(n); }, 15000)) << n.profile.toStdString();
}

// A child process starts an office with a new document, hands it to the
// teacher (a visible one, on the display the test gives) or not (headless),
// and ends: the way the program does (its components let go, then the exit
// routine runs), or killed. What it started.
std::optional<OfficeNote> endProgramWithOffice(const QString& note, bool teachers, bool killed = false) {
  QFile::remove(note);
  const auto statement = [&] {
    QString error;
    auto office = OfficeConnection::start(!teachers, &error);
    if (!office || !newWriterDocument(*office)) std::_Exit(3);
    if (teachers) office->handToTeacher();
    writeNote(note, {noteOf(*office)});
    if (killed) ::kill(::getpid(), SIGKILL);
    office.reset();
    std::exit(0);
  };
  if (killed)
    EXPECT_EXIT(statement(), ::testing::KilledBySignal(SIGKILL), "");
  else
    EXPECT_EXIT(statement(), ::testing::ExitedWithCode(0), "");
  const auto notes = readNote(note);
  QFile::remove(note);
  if (notes.size() != 1) return std::nullopt;
  return notes[0];
}

// A Writer handed to the teacher runs on after the program's end, and ends
// by itself, taking its files with it, once its document is closed.
TEST_F(OfficeLifetime, TheTeachersOfficeOutlivesTheProgramUntilItsDocumentCloses) {
  SharedDisplay display;
  ASSERT_TRUE(display.running());
  const auto n = endProgramWithOffice(notePath(), true);
  ASSERT_TRUE(n);
  QTest::qWait(1500);
  ASSERT_TRUE(testsupport::processExists(n->pid));
  EXPECT_TRUE(leftoversPresent(*n));
  {
    auto remote = connectToOffice(n->pipe);
    ASSERT_TRUE(remote);
    EXPECT_EQ(openDocumentCount(*remote), 1);
    closeDocuments(*remote);
    remote->bridge->dispose();
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return officeGone(*n); }, 15000));
  if (testsupport::processExists(n->pid)) ::kill(-n->pid, SIGKILL);
}

// Any other office ends with the program, also when the program is killed.
TEST_F(OfficeLifetime, AnyOtherOfficeEndsWithTheProgram) {
  const auto n = endProgramWithOffice(notePath(), false);
  ASSERT_TRUE(n);
  EXPECT_TRUE(QTest::qWaitFor([&] { return officeGone(*n); }, 15000));
}

TEST_F(OfficeLifetime, AnyOtherOfficeEndsWithAKilledProgram) {
  SharedTempFolder temp;
  const auto n = endProgramWithOffice(notePath(), false, true);
  ASSERT_TRUE(n);
  EXPECT_TRUE(QTest::qWaitFor([&] { return officeGone(*n); }, 15000));
}

// In a child process: a headless office with a document, its keeper
// killed. The child ends with 3 or 4 when that cannot be done.
struct KeeperKilled {
  std::shared_ptr<OfficeConnection> office;
  OfficeNote note;
};
KeeperKilled startOfficeAndKillItsKeeper() {
  QString error;
  auto office = OfficeConnection::start(true, &error);
  if (!office || !newWriterDocument(*office)) std::_Exit(3);
  const OfficeNote n = noteOf(*office);
  const pid_t keeper = keeperOf(n);
  if (keeper <= 0) std::_Exit(4);
  ::kill(keeper, SIGKILL);
  return {office, n};
}

// A child process starts a headless office, kills its keeper, and then is
// killed itself or runs on, doing nothing that would end the office. What
// it started, once the child has ended.
std::optional<OfficeNote> killKeeperOfOffice(const QString& note, bool programKilled) {
  QFile::remove(note);
  const auto statement = [&] {
    const KeeperKilled started = startOfficeAndKillItsKeeper();
    const OfficeNote& n = started.note;
    writeNote(note, {n});
    if (programKilled) ::kill(::getpid(), SIGKILL);
    const bool ended = QTest::qWaitFor([&] { return !testsupport::processExists(n.pid); }, 5000);
    std::_Exit(ended ? 0 : 5);  // no exit routine runs
  };
  if (programKilled)
    EXPECT_EXIT(statement(), ::testing::KilledBySignal(SIGKILL), "");
  else
    EXPECT_EXIT(statement(), ::testing::ExitedWithCode(0), "") << "the office outlived its keeper";
  const auto notes = readNote(note);
  QFile::remove(note);
  if (notes.size() != 1) return std::nullopt;
  const OfficeNote& n = notes[0];
  EXPECT_TRUE(QTest::qWaitFor([&] { return !testsupport::processExists(n.pid); }, 5000));
  if (testsupport::processExists(n.pid)) ::kill(-n.pid, SIGKILL);
  removeOfficeFiles(n.profile, n.pipe);
  return n;
}

// An office the teacher never sees ends with its keeper however the keeper
// ends: killed while the program runs on, or killed with the program after it.
TEST_F(OfficeLifetime, AnOfficeEndsWhenItsKeeperIsKilled) {
  SharedTempFolder temp;
  EXPECT_TRUE(killKeeperOfOffice(notePath(), false));
}

TEST_F(OfficeLifetime, AnOfficeEndsWhenItsKeeperAndThenTheProgramAreKilled) {
  SharedTempFolder temp;
  EXPECT_TRUE(killKeeperOfOffice(notePath(), true));
}

// "全部复制" keeps copies of question documents in a transfer folder of the
// run; the next start removes those of runs that have ended, not of a live one.
TEST_F(OfficeLifetime, TheNextStartRemovesTransferFoldersOfEndedRuns) {
  SharedTempFolder shared;
  const QDir temp(shared.path());
  const QStringList transfers{QStringLiteral("quorlin-transfer-*")};
  EXPECT_EXIT(
      {
        WordApp app;
        WordDocs docs;
        if (!wordStart(app) || !wordBindDocuments(docs, app, true)) std::_Exit(3);
        wordTypeText(docs, 0, QStringLiteral("一道题"));
        if (!wordRunMacro(docs, QStringLiteral("全部复制"))) std::_Exit(4);
        ::kill(::getpid(), SIGKILL);
      },
      ::testing::KilledBySignal(SIGKILL), "");
  const QStringList leftByKilledRun = temp.entryList(transfers, QDir::Dirs);
  ASSERT_EQ(leftByKilledRun.size(), 1);
  ASSERT_FALSE(QDir(temp.filePath(leftByKilledRun[0])).isEmpty());

  QProcess running;
  running.start(QStringLiteral("/bin/sleep"), {QStringLiteral("30")});
  ASSERT_TRUE(running.waitForStarted());
  const QString live = QStringLiteral("quorlin-transfer-%1-AbCdEf").arg(running.processId());
  ASSERT_TRUE(temp.mkpath(live));

  removeStaleOfficeFiles();
  EXPECT_EQ(temp.entryList(transfers, QDir::Dirs), QStringList{live});
  running.kill();
  running.waitForFinished();
}

// A headless Writer shows nothing to anyone: it is never handed to the
// teacher, and ends when its component lets go of it.
TEST_F(OfficeLifetime, AHeadlessWriterIsNeverHandedOver) {
  ASSERT_TRUE(officeHeadless());
  WordApp app;
  WordDocs docs;
  ASSERT_TRUE(wordStart(app));
  ASSERT_TRUE(wordBindDocuments(docs, app, true));
  wordHandToTeacher(app);
  EXPECT_FALSE(app.connection()->handedToTeacher());
  const OfficeNote n = noteOf(*app.connection());
  wordReleaseDocuments(docs);
  wordReleaseApp(app);
  EXPECT_TRUE(QTest::qWaitFor([&] { return officeGone(n); }, 10000));
}

// An office that ends, by its shutdown or killed, leaves no socket and no
// temporary folder behind (its temporary files are kept in its profile).
TEST_F(OfficeLifetime, AnEndedOfficeLeavesNothingBehind) {
  SharedTempFolder temp;
  struct Ending {
    const char* name;
    void (*end)(OfficeConnection& office);
  };
  const Ending endings[] = {
      {"shut down", [](OfficeConnection& office) { office.shutdown(); }},
      {"killed", [](OfficeConnection& office) { ::kill(-office.pid(), SIGKILL); }},
  };
  for (const Ending& ending : endings) {
    SCOPED_TRACE(ending.name);
    QString error;
    auto office = OfficeConnection::start(true, &error);
    ASSERT_TRUE(office) << error.toStdString();
    ASSERT_TRUE(newWriterDocument(*office));
    const OfficeNote n = noteOf(*office);
    EXPECT_TRUE(leftoversPresent(n));
    ending.end(*office);
    // Killed: nobody in this process looks at it; the keeper cleans up.
    EXPECT_TRUE(QTest::qWaitFor([&] { return officeGone(n); }, 15000));
    office.reset();
    EXPECT_TRUE(QDir(temp.path()).entryList({QStringLiteral("lu*.tmp")}, QDir::Dirs | QDir::Hidden).isEmpty());
  }
}

// The office and its keeper killed with the program: the next start removes
// what the office left, and nothing that is not ours or still in use.
TEST_F(OfficeLifetime, TheNextStartRemovesAKilledOfficesFiles) {
  SharedTempFolder shared;
  const QString temp = shared.path();
  ASSERT_TRUE(QFileInfo(temp).isDir());
  const QString note = notePath();
  QFile::remove(note);
  EXPECT_EXIT(
      {
        const KeeperKilled started = startOfficeAndKillItsKeeper();
        const OfficeNote& n = started.note;
        ::kill(-n.pid, SIGKILL);
        writeNote(note, {n});
        std::_Exit(0);  // killed: no exit routine runs
      },
      ::testing::ExitedWithCode(0), "");
  const auto notes = readNote(note);
  QFile::remove(note);
  ASSERT_EQ(notes.size(), 1u);
  const OfficeNote& n = notes[0];
  ASSERT_TRUE(QTest::qWaitFor([&] { return !testsupport::processExists(n.pid); }, 10000));
  ASSERT_TRUE(leftoversPresent(n));

  // Not ours: another program's socket, and a profile of a run still going.
  QProcess running;
  running.start(QStringLiteral("/bin/sleep"), {QStringLiteral("30")});
  ASSERT_TRUE(running.waitForStarted());
  const QString liveProfile = temp + QStringLiteral("/quorlin-office-%1-live").arg(running.processId());
  ASSERT_TRUE(QDir().mkpath(liveProfile));
  const QString foreign = QFileInfo(officeSocketFiles(QStringLiteral("x"), QString()).value(0)).absolutePath() +
                          QStringLiteral("/OSL_PIPE_%1_SingleOfficeIPC_notours%2").arg(::getuid()).arg(::getpid());
  QFile f(foreign);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();

  EXPECT_GE(removeStaleOfficeFiles(), 1);
  EXPECT_TRUE(officeGone(n));
  EXPECT_TRUE(QFileInfo::exists(liveProfile));
  EXPECT_TRUE(QFileInfo::exists(foreign));
  QFile::remove(foreign);
  running.kill();
  running.waitForFinished();
}

}  // namespace
}  // namespace quorlin::office
