#include "platform/office/WordDocs.h"

#include "platform/office/WordApp.h"

namespace quorlin::office {

class OfficeDocument {};

struct WordDocs::State {};

WordDocument::WordDocument(std::shared_ptr<OfficeDocument> document, QObject* parent)
    : QObject(parent), document_(std::move(document)) {}
WordDocument::~WordDocument() = default;
QString WordDocument::attachedTemplate() const { return QString(); }
bool WordDocument::setAttachedTemplate(const QString&) { return false; }
QString WordDocument::path() const { return QString(); }

WordDocs::WordDocs(QObject* parent) : QObject(parent), state_(std::make_unique<State>()) {}
WordDocs::~WordDocs() = default;

bool wordBindDocuments(WordDocs&, WordApp&, bool) { return false; }
bool wordOpenDocument(WordDocs&, const QString&) { return false; }
std::unique_ptr<WordDocument> wordActiveDocument(WordDocs&) { return nullptr; }
bool wordRunMacro(WordDocs&, const QString&) { return false; }
void wordTypeText(WordDocs&, int, const QString&) {}
void wordCloseDocuments(WordDocs&) {}
void wordReleaseDocuments(WordDocs&) {}
void wordDocumentsAfterSelect(WordDocs&) {}
void wordDocumentsBeforeSave(WordDocs&) {}

}  // namespace quorlin::office
