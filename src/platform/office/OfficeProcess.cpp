#include "platform/office/OfficeProcess.h"

#include "platform/office/DocumentLocks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace quorlin::office {
namespace {

// Process groups still alive, killed at exit whatever path the program takes.
std::mutex& groupsMutex() {
  static std::mutex m;
  return m;
}
std::set<pid_t>& liveGroups() {
  static std::set<pid_t> groups;
  return groups;
}
void killAllGroups() {
  std::lock_guard<std::mutex> lock(groupsMutex());
  for (pid_t g : liveGroups()) ::kill(-g, SIGKILL);
  liveGroups().clear();
}
void registerGroup(pid_t g) {
  static std::once_flag once;
  std::call_once(once, [] { std::atexit(killAllGroups); });
  std::lock_guard<std::mutex> lock(groupsMutex());
  liveGroups().insert(g);
}
void forgetGroup(pid_t g) {
  std::lock_guard<std::mutex> lock(groupsMutex());
  liveGroups().erase(g);
}

QString programDir() { return QStringLiteral(QUORLIN_LO_PROGRAM); }

// The installed version as the profile records it ("7.4"); without it every
// start of a fresh profile runs the slow graphics self-test.
QString installedVersion() {
  static const QString version = [] {
    QFile f(programDir() + QStringLiteral("/../share/registry/main.xcd"));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    const QString xcd = QString::fromUtf8(f.readAll());
    static const QRegularExpression re(
        QStringLiteral("oor:name=\"ooSetupVersion\">\\s*<value>([^<]+)</value>"));
    const auto m = re.match(xcd);
    return m.hasMatch() ? m.captured(1) : QString();
  }();
  return version;
}

QString item(const QString& path, const QString& name, const QString& value) {
  return QStringLiteral("<item oor:path=\"%1\"><prop oor:name=\"%2\" oor:op=\"fuse\"><value>%3</value></prop></item>\n")
      .arg(path, name, value);
}

bool seedProfile(const QString& root) {
  const QString user = root + QStringLiteral("/user");
  if (!QDir().mkpath(user)) return false;
  QString xcu = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
      "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n");
  const QString version = installedVersion();
  if (!version.isEmpty()) xcu += item(QStringLiteral("/org.openoffice.Setup/Product"), QStringLiteral("ooSetupLastVersion"), version);
  xcu += item(QStringLiteral("/org.openoffice.Office.Linguistic/General"), QStringLiteral("DefaultLocale_CJK"), QStringLiteral("zh-CN"));
  if (QFileInfo::exists(programDir() + QStringLiteral("/resource/zh_CN")))
    xcu += item(QStringLiteral("/org.openoffice.Office.Linguistic/General"), QStringLiteral("UILocale"), QStringLiteral("zh-CN"));
  xcu += item(QStringLiteral("/org.openoffice.Office.Common/Misc"), QStringLiteral("ShowTipOfTheDay"), QStringLiteral("false"));
  xcu += item(QStringLiteral("/org.openoffice.Office.Common/Misc"), QStringLiteral("FirstRun"), QStringLiteral("false"));
  // Teachers save question documents back as .doc without the format question.
  xcu += item(QStringLiteral("/org.openoffice.Office.Common/Save/Document"), QStringLiteral("WarnAlienFormat"), QStringLiteral("false"));
  // Rendering a thumbnail into every ODF file stored costs more than the
  // store itself ("全部复制" stores each question).
  xcu += item(QStringLiteral("/org.openoffice.Office.Common/Save/Document"), QStringLiteral("GenerateThumbnail"), QStringLiteral("false"));
  // Documents come from outside: none of their macros ever runs.
  xcu += item(QStringLiteral("/org.openoffice.Office.Common/Security/Scripting"), QStringLiteral("MacroSecurityLevel"), QStringLiteral("3"));
  xcu += item(QStringLiteral("/org.openoffice.Office.Common/Security/Scripting"), QStringLiteral("DisableMacrosExecution"), QStringLiteral("true"));
  xcu += item(QStringLiteral("/org.openoffice.Office.Recovery/AutoSave"), QStringLiteral("Enabled"), QStringLiteral("false"));
  xcu += QStringLiteral("</oor:items>\n");
  QFile f(user + QStringLiteral("/registrymodifications.xcu"));
  if (!f.open(QIODevice::WriteOnly)) return false;
  return f.write(xcu.toUtf8()) > 0;
}

QString uniquePipeName() {
  static std::atomic<int> counter{0};
  return QStringLiteral("quorlin_%1_%2_%3")
      .arg(::getpid())
      .arg(++counter)
      .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

}  // namespace

QString sofficePath() {
  const QString custom = qEnvironmentVariable("QUORLIN_SOFFICE");
  return custom.isEmpty() ? programDir() + QStringLiteral("/soffice.bin") : custom;
}

