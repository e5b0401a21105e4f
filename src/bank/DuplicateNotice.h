#pragma once
// "试题重复！": the small notice shown, centred and on top, for every
// knowledge point that already holds the question being saved. It plays its
// sound once and closes itself.
#include <QDialog>

#include <functional>

class QSoundEffect;

namespace quorlin::bank {

class DuplicateNotice : public QDialog {
  Q_OBJECT
 public:
  explicit DuplicateNotice(QWidget* parent = nullptr);
  ~DuplicateNotice() override;

  // Shows the notice modally until it closes itself.
  static void showModal(QWidget* parent = nullptr);

  // How long the notice stays, 2000 ms; tests shorten it.
  static int displayMilliseconds();
  static void setDisplayMilliseconds(int milliseconds);
  // Called with every notice once it is shown (tests look at it there).
  static void setShownObserver(std::function<void(const DuplicateNotice&)> observer);

  // Whether the sound was started (false without a sound device).
  bool soundStarted() const { return soundStarted_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void showDuplicateNotice();
  void playSound();

  QSoundEffect* sound_ = nullptr;
  bool shownOnce_ = false;
  bool soundStarted_ = false;
};

}  // namespace quorlin::bank
