/*
 * Wraps a cancel-less, application-modal QProgressDialog over 0 to 100 and hands out a callback
 * that turns done/total into a percent. The callback updates the dialog and processes non-input
 * events only when that percent changes. It captures the raw dialog pointer, so it must not
 * outlive the BankProgress.
 */
#include "bank/BankProgress.h"

#include <QApplication>
#include <QProgressDialog>

namespace quorlin::bank {

BankProgress::BankProgress(const QString& label, QWidget* parent)
    : dialog_(std::make_unique<QProgressDialog>(label, QString(), 0, 100, parent)) {
  dialog_->setWindowTitle(QStringLiteral("Quorlin题库管理系统"));
  dialog_->setWindowModality(Qt::ApplicationModal);
  dialog_->setMinimumDuration(500);
  dialog_->setAutoClose(false);
  dialog_->setAutoReset(false);
  dialog_->setCancelButton(nullptr);
  dialog_->setValue(0);
}

BankProgress::~BankProgress() { dialog_->close(); }

Progress BankProgress::routine() {
  QProgressDialog* d = dialog_.get();
  return [d](long long done, long long total) {
    // A total of 0 or less counts as finished; 3 of 8 gives 37.
    const int value = total > 0 ? static_cast<int>(done * 100 / total) : 100;
    if (value == d->value()) return;
    d->setValue(value);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
}

}  // namespace quorlin::bank
