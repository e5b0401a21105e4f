#include "platform/office/OfficeProcess.h"

#include "platform/office/DocumentLocks.h"
#include "platform/office/OfficeLeftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace quorlin::office {
namespace {

// Process groups still alive, killed at exit whatever path the program
// takes. Never destroyed: the exit routine and the destructors of other
// static objects may still walk it after static objects have gone.
struct LiveGroup {
  bool shown = false;  // the teacher has seen a window of it
  int keeperLife = -1;  // read end of its keeper's life line, or -1
};
struct LiveGroups {
  std::mutex mutex;
  std::map<pid_t, LiveGroup> groups;
  std::vector<int> linesToClose;  // closed by the keeper watch alone, never under its poll
};
LiveGroups& liveGroups() {
  static LiveGroups& live = *new LiveGroups;
  return live;
}
void killAllGroups() {
  LiveGroups& live = liveGroups();
  std::lock_guard<std::mutex> lock(live.mutex);
  for (const auto& [g, group] : live.groups) ::kill(-g, SIGKILL);
  live.groups.clear();
}
void registerGroup(pid_t g) {
  static std::once_flag once;
  std::call_once(once, [] { std::atexit(killAllGroups); });
  LiveGroups& live = liveGroups();
  std::lock_guard<std::mutex> lock(live.mutex);
  live.groups[g];
}
void forgetGroup(pid_t g) {
  LiveGroups& live = liveGroups();
  std::lock_guard<std::mutex> lock(live.mutex);
  auto it = live.groups.find(g);
  if (it == live.groups.end()) return;
  if (it->second.keeperLife >= 0) live.linesToClose.push_back(it->second.keeperLife);
  live.groups.erase(it);
}
void markGroupShown(pid_t g) {
  LiveGroups& live = liveGroups();
  std::lock_guard<std::mutex> lock(live.mutex);
  auto it = live.groups.find(g);
  if (it != live.groups.end()) it->second.shown = true;
}

// The keeper of an office still ours has ended (killed, crashed): an office
// the teacher never saw goes with it, rather than run on unguarded and be
// left behind should the program die too. One the teacher has seen may hold
// their work and stays while the program runs.
[[noreturn]] void watchKeepers() {
  LiveGroups& live = liveGroups();
  for (;;) {
    std::vector<pollfd> lines;
    {
      std::lock_guard<std::mutex> lock(live.mutex);
      for (int fd : live.linesToClose) ::close(fd);
      live.linesToClose.clear();
      for (const auto& [g, group] : live.groups)
        if (group.keeperLife >= 0) lines.push_back({group.keeperLife, POLLIN, 0});
    }
    if (::poll(lines.data(), lines.size(), 200) <= 0) continue;
    std::lock_guard<std::mutex> lock(live.mutex);
    for (const pollfd& line : lines) {
      if (line.revents == 0) continue;
      // Still registered: not reaped, so the id still names our office.
      for (auto& [g, group] : live.groups) {
        if (group.keeperLife != line.fd) continue;
        if (!group.shown) ::kill(-g, SIGKILL);
        live.linesToClose.push_back(group.keeperLife);
        group.keeperLife = -1;
      }
    }
  }
}
void watchKeeperOf(pid_t g, int life) {
  static std::once_flag once;
  std::call_once(once, [] { std::thread(watchKeepers).detach(); });
  LiveGroups& live = liveGroups();
  std::lock_guard<std::mutex> lock(live.mutex);
  auto it = live.groups.find(g);
  if (it == live.groups.end() || it->second.keeperLife >= 0) {
    ::close(life);
    return;
  }
  it->second.keeperLife = life;
}

constexpr int kKeeperLineFd = 3;  // as the keeper reads it
constexpr int kKeeperLifeFd = 4;  // held open by the keeper while it lives

// In a child after fork: closes every descriptor from `first` on, so that an
// office or keeper holds none of ours (a pipe it kept open would keep the
// program's caller waiting long after the program has ended).
void closeFrom(int first) {
  if (::syscall(SYS_close_range, static_cast<unsigned>(first), ~0U, 0) == 0) return;
  for (int fd = first; fd < 65536; ++fd) ::close(fd);
}

// The keeper: beside the running program (installed or in the build's
// program folder), else the one this build made.
QString keeperPath() {
  static const QString path = [] {
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    const QString beside = QFileInfo(exe).absolutePath() + QStringLiteral("/quorlin-office-keeper");
    if (QFileInfo(beside).isExecutable()) return beside;
    const QString built = QStringLiteral(QUORLIN_OFFICE_KEEPER);
    return QFileInfo(built).isExecutable() ? built : QString();
  }();
  return path;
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

// fork/exec in a process group of its own, killed with it at our exit, and
// by the kernel when our process dies if dieWithUs. TMPDIR, when given,
// keeps its temporary files in its profile. Everything the child needs is
// built before fork: after it only async-signal-safe calls.
pid_t launch(std::vector<QByteArray> args, const QString& tempDir, bool visible = false, bool dieWithUs = true) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Writer's GTK plugin can hang a load made over the pipe (it waits on the
  // desktop clipboard from the calling thread): visible offices of ours use
  // the X11 plugin, whatever is installed. Headless ones keep their own.
  static QByteArray plugin("SAL_USE_VCLPLUGIN=gen");
  QByteArray tmpdir = "TMPDIR=" + tempDir.toLocal8Bit();
  std::vector<char*> envp;
  for (char** e = environ; *e; ++e) {
    if (visible && std::strncmp(*e, "SAL_USE_VCLPLUGIN=", 18) == 0) continue;
    if (!tempDir.isEmpty() && std::strncmp(*e, "TMPDIR=", 7) == 0) continue;
    envp.push_back(*e);
  }
  if (visible) envp.push_back(plugin.data());
  if (!tempDir.isEmpty()) envp.push_back(tmpdir.data());
  envp.push_back(nullptr);
  const int devnull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);
    if (dieWithUs) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (::getppid() != parent) ::_exit(127);
    }
    if (devnull >= 0) {
      ::dup2(devnull, 0);
      ::dup2(devnull, 1);
      ::dup2(devnull, 2);
    }
    closeFrom(3);
    ::signal(SIGPIPE, SIG_DFL);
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

