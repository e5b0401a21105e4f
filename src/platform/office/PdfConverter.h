#pragma once
// Turns documents into PDF with a headless LibreOffice of its own. The office
// is launched when the converter is made (without waiting for it) and kept
// warm until the converter goes; a dead office is started again on the next
// conversion, once: an office that cannot start leaves every preview empty.
#include <QString>

#include <memory>

namespace quorlin::office {

class OfficeConnection;
class OfficeProcess;

class PdfConverter {
 public:
  PdfConverter();
  ~PdfConverter();
  PdfConverter(const PdfConverter&) = delete;
  PdfConverter& operator=(const PdfConverter&) = delete;

  // Writes the document as PDF; false for a missing or unreadable document or
  // when no office can be started.
  bool convert(const QString& documentPath, const QString& pdfPath);

 private:
  std::shared_ptr<OfficeConnection> office_;
  bool failed_ = false;
};

}  // namespace quorlin::office
