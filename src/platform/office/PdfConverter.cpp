/*
 * Converts documents to PDF one at a time over a headless office connection. The constructor
 * launches the office without waiting for it, and convert connects it on first use. When the
 * office is dead, convert starts a fresh one, loads the document, stores it with the PDF export
 * filter and closes it again. failed_ carries over from call to call: once a start has failed,
 * every later call returns false without trying again.
 */
#include "platform/office/PdfConverter.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/frame/XStorable.hpp>

#include <QFileInfo>

#include "platform/office/OfficeDocument.h"

namespace quorlin::office {

using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

PdfConverter::PdfConverter() : office_(OfficeConnection::launch(true, nullptr)) {}

PdfConverter::~PdfConverter() = default;

bool PdfConverter::convert(const QString& documentPath, const QString& pdfPath) {
  if (!QFileInfo(documentPath).isFile()) return false;
  // A launched office is connected here on first use; if it is still not alive afterwards, the
  // branch below starts a new one.
  if (office_ && !office_->connected()) office_->connect(nullptr);
  if (!office_ || !office_->alive()) {
    if (failed_) return false;
    office_ = OfficeConnection::start(true, nullptr);
    if (!office_) {
      failed_ = true;  // no office: later previews stay empty at once
      return false;
    }
  }
  Reference<css::frame::XModel> model = loadDocument(*office_, documentPath, true, true);
  if (!model.is()) return false;
  bool ok = false;
  try {
    CallWatch watch(*office_);
    Reference<css::frame::XStorable> storable(model, UNO_QUERY_THROW);
    css::uno::Sequence<css::beans::PropertyValue> args(2);
    args.getArray()[0].Name = "FilterName";
    args.getArray()[0].Value <<= rtl::OUString("writer_pdf_Export");
    args.getArray()[1].Name = "Overwrite";
    args.getArray()[1].Value <<= true;
    // Overwrite set to true lets an existing file at pdfPath be replaced; any exception from the
    // query or the store leaves ok false.
    storable->storeToURL(toFileUrl(pdfPath), args);
    ok = true;
  } catch (...) {
  }
  // The loaded document is closed whether or not the export worked, so the warm office does not
  // pile up open documents.
  closeDocument(model);
  return ok;
}

}  // namespace quorlin::office