// Starts the office's keeper in a session of its own (a grandchild, so that
// nobody has to reap it): the write end of its line, or -1. The keeper
// also holds the write end of a life line whose read end, in *life, ends
// when the keeper does, however it ends.
int startKeeper(pid_t office, const QString& pipe, const QString& profile, int* life) {
  *life = -1;
  const QString path = keeperPath();
  if (path.isEmpty()) return -1;
  std::vector<QByteArray> args{path.toLocal8Bit(), QByteArray::number(office), pipe.toLocal8Bit(),
                               profile.toLocal8Bit()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int line[2];
  if (::pipe2(line, O_CLOEXEC) != 0) return -1;
  int lifeLine[2];
  if (::pipe2(lifeLine, O_CLOEXEC) != 0) {
    ::close(line[0]);
    ::close(line[1]);
    return -1;
  }
  const int devnull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  const pid_t child = ::fork();
  if (child == 0) {
    ::setsid();
    if (::fork() != 0) ::_exit(0);
    if (devnull >= 0) {
      ::dup2(devnull, 0);
      ::dup2(devnull, 1);
      ::dup2(devnull, 2);
    }
    // Above every place they go, so that neither lands on the other.
    const int control = ::fcntl(line[0], F_DUPFD, 16);
    const int held = ::fcntl(lifeLine[1], F_DUPFD, 16);
    if (control < 0 || held < 0) ::_exit(127);
    ::dup2(control, kKeeperLineFd);
    ::dup2(held, kKeeperLifeFd);
    closeFrom(kKeeperLifeFd + 1);
    ::signal(SIGPIPE, SIG_DFL);
    ::execve(argv[0], argv.data(), environ);
    ::_exit(127);
  }
  ::close(line[0]);
  ::close(lifeLine[1]);
  if (devnull >= 0) ::close(devnull);
  if (child < 0) {
    ::close(line[1]);
    ::close(lifeLine[0]);
    return -1;
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  *life = lifeLine[0];
  return line[1];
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

// The profile template of this run, removed at its end.
struct TemplateFolder {
  QString path;
  ~TemplateFolder() {
    if (!path.isEmpty()) QDir(path).removeRecursively();
  }
};

// A fresh profile makes soffice initialise it and ask for a restart. That is
// done once per run into a template that every instance's profile copies.
QString profileTemplate(const QString& binary) {
  static std::mutex m;
  static TemplateFolder dir;
  std::lock_guard<std::mutex> lock(m);
  // Made again when something cleaned the temp folder under us.
  if (!dir.path.isEmpty() && QFileInfo::exists(dir.path + QStringLiteral("/user"))) return dir.path;
  TemplateFolder made{makeProfileFolder(QStringLiteral("profile"))};
  if (made.path.isEmpty() || !seedProfile(made.path)) return QString();
  auto args = baseArgs(binary, made.path);
  args.push_back("--headless");
  args.push_back("--invisible");
  args.push_back("--terminate_after_init");
  const QString temp = made.path + QStringLiteral("/tmp");
  if (!QDir().mkpath(temp)) return QString();
  const pid_t pid = launch(args, temp);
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
  for (const QString& socket : officeSocketFiles(QString(), made.path)) QFile::remove(socket);
  if (!ended || !WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 81)) return QString();
  std::swap(dir.path, made.path);
  return dir.path;
}

}  // namespace

std::unique_ptr<OfficeProcess> OfficeProcess::spawn(bool headless, QString* error) {
  // An office may end under a call of ours (the teacher closed it, its keeper
  // ended it): the write into its closed pipe must fail as a value, not end
  // the program. Children get the default back before exec.
  static std::once_flag ignorePipe;
  std::call_once(ignorePipe, [] { ::signal(SIGPIPE, SIG_IGN); });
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
  p->profile_ = makeProfileFolder(QStringLiteral("office"));
  const QString temp = p->profile_ + QStringLiteral("/tmp");
  if (p->profile_.isEmpty() || !copyTree(templ, p->profile_) || !QDir().mkpath(temp)) {
    if (!p->profile_.isEmpty()) QDir(p->profile_).removeRecursively();
    if (error) *error = QStringLiteral("无法建立 LibreOffice 的配置文件夹。");
    return nullptr;
  }
  p->pipe_ = uniquePipeName();
  auto args = baseArgs(binary, p->profile_);
  args.push_back("--accept=pipe,name=" + p->pipe_.toUtf8() + ";urp;StarOffice.ComponentContext");
  if (headless) {
    args.push_back("--headless");
    args.push_back("--invisible");
  }
  // A visible office may be handed to the teacher and outlive us: its
  // keeper, not the kernel, ends it when we die without handing it over. A
  // headless one never is: the kernel ends it with us, keeper or not.
  p->pid_ = launch(args, temp, !headless, headless || keeperPath().isEmpty());
  if (p->pid_ <= 0) {
    QDir(p->profile_).removeRecursively();
    if (error) *error = QStringLiteral("无法启动 LibreOffice。");
    return nullptr;
  }
  int life = -1;
  p->keeperLine_ = startKeeper(p->pid_, p->pipe_, p->profile_, &life);
  if (life >= 0) watchKeeperOf(p->pid_, life);
  return p;
}

OfficeProcess::~OfficeProcess() {
  if (handedOver_)
    letGo();
  else
    kill();
}

void OfficeProcess::closeKeeperLine() {
  if (keeperLine_ < 0) return;
  ::close(keeperLine_);
  keeperLine_ = -1;
}

void OfficeProcess::handToTeacher() {
  // A headless office shows nothing, and the kernel ends it with us.
  if (headless_ || handedOver_ || !running()) return;
  if (keeperLine_ >= 0) {
    const char teachers = 'T';
    if (::write(keeperLine_, &teachers, 1) != 1) return;
  }
  handedOver_ = true;
  forgetGroup(pid_);
}

void OfficeProcess::markShown() { markGroupShown(pid_); }

void OfficeProcess::letGo() {
  if (pid_ <= 0 || letGo_) return;
  letGo_ = true;
  // Still our child: reaped when it has ended already, else by whoever
  // inherits it once we are gone. The keeper removes its files.
  running();
  closeKeeperLine();
}

bool OfficeProcess::running() {
  if (pid_ <= 0 || reaped_) return false;
  int status = 0;
  const pid_t r = ::waitpid(pid_, &status, WNOHANG);
  if (r == 0) return true;
  reaped_ = true;
  // Helpers it may have left in its group go with it.
  ::kill(-pid_, SIGKILL);
  forgetGroup(pid_);
  removeFilesLeft();
  return false;
}

void OfficeProcess::noteDocumentFolder(const QString& folder) { documentFolders_.insert(folder); }

void OfficeProcess::removeFilesLeft() {
  removeOfficeFiles(profile_, pipe_);
  // An office that ended by itself has removed its locks; one that died has
  // not, and no later office of ours could open those documents for editing.
  for (const QString& folder : documentFolders_) dropLocksOf(folder, profile_);
  documentFolders_.clear();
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
  if (pid_ <= 0 || letGo_) return;
  if (!reaped_) {
    ::kill(-pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    reaped_ = true;
  }
  forgetGroup(pid_);
  removeFilesLeft();
  closeKeeperLine();
}

}  // namespace quorlin::office
