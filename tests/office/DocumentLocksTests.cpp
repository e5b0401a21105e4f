// Lock files left beside documents by offices of ours that no longer run.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QUrl>

#include "platform/office/DocumentLocks.h"

namespace quorlin::office {
namespace {

void writeLock(const QString& document, const QString& host, const QString& profile) {
  QFile f(lockFilePath(document));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QStringLiteral(",teacher,%1,14.12.2026 15:46,%2;")
              .arg(host, QString::fromUtf8(QUrl::fromLocalFile(profile).toEncoded()))
              .toUtf8());
}

// An office of ours still running on the profile (its command line is what
// counts): it runs while the process lives.
void startLiveOffice(QProcess& office, const QString& profile) {
  office.start(QStringLiteral("/bin/sh"),
               {QStringLiteral("-c"), QStringLiteral("sleep 30"),
                QStringLiteral("-env:UserInstallation=") + QString::fromUtf8(QUrl::fromLocalFile(profile).toEncoded())});
  ASSERT_TRUE(office.waitForStarted());
}

TEST(DocumentLocks, OnlyLocksOfOurDeadOfficesOnThisHostAreDropped) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString document = folder.filePath(QStringLiteral("1.doc"));
  const QString here = QSysInfo::machineHostName();
  const QString live = profilePrefix() + QStringLiteral("lockstest-live");
  QProcess office;
  startLiveOffice(office, live);
  ASSERT_TRUE(profileInUse(live));

  struct Case {
    const char* name;
    QString host;
    QString profile;
    bool dropped;
  };
  const Case cases[] = {
      {"ours, ended", here, profilePrefix() + QStringLiteral("lockstest-gone"), true},
      {"ours, still running", here, live, false},
      {"the teacher's own LibreOffice", here, QDir::homePath() + QStringLiteral("/.config/libreoffice/4"), false},
      {"ours, on another machine", QStringLiteral("elsewhere-") + here, profilePrefix() + QStringLiteral("x"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeLock(document, c.host, c.profile);
    const auto owner = readLock(document);
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner->profile, c.profile);
    EXPECT_EQ(dropStaleLock(document), c.dropped);
    EXPECT_EQ(QFile::exists(lockFilePath(document)), !c.dropped);
  }
  QFile::remove(lockFilePath(document));
  EXPECT_FALSE(dropStaleLock(document));  // no lock at all
  office.kill();
  office.waitForFinished();
}

// A Writer killed during publishing leaves a lock on each question it had
// open: the first use of the folder clears them all, and only them.
TEST(DocumentLocks, FirstUseOfAFolderDropsAllItsStaleLocksOfOurs) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString here = QSysInfo::machineHostName();
  const QString live = profilePrefix() + QStringLiteral("lockstest-live2");
  QProcess office;
  startLiveOffice(office, live);
  ASSERT_TRUE(profileInUse(live));
  const QString gone = profilePrefix() + QStringLiteral("lockstest-killed");
  const auto doc = [&](int n) { return folder.filePath(QStringLiteral("%1.doc").arg(n)); };
  writeLock(doc(1), here, gone);
  writeLock(doc(2), here, gone);
  writeLock(doc(3), here, live);
  writeLock(doc(4), here, QDir::homePath() + QStringLiteral("/.config/libreoffice/4"));
  EXPECT_FALSE(dropStaleLock(doc(5)));  // a document without a lock, in that folder
  EXPECT_FALSE(QFile::exists(lockFilePath(doc(1))));
  EXPECT_FALSE(QFile::exists(lockFilePath(doc(2))));
  EXPECT_TRUE(QFile::exists(lockFilePath(doc(3))));
  EXPECT_TRUE(QFile::exists(lockFilePath(doc(4))));
  office.kill();
  office.waitForFinished();
}

}  // namespace
}  // namespace quorlin::office