namespace {

// fork/exec in a process group of its own that dies with us. Everything the
// child needs is built before fork: after it only async-signal-safe calls.
pid_t launch(std::vector<QByteArray> args, bool visible = false) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Writer's GTK plugin can hang a load made over the pipe (it waits on the
  // desktop clipboard from the calling thread): visible offices of ours use
  // the X11 plugin, whatever is installed. Headless ones keep their own.
  static QByteArray plugin("SAL_USE_VCLPLUGIN=gen");
  std::vector<char*> envp;
  for (char** e = environ; *e; ++e)
    if (!visible || std::strncmp(*e, "SAL_USE_VCLPLUGIN=", 18) != 0) envp.push_back(*e);
  if (visible) envp.push_back(plugin.data());
  envp.push_back(nullptr);
  const int devnull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    if (devnull >= 0) {
      ::dup2(devnull, 0);
      ::dup2(devnull, 1);
      ::dup2(devnull, 2);
    }
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  if (devnull >= 0) ::close(devnull);
  if (pid > 0) {
    ::setpgid(pid, pid);  // also here, so the group exists before we rely on it
    registerGroup(pid);
  }
  return pid;
}

std::vector<QByteArray> baseArgs(const QString& binary, const QString& profile) {
  return {binary.toLocal8Bit(), "-env:UserInstallation=" + QUrl::fromLocalFile(profile).toEncoded(),
          "--norestore", "--nologo", "--nodefault", "--nolockcheck"};
}

bool copyTree(const QString& from, const QString& to) {
  QDir source(from);
  if (!QDir().mkpath(to)) return false;
  for (const QFileInfo& entry : source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
    const QString target = to + QLatin1Char('/') + entry.fileName();
    if (entry.isDir() ? !copyTree(entry.filePath(), target) : !QFile::copy(entry.filePath(), target)) return false;
  }
  return true;
}

// A fresh profile makes soffice initialise it and ask for a restart. That is
// done once per run into a template that every instance's profile copies.
QString profileTemplate(const QString& binary) {
  static std::mutex m;
  static std::unique_ptr<QTemporaryDir> dir;
  std::lock_guard<std::mutex> lock(m);
  if (dir) return dir->path();
  auto made = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quorlin-profile-XXXXXX"));
  if (!made->isValid() || !seedProfile(made->path())) return QString();
  auto args = baseArgs(binary, made->path());
  args.push_back("--headless");
  args.push_back("--invisible");
  args.push_back("--terminate_after_init");
  const pid_t pid = launch(args);
  if (pid <= 0) return QString();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int status = 0;
  bool ended = false;
  while (std::chrono::steady_clock::now() < deadline) {
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      ended = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(-pid, SIGKILL);
  if (!ended) ::waitpid(pid, &status, 0);
  forgetGroup(pid);
  if (!ended || !WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 81)) return QString();
  dir = std::move(made);
  return dir->path();
}

}  // namespace

std::unique_ptr<OfficeProcess> OfficeProcess::spawn(bool headless, QString* error) {
  const QString binary = sofficePath();
  if (!QFileInfo(binary).isExecutable()) {
    if (error) *error = QStringLiteral("找不到 LibreOffice（%1）。").arg(binary);
    return nullptr;
  }
  const QString templ = profileTemplate(binary);
  if (templ.isEmpty()) {
    if (error) *error = QStringLiteral("LibreOffice 无法初始化（%1）。").arg(binary);
    return nullptr;
  }
  std::unique_ptr<OfficeProcess> p(new OfficeProcess);
  p->headless_ = headless;
  p->profile_ = std::make_unique<QTemporaryDir>(profilePrefix() + QStringLiteral("XXXXXX"));
  if (!p->profile_->isValid() || !copyTree(templ, p->profile_->path())) {
    if (error) *error = QStringLiteral("无法建立 LibreOffice 的配置文件夹。");
    return nullptr;
  }
  p->pipe_ = uniquePipeName();
  auto args = baseArgs(binary, p->profile_->path());
  args.push_back("--accept=pipe,name=" + p->pipe_.toUtf8() + ";urp;StarOffice.ComponentContext");
  if (headless) {
    args.push_back("--headless");
    args.push_back("--invisible");
  }
  p->pid_ = launch(args, !headless);
  if (p->pid_ <= 0) {
    if (error) *error = QStringLiteral("无法启动 LibreOffice。");
    return nullptr;
  }
  return p;
}

OfficeProcess::~OfficeProcess() { kill(); }

bool OfficeProcess::running() {
  if (pid_ <= 0 || reaped_) return false;
  int status = 0;
  const pid_t r = ::waitpid(pid_, &status, WNOHANG);
  if (r == 0) return true;
  reaped_ = true;
  // Helpers it may have left in its group go with it.
  ::kill(-pid_, SIGKILL);
  forgetGroup(pid_);
  return false;
}

bool OfficeProcess::waitExit(int ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (running()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

void OfficeProcess::kill() {
  if (pid_ <= 0) return;
  ::kill(-pid_, SIGKILL);
  if (!reaped_) {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    reaped_ = true;
  }
  forgetGroup(pid_);
}

}  // namespace quorlin::office
