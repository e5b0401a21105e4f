#include "platform/office/PreviewFrame.h"

#include <QPdfDocument>
#include <QPdfView>
#include <QVBoxLayout>

namespace quorlin::office {

class PdfConverter {};

PreviewFrame::PreviewFrame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("previewFrame"));
  pdf_ = new QPdfDocument(this);
  view_ = new QPdfView(this);
  view_->setDocument(pdf_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
}

PreviewFrame::~PreviewFrame() = default;

bool PreviewFrame::framerOpen(const QString&, bool, const QString&) {
  framerClose();
  return false;
}

void PreviewFrame::framerClose() { pdf_->close(); }

int PreviewFrame::pageCount() const { return pdf_->pageCount(); }

}  // namespace quorlin::office
