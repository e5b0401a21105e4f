#include "platform/office/PreviewFrame.h"

#include <QFileInfo>
#include <QPalette>
#include <QPdfDocument>
#include <QPdfView>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "platform/office/PdfConverter.h"

namespace quorlin::office {

namespace {

// One scratch folder per process for the preview PDFs.
QString scratchPdf() {
  static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/quorlin-preview-XXXXXX"));
  static int serial = 0;
  return dir.filePath(QStringLiteral("preview-%1.pdf").arg(++serial));
}

}  // namespace

PreviewFrame::PreviewFrame(QWidget* parent)
    : QWidget(parent), converter_(std::make_unique<PdfConverter>()) {
  setObjectName(QStringLiteral("previewFrame"));
  pdf_ = new QPdfDocument(this);
  view_ = new QPdfView(this);
  view_->setDocument(pdf_);
  view_->setPageMode(QPdfView::PageMode::MultiPage);
  view_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
  // The PDF view paints no page background of its own.
  QPalette white = view_->palette();
  white.setColor(QPalette::Base, Qt::white);
  view_->setPalette(white);
  view_->setBackgroundRole(QPalette::Base);
  view_->setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
}

PreviewFrame::~PreviewFrame() { framerClose(); }

bool PreviewFrame::framerOpen(const QString& path, bool /*readOnly: always*/, const QString& /*progId*/) {
  framerClose();
  const QString pdf = scratchPdf();
  if (!converter_->convert(path, pdf)) {
    QFile::remove(pdf);
    return false;
  }
  // QPdfDocument reads the file on load; it can go at once.
  const bool loaded = pdf_->load(pdf) == QPdfDocument::Error::None && pdf_->pageCount() > 0;
  QFile::remove(pdf);
  if (!loaded) {
    pdf_->close();
    return false;
  }
  view_->setDocument(pdf_);
  return true;
}

void PreviewFrame::framerClose() {
  if (pdf_) pdf_->close();
}

int PreviewFrame::pageCount() const { return pdf_->pageCount(); }

}  // namespace quorlin::office
