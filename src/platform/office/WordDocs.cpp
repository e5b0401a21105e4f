/*
 * Binds a document component to a Writer connection and runs text operations on its active
 * document. WordDocs::State holds a shared reference to the office, taken from WordApp at bind
 * time so that it survives the application letting go. It also holds the document opened or
 * created here; activeDocument falls back to the office's current text document once that one is
 * closed. Most UNO calls run under a CallWatch inside try/catch, so a failure there comes back as
 * false, empty or nothing. nextSaveWhole links wordDocumentsBeforeSave and wordRunMacro: the first
 * sets it and the next 保存 macro consumes it.
 */
#include "platform/office/WordDocs.h"

#include <com/sun/star/awt/XTopWindow.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/document/XDocumentPropertiesSupplier.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/text/ControlCharacter.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextViewCursorSupplier.hpp>
#include <com/sun/star/util/XModifiable.hpp>

#include <QFileInfo>

#include <algorithm>

#include "platform/office/OfficeDocument.h"
#include "platform/office/WordApp.h"

namespace quorlin::office {

using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

struct WordDocs::State {
  std::shared_ptr<OfficeConnection> office;
  std::shared_ptr<OfficeDocument> active;
  bool nextSaveWhole = false;  // set before the workbench's editing save
};

namespace {

WordDocs::State& stateOf(WordDocs& docs) { return docs.state(); }

bool officeUsable(const WordDocs::State& s) { return s.office && s.office->alive(); }

// A headless office shows nothing, yet lays out a document loaded as visible
// for a screen: several times the cost of a hidden load.
bool loadsHidden(const WordDocs::State& s) { return !s.office->visible() || s.office->headless(); }

// The active document: ours while it is open, else whatever text document the
// teacher has in front in that office.
std::shared_ptr<OfficeDocument> activeDocument(WordDocs::State& s) {
  if (!officeUsable(s)) return nullptr;
  // Our own document is used only while it is alive; once it has been closed, the office's current
  // component is asked instead.
  if (s.active && s.active->alive()) return s.active;
  s.active.reset();
  try {
    CallWatch watch(*s.office);
    // The XTextDocument query gives null for a component that is not a text document, so model
    // stays null and no active document is set.
    Reference<css::text::XTextDocument> current(s.office->desktop()->getCurrentComponent(), UNO_QUERY);
    Reference<css::frame::XModel> model(current, UNO_QUERY);
    if (model.is()) s.active = std::make_shared<OfficeDocument>(s.office, model);
  } catch (...) {
  }
  return s.active;
}

}  // namespace

WordDocument::WordDocument(std::shared_ptr<OfficeDocument> document, QObject* parent)
    : QObject(parent), document_(std::move(document)) {}

WordDocument::~WordDocument() = default;

QString WordDocument::attachedTemplate() const {
  if (!document_ || !document_->alive()) return QString();
  try {
    CallWatch watch(*document_->connection);
    Reference<css::document::XDocumentPropertiesSupplier> props(document_->model, UNO_QUERY_THROW);
    return fromFileUrl(props->getDocumentProperties()->getTemplateURL());
  } catch (...) {
    return QString();
  }
}

bool WordDocument::setAttachedTemplate(const QString& templatePath) {
  if (!document_ || !document_->alive()) return false;
  // A new document takes the template's look; one opened from a file keeps
  // its own, as in Word. Either way recording the template is no change of
  // the teacher's: the document is as modified afterwards as before, so that
  // copying it whole can take the file as it is.
  try {
    CallWatch watch(*document_->connection);
    Reference<css::util::XModifiable> modifiable(document_->model, UNO_QUERY_THROW);
    const bool wasModified = modifiable->isModified();
    // A new document has an empty URL and gets the template applied; one with a file only has the
    // template recorded.
    const bool attached = document_->model->getURL().isEmpty() ? attachTemplate(*document_, templatePath, false)
                                                                : recordTemplate(*document_, templatePath);
    // For example, an unmodified file may turn modified while its template is recorded;
    // setModified(false) restores that, so modified() stays false and the save prompt skips it.
    if (modifiable->isModified() != wasModified) modifiable->setModified(wasModified);
    return attached;
  } catch (...) {
    return false;
  }
}

QString WordDocument::path() const {
  if (!document_ || !document_->alive()) return QString();
  try {
    CallWatch watch(*document_->connection);
    return fromFileUrl(document_->model->getURL());
  } catch (...) {
    return QString();
  }
}

bool WordDocument::modified() const {
  // A missing or dead document counts as unmodified, so wordAskToSaveChanges skips it.
  if (!document_ || !document_->alive()) return false;
  try {
    CallWatch watch(*document_->connection);
    Reference<css::util::XModifiable> modifiable(document_->model, UNO_QUERY_THROW);
    return modifiable->isModified();
  } catch (...) {
    return false;
  }
}

bool WordDocument::save(const QString& asPath) {
  if (!document_ || !document_->alive()) return false;
  try {
    CallWatch watch(*document_->connection);
    Reference<css::frame::XStorable> storable(document_->model, UNO_QUERY_THROW);
    if (asPath.isEmpty()) {
      // A plain save needs a location and a writable document; a new or read-only one returns
      // false without a store call.
      if (!storable->hasLocation() || storable->isReadonly()) return false;
      storable->store();
      return true;
    }
    const QString suffix = QFileInfo(asPath).suffix().toLower();
    // The suffix is compared in lower case: "Paper.DOC" gets MS Word 97, ".docx" gets the 2007 XML
    // filter, and anything else the native writer8 format.
    const char* filter = suffix == QLatin1String("doc")    ? "MS Word 97"
                         : suffix == QLatin1String("docx") ? "MS Word 2007 XML"
                                                           : "writer8";
    css::uno::Sequence<css::beans::PropertyValue> args(2);
    args.getArray()[0].Name = "FilterName";
    args.getArray()[0].Value <<= ::rtl::OUString::createFromAscii(filter);
    args.getArray()[1].Name = "Overwrite";
    args.getArray()[1].Value <<= true;
    // storeAsURL moves the document to the new location, unlike the storeToURL used for PDF, so
    // later plain saves go to asPath.
    storable->storeAsURL(toFileUrl(asPath), args);
    return true;
  } catch (...) {
    return false;
  }
}

WordDocs::WordDocs(QObject* parent) : QObject(parent), state_(std::make_unique<State>()) {}

WordDocs::~WordDocs() = default;

bool wordBindDocuments(WordDocs& docs, WordApp& app, bool newDocument) {
  WordDocs::State& s = stateOf(docs);
  // Any earlier binding is dropped first, so a failed bind leaves the component unbound and not
  // pointing at an old office.
  s.active.reset();
  s.office.reset();
  if (!wordStarted(app)) return false;
  // The component keeps its office while the application lets go of it.
  s.office = app.connection()->shared_from_this();
  if (!newDocument) return true;
  // The factory URL asks for an empty Writer document, loaded hidden when the office is invisible
  // or headless.
  auto model = loadDocument(*s.office, QStringLiteral("private:factory/swriter"), loadsHidden(s));
  if (!model.is()) return false;
  s.active = std::make_shared<OfficeDocument>(s.office, model);
  return true;
}

bool wordOpenDocument(WordDocs& docs, const QString& path) {
  WordDocs::State& s = stateOf(docs);
  // Needs a prior successful wordBindDocuments; an empty path is refused before any office call.
  if (!officeUsable(s) || path.isEmpty()) return false;
  auto model = loadDocument(*s.office, path, loadsHidden(s));
  if (!model.is()) return false;
  s.active = std::make_shared<OfficeDocument>(s.office, model);
  return true;
}

std::unique_ptr<WordDocument> wordActiveDocument(WordDocs& docs) {
  auto doc = activeDocument(stateOf(docs));
  if (!doc) return nullptr;
  return std::make_unique<WordDocument>(doc);
}

std::vector<std::unique_ptr<WordDocument>> wordOpenDocuments(WordApp& app) {
  std::vector<std::unique_ptr<WordDocument>> documents;
  if (!wordStarted(app)) return documents;
  std::shared_ptr<OfficeConnection> office = app.connection()->shared_from_this();
  try {
    CallWatch watch(*office);
    std::vector<Reference<css::frame::XModel>> models;
    // The front component goes first, then the rest in enumeration order; find skips the front
    // model when the enumeration yields it again, so each document appears once.
    Reference<css::frame::XModel> front(office->desktop()->getCurrentComponent(), UNO_QUERY);
    if (front.is()) models.push_back(front);
    Reference<css::container::XEnumerationAccess> all(office->desktop()->getComponents(), UNO_QUERY_THROW);
    Reference<css::container::XEnumeration> each = all->createEnumeration();
    while (each->hasMoreElements()) {
      Reference<css::frame::XModel> model(each->nextElement(), UNO_QUERY);
      if (model.is() && std::find(models.begin(), models.end(), model) == models.end()) models.push_back(model);
    }
    // Wrappers are built only after the enumeration ends, so an exception while enumerating
    // returns an empty list.
    for (const auto& model : models)
      documents.push_back(std::make_unique<WordDocument>(std::make_shared<OfficeDocument>(office, model)));
  } catch (...) {
  }
  return documents;
}

bool wordRunMacro(WordDocs& docs, const QString& name) {
  WordDocs::State& s = stateOf(docs);
  SaveScope scope = SaveScope::Selection;
  // Only 保存 consumes the flag; any other macro runs with Selection scope and leaves the flag for
  // the next 保存.
  if (name == QStringLiteral("保存") && s.nextSaveWhole) {
    scope = SaveScope::WholeDocument;
    s.nextSaveWhole = false;
  }
  auto doc = activeDocument(s);
  if (!doc) return false;
  return runMacro(*doc, name, scope);
}

bool wordInsertDocument(WordDocs& docs, const QString& path) {
  auto doc = activeDocument(stateOf(docs));
  return doc && insertDocument(*doc, path);
}

void wordTypeText(WordDocs& docs, int mode, const QString& text) {
  auto doc = activeDocument(stateOf(docs));
  if (!doc) return;
  try {
    CallWatch watch(*doc->connection);
    Reference<css::text::XTextViewCursorSupplier> supplier(doc->model->getCurrentController(), UNO_QUERY_THROW);
    Reference<css::text::XTextRange> cursor(supplier->getViewCursor(), UNO_QUERY_THROW);
    Reference<css::text::XText> where = cursor->getText();
    // Mode 1 inserts a paragraph break at the view cursor and ignores text; any other mode inserts
    // text there.
    if (mode == 1)
      where->insertControlCharacter(cursor, css::text::ControlCharacter::PARAGRAPH_BREAK, false);
    else
      where->insertString(cursor, toOUString(text), false);
  } catch (...) {
  }
}

void wordHoldScreen(WordDocs& docs, int hold) {
  auto doc = activeDocument(stateOf(docs));
  if (!doc) return;
  try {
    CallWatch watch(*doc->connection);
    // Unlock is called only while controllers are locked, so a release without a hold does not
    // unbalance the lock count.
    if (hold) doc->model->lockControllers();
    else if (doc->model->hasControllersLocked()) doc->model->unlockControllers();
  } catch (...) {
  }
}

void wordCloseDocuments(WordDocs& docs) {
  WordDocs::State& s = stateOf(docs);
  auto doc = activeDocument(s);
  // active is cleared before closing, so later calls ask the office for its current document
  // again.
  s.active.reset();
  if (!doc) return;
  CallWatch watch(*doc->connection);
  closeDocument(doc->model);
  doc->connection->noteClosedByUs();
}

void wordReleaseDocuments(WordDocs& docs) {
  WordDocs::State& s = stateOf(docs);
  s.active.reset();
  // Drops both references; later calls find no usable office until wordBindDocuments runs again.
  s.office.reset();
}

void wordDocumentsAfterSelect(WordDocs& docs) {
  WordDocs::State& s = stateOf(docs);
  // A headless office has no window to raise, and nothing happens without a bound active document.
  if (!officeUsable(s) || s.office->headless() || !s.active) return;
  try {
    CallWatch watch(*s.office);
    // The window raised is the container window of the frame that holds the current controller of
    // the model modelInFront returns.
    Reference<css::frame::XFrame> frame = modelInFront(*s.active)->getCurrentController()->getFrame();
    Reference<css::awt::XTopWindow> top(frame->getContainerWindow(), UNO_QUERY);
    if (top.is()) top->toFront();
  } catch (...) {
  }
}

// Only sets the flag; the next 保存 through wordRunMacro then saves the whole document instead of
// the selection.
void wordDocumentsBeforeSave(WordDocs& docs) { stateOf(docs).nextSaveWhole = true; }

}  // namespace quorlin::office
