// What interrupted saves leave beside the scratch document: removed when it
// is ours and nobody writes it any more, kept otherwise.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <unistd.h>

#include "platform/office/DocumentLocks.h"
#include "platform/office/ScratchFiles.h"

namespace quorlin::office {
namespace {

// Creates or truncates the file and writes the content; the ASSERT_TRUE only returns from this
// helper, so a failed open skips the write and records a failure while the test goes on.
void touch(const QString& path, const QByteArray& content = QByteArrayLiteral("x")) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(content);
}

// Builds a lock-file body that names this machine's host and, in its last field, the given profile
// folder as a file URL; which profile it names is what the cases below vary.
QByteArray lockOf(const QString& profile) {
  return QStringLiteral(",teacher,%1,14.12.2026 15:46,%2;")
      .arg(QSysInfo::machineHostName(), QString::fromUtf8(QUrl::fromLocalFile(profile).toEncoded()))
      .toUtf8();
}

// Each entry's name gets "%1" replaced by this process's id and is created with its content. One
// dropScratchLeftovers call follows, and each file's existence must then match its stays flag.
TEST(ScratchFiles, LeftoversOfInterruptedSavesGoAndNothingElse) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString scratch = folder.filePath(QStringLiteral("temp.doc"));
  // The dead profile sits under profilePrefix(), like a profile of ours; the foreign one lies
  // outside that prefix.
  const QString dead = profilePrefix() + QStringLiteral("scratchtest-killed");
  const QString foreign = QDir::tempPath() + QStringLiteral("/someone-elses-profile");
  // Only the name holding "%1" changes with this id; for the other names, QString::arg leaves the
  // text as it was.
  const QString ours = QString::number(::getpid());
  struct Entry {
    const char* name;
    QByteArray content;
    bool stays;
  } entries[] = {
      {"temp.doc", "question", true},
      {".~lock.temp.doc#", lockOf(dead), false},                // on temp.doc itself
      {"temp.doc.%1-3.part", "half", false},                    // ours, nothing writes it
      {"temp.doc.999999999-1.part", "half", false},             // its program is gone
      {"temp.doc.1-2.part", "half", true},                      // its program still runs
      {"temp.doc.999999998-1.part", "half", false},             // its office was killed
      {".~lock.temp.doc.999999998-1.part#", lockOf(dead), false},
      {"temp.doc.999999997-1.part", "half", true},              // an office not ours holds it
      {".~lock.temp.doc.999999997-1.part#", lockOf(foreign), true},
      {".~lock.temp.doc.999999996-1.part#", lockOf(dead), false},  // a lock without its part
      {"temp.doc.bak", "teacher's", true},
      {"temp.txt", "text", true},
  };
  // Every file exists before the single cleanup call, so each outcome comes from that one call.
  for (const Entry& e : entries) touch(folder.filePath(QString::fromUtf8(e.name).arg(ours)), e.content);
  dropScratchLeftovers(scratch);
  for (const Entry& e : entries)
    EXPECT_EQ(QFile::exists(folder.filePath(QString::fromUtf8(e.name).arg(ours))), e.stays) << e.name;
}

// Two calls to scratchPartPath must give different names, each starting with the scratch path and
// a dot. replaceWithPart moves the part over the scratch document, and the part is gone
// afterwards.
TEST(ScratchFiles, APartTakesThePlaceOfTheScratchDocument) {
  QTemporaryDir folder;
  const QString scratch = folder.filePath(QStringLiteral("temp.doc"));
  touch(scratch, "old");
  const QString part = scratchPartPath(scratch);
  EXPECT_NE(part, scratchPartPath(scratch));
  EXPECT_TRUE(part.startsWith(scratch + QLatin1Char('.')));
  touch(part, "new");
  ASSERT_TRUE(replaceWithPart(part, scratch));
  EXPECT_FALSE(QFile::exists(part));
  QFile f(scratch);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArrayLiteral("new"));
  // The part no longer exists, so a second replace has nothing to move and must report false.
  EXPECT_FALSE(replaceWithPart(part, scratch)) << "a part the office never stored";
}

}  // namespace
}  // namespace quorlin::office
