#pragma once
// One soffice process of our own: a private, seeded profile (its temporary
// files go inside it), a unique pipe, its own process group, and a keeper
// process beside it (see OfficeKeeperMain.cpp). The group is killed when the
// object goes and at program exit; when our process dies any other way, the
// keeper kills it, and the kernel kills a headless one. Only an office handed
// to the teacher outlives us. One the teacher never saw also ends when its
// keeper does.
#include <QString>

#include <sys/types.h>

#include <memory>
#include <set>

namespace quorlin::office {

class OfficeProcess {
 public:
  // Starts soffice; null with a reason when it cannot be started at all.
  static std::unique_ptr<OfficeProcess> spawn(bool headless, QString* error);
  ~OfficeProcess();
  OfficeProcess(const OfficeProcess&) = delete;
  OfficeProcess& operator=(const OfficeProcess&) = delete;

  const QString& pipeName() const { return pipe_; }
  pid_t pid() const { return pid_; }
  bool headless() const { return headless_; }

  // Still running (reaps it when it has ended).
  bool running();
  // Waits up to ms for the process to end by itself.
  bool waitExit(int ms);
  // Kills the whole process group, reaps the process and removes its
  // profile folder and sockets.
  void kill();

  // The office shows the teacher a document of theirs: it is no longer
  // killed at our exit, and its keeper ends it once the teacher has closed
  // its last document (also after the program has ended). Never a headless
  // one.
  void handToTeacher();
  bool handedToTeacher() const { return handedOver_; }
  // Forgets an office handed to the teacher without ending it.
  void letGo();
  // The teacher has seen a window of the office: should its keeper end
  // before it, it may hold their work and is not killed for that.
  void markShown();

  const QString& profile() const { return profile_; }

  // The office opened a document of that folder for editing, and keeps a
  // lock beside it while it is open. Should the office die, its locks there
  // go with its own files.
  void noteDocumentFolder(const QString& folder);

 private:
  OfficeProcess() = default;
  void closeKeeperLine();
  void removeFilesLeft();
  pid_t pid_ = -1;
  bool reaped_ = false;
  bool headless_ = true;
  bool handedOver_ = false;
  bool letGo_ = false;
  int keeperLine_ = -1;  // write end of the keeper's line; closing it tells the keeper we are gone
  QString pipe_;
  QString profile_;
  std::set<QString> documentFolders_;
};

// The soffice binary: $QUORLIN_SOFFICE when set, else the installed one.
QString sofficePath();

}  // namespace quorlin::office
