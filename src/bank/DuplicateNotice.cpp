#include "bank/DuplicateNotice.h"

#include <QAudioDevice>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMediaDevices>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QSoundEffect>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>

#include <memory>

#include "bank/NoticeSound.h"
#include "platform/ui/ControlHeights.h"
#include "platform/ui/TitleWidth.h"

namespace quorlin::bank {
namespace {

int gDisplayMilliseconds = 2000;
std::function<void(const DuplicateNotice&)> gShownObserver;

// Two sheets, one over the other, with an exclamation mark: the same
// question twice.
QPixmap noticeIcon() {
  QPixmap pixmap(24, 24);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(90, 90, 90), 1));
  p.setBrush(QColor(235, 235, 235));
  p.drawRect(QRectF(2.5, 1.5, 13, 16));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(7.5, 6.5, 13, 16));
  p.setPen(QPen(QColor(200, 30, 30), 2.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(14, 9.5), QPointF(14, 16));
  p.drawPoint(QPointF(14, 20));
  return pixmap;
}

// The sound is written once per run to a temporary file that QSoundEffect
// can load; the file goes when the program ends.
QUrl noticeSoundUrl() {
  static std::unique_ptr<QTemporaryFile> file;
  if (!file) {
    auto made = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/quorlin-notice-XXXXXX.wav"));
    if (!made->open()) return {};
    const QByteArray wav = noticeSoundWav();
    if (made->write(wav) != wav.size() || !made->flush()) return {};
    file = std::move(made);
  }
  return QUrl::fromLocalFile(file->fileName());
}

}  // namespace

DuplicateNotice::DuplicateNotice(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DuplicateNotice"));
  setWindowTitle(QStringLiteral("试题重复！"));
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint);
  setFixedSize(119, 69);

  auto* label = new QLabel(QStringLiteral("试题重复！"), this);
  label->setObjectName(QStringLiteral("标签1"));
  label->setGeometry(15, 6, 56, 32);
  // Five characters in 56 pixels: one line at 11 pixels a character.
  QFont font = label->font();
  font.setPixelSize(11);
  label->setFont(font);

  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("图片框1"));
  picture->setGeometry(78, 8, 24, 24);
  picture->setPixmap(noticeIcon());

  // As far below the label as the label stands below the top: no empty band.
  ui::growLowControls(*this);
  setFixedSize(width(), ui::clientSizeForControls(*this, label->y()).height());
  // Wide enough for its whole title; the label and the picture stay in the middle.
  const int formWidth = width();
  ui::fitWidthToTitle(*this);
  for (QWidget* control : {static_cast<QWidget*>(label), static_cast<QWidget*>(picture)})
    control->move(control->x() + (width() - formWidth) / 2, control->y());
}

DuplicateNotice::~DuplicateNotice() = default;

void DuplicateNotice::showModal(QWidget* parent) {
  DuplicateNotice notice(parent);
  notice.exec();
}

int DuplicateNotice::displayMilliseconds() { return gDisplayMilliseconds; }
void DuplicateNotice::setDisplayMilliseconds(int milliseconds) { gDisplayMilliseconds = milliseconds; }
void DuplicateNotice::setShownObserver(std::function<void(const DuplicateNotice&)> observer) {
  gShownObserver = std::move(observer);
}

void DuplicateNotice::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  showDuplicateNotice();
}

void DuplicateNotice::showDuplicateNotice() {
  if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    move(static_cast<int>(area.width() / 2.0 - width() / 2.0),
         static_cast<int>(area.height() / 2.0 - height() / 2.0));
  }
  playSound();
  // The notice holds the entry window (it is modal) until it has gone.
  QTimer::singleShot(gDisplayMilliseconds, this, &QDialog::accept);
  if (gShownObserver) gShownObserver(*this);
}

void DuplicateNotice::playSound() {
  // No sound device: the notice is shown silently.
  if (QMediaDevices::defaultAudioOutput().isNull()) return;
  const QUrl url = noticeSoundUrl();
  if (url.isEmpty()) return;
  sound_ = new QSoundEffect(this);
  sound_->setSource(url);
  sound_->setLoopCount(1);
  sound_->play();
  soundStarted_ = true;
}

}  // namespace quorlin::bank
