#pragma once
// A progress dialog for bank operations that take longer than a moment; it
// appears only when the operation runs on past a short delay.
#include <QString>

#include <memory>

#include "bank/Progress.h"

class QProgressDialog;
class QWidget;

namespace quorlin::bank {

class BankProgress {
 public:
  BankProgress(const QString& label, QWidget* parent);
  ~BankProgress();
  BankProgress(const BankProgress&) = delete;
  BankProgress& operator=(const BankProgress&) = delete;

  Progress routine();

 private:
  std::unique_ptr<QProgressDialog> dialog_;
};

}  // namespace quorlin::bank
