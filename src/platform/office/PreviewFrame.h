#pragma once
// The read-only preview of a question document ("previewFrame"): the file is
// turned into PDF by a headless LibreOffice of the frame's own, started when
// the frame is made and kept warm while it lives, and shown page by page.
#include <QWidget>

#include <memory>

class QPdfDocument;
class QPdfView;

namespace quorlin::office {

class PdfConverter;

class PreviewFrame : public QWidget {
  Q_OBJECT
 public:
  explicit PreviewFrame(QWidget* parent = nullptr);
  ~PreviewFrame() override;

  // Shows the file read-only; progId is the document kind ("Word.Document").
  // A missing or unreadable file leaves the frame empty, without a message;
  // the result says whether a document is shown.
  bool framerOpen(const QString& path, bool readOnly, const QString& progId);

  // Closes the document shown; the frame is empty afterwards.
  void framerClose();

  int pageCount() const;  // pages of the document shown, 0 when empty

 private:
  std::unique_ptr<PdfConverter> converter_;
  QPdfDocument* pdf_ = nullptr;
  QPdfView* view_ = nullptr;
};

}  // namespace quorlin::office
