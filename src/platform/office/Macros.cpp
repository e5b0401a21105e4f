#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertyState.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/datatransfer/XTransferableSupplier.hpp>
#include <com/sun/star/document/XDocumentInsertable.hpp>
#include <com/sun/star/document/XDocumentPropertiesSupplier.hpp>
#include <com/sun/star/document/XTypeDetection.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/style/XStyleLoader.hpp>
#include <com/sun/star/text/ControlCharacter.hpp>
#include <com/sun/star/text/XParagraphCursor.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextRangeCompare.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextViewCursor.hpp>
#include <com/sun/star/text/XTextViewCursorSupplier.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XModifiable.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <mutex>
#include <QDateTime>
#include <vector>

#include "platform/ProgramFolder.h"
#include "platform/office/DocumentLocks.h"
#include "platform/office/OfficeDocument.h"
#include "platform/office/OfficeLeftovers.h"
#include "platform/office/QuestionBounds.h"
#include "platform/office/ScratchFiles.h"

namespace quorlin::office {

using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using rtl::OUString;

namespace {

css::beans::PropertyValue prop(const char* name, const Any& value) {
  css::beans::PropertyValue p;
  p.Name = OUString::createFromAscii(name);
  p.Value = value;
  return p;
}

Sequence<css::beans::PropertyValue> props(const std::vector<css::beans::PropertyValue>& list) {
  Sequence<css::beans::PropertyValue> seq(static_cast<sal_Int32>(list.size()));
  for (size_t i = 0; i < list.size(); ++i) seq.getArray()[i] = list[i];
  return seq;
}

// What "全部复制" took, for "粘贴": a document file of our own, process-wide
// like a clipboard but never the desktop's.
struct TransferStore {
  std::mutex mutex;
  std::unique_ptr<QTemporaryDir> dir;
  QString file;
  int serial = 0;
};
TransferStore& transfer() {
  static TransferStore store;
  return store;
}

// Top-level blocks of the body: paragraphs and tables, in order.
struct Block {
  Reference<css::text::XTextRange> range;  // paragraphs only
  Reference<css::uno::XInterface> table;   // tables only
  Opening opening;
  BlockKind kind = BlockKind::Other;
};

// The number Writer's list numbering shows before a paragraph; empty when none.
QString listLabelOf(const Reference<css::uno::XInterface>& paragraph) {
  Reference<css::beans::XPropertySet> p(paragraph, UNO_QUERY);
  if (!p.is()) return QString();
  try {
    OUString label;
    p->getPropertyValue("ListLabelString") >>= label;
    return toQString(label);
  } catch (const css::uno::Exception&) {
    return QString();
  }
}

// Whether list labels are read: the paper's headings are typed by us, so
// "美化" needs none of them.
enum class Labels { Read, Skip };

Opening openingOfParagraph(const Reference<css::text::XTextRange>& paragraph, Labels labels) {
  return openingOf(toQString(paragraph->getString()),
                   labels == Labels::Read ? listLabelOf(paragraph) : QString());
}

// The paragraphs and tables of a text, in order, read one by one until
// `enough` says so. The text starts at the start of the document or at an
// anchor, so that each block gets its kind as it is read.
template <typename Enough>
std::vector<Block> readBlocks(const Reference<css::container::XEnumerationAccess>& access, Enough enough,
                              Labels labels = Labels::Read) {
  std::vector<Block> blocks;
  QuestionNumbering numbering;
  Reference<css::container::XEnumeration> en = access->createEnumeration();
  while (en->hasMoreElements()) {
    Reference<css::uno::XInterface> element(en->nextElement(), UNO_QUERY);
    Block b;
    Reference<css::text::XTextTable> table(element, UNO_QUERY);
    if (table.is()) {
      b.table = Reference<css::uno::XInterface>(table, UNO_QUERY);
    } else {
      b.range.set(element, UNO_QUERY);
      if (b.range.is()) b.opening = openingOfParagraph(b.range, labels);
    }
    b.kind = numbering.next(b.opening);
    blocks.push_back(b);
    if (enough(blocks)) break;
  }
  return blocks;
}

std::vector<Block> bodyBlocks(const Reference<css::text::XText>& body, Labels labels = Labels::Read) {
  return readBlocks(Reference<css::container::XEnumerationAccess>(body, UNO_QUERY_THROW),
                    [](const std::vector<Block>&) { return false; }, labels);
}

struct DocView {
  Reference<css::text::XTextDocument> doc;
  Reference<css::text::XText> body;
  Reference<css::frame::XController> controller;
  Reference<css::text::XTextViewCursor> cursor;
};

DocView viewOf(const Reference<css::frame::XModel>& model) {
  DocView v;
  v.doc.set(model, UNO_QUERY_THROW);
  v.body = v.doc->getText();
  v.controller = model->getCurrentController();
  Reference<css::text::XTextViewCursorSupplier> supplier(v.controller, UNO_QUERY_THROW);
  v.cursor = supplier->getViewCursor();
  return v;
}

// The block that holds a position: a table by identity, a paragraph by
// comparing starts (a binary search; each comparison is a remote call).
int blockOf(const std::vector<Block>& blocks, const DocView& v, const Reference<css::text::XTextRange>& pos) {
  Reference<css::beans::XPropertySet> cursorProps(v.cursor, UNO_QUERY);
  if (cursorProps.is()) {
    Reference<css::uno::XInterface> table(cursorProps->getPropertyValue("TextTable"), UNO_QUERY);
    if (table.is()) {
      for (size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i].table.is() && blocks[i].table == table) return static_cast<int>(i);
      return -1;  // a table nested elsewhere
    }
  }
  if (pos->getText() != v.body) return -1;  // a frame, a header, a footnote
  Reference<css::text::XTextRangeCompare> cmp(v.body, UNO_QUERY_THROW);
  std::vector<int> paragraphs;
  for (size_t i = 0; i < blocks.size(); ++i)
    if (blocks[i].range.is()) paragraphs.push_back(static_cast<int>(i));
  // Last paragraph whose start is at or before pos.
  int lo = 0, hi = static_cast<int>(paragraphs.size()) - 1, found = -1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const sal_Int16 order = cmp->compareRegionStarts(blocks[paragraphs[mid]].range->getStart(), pos);
    if (order >= 0) {
      found = paragraphs[mid];
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return found;
}

bool selectSpan(const DocView& v, const std::vector<Block>& blocks, const BlockSpan& span) {
  if (!blocks[span.first].range.is()) return false;
  Reference<css::text::XTextCursor> sel = v.body->createTextCursorByRange(blocks[span.first].range->getStart());
  const Block& last = blocks[span.last];
  if (last.range.is()) {
    sel->gotoRange(last.range->getEnd(), true);
  } else if (span.last + 1 < static_cast<int>(blocks.size()) && blocks[span.last + 1].range.is()) {
    sel->gotoRange(blocks[span.last + 1].range->getStart(), true);
  } else {
    sel->gotoEnd(true);
  }
  Reference<css::view::XSelectionSupplier> selection(v.controller, UNO_QUERY_THROW);
  return selection->select(Any(Reference<css::text::XTextRange>(sel, UNO_QUERY_THROW)));
}

// The blocks from `from` on, read one by one and no further than `enough`
// says: a press then costs the length of the question, not of the document.
template <typename Enough>
std::vector<Block> blocksFrom(const DocView& v, const Reference<css::text::XTextRange>& from, Enough enough) {
  Reference<css::text::XTextCursor> rest = v.body->createTextCursorByRange(from);
  rest->gotoEnd(true);
  return readBlocks(Reference<css::container::XEnumerationAccess>(rest, UNO_QUERY_THROW), enough);
}

// Enough blocks to hold the first question starting at or after block
// `from` and the block that ends it.
auto throughQuestionFrom(int from) {
  return [from](const std::vector<Block>& blocks) {
    int start = -1;
    for (int i = from; i < static_cast<int>(blocks.size()); ++i) {
      if (start < 0) {
        if (blocks[i].kind == BlockKind::QuestionStart) start = i;
      } else if (blocks[i].kind != BlockKind::Other) {
        return true;
      }
    }
    return false;
  };
}

std::vector<BlockKind> blockKinds(const std::vector<Block>& blocks) {
  std::vector<BlockKind> kinds;
  for (const auto& b : blocks) kinds.push_back(b.kind);
  return kinds;
}

// The start of the body paragraph holding the view cursor; none in a table,
// a frame, a header or a footnote, which take the whole-document way.
Reference<css::text::XParagraphCursor> bodyParagraphAtCursor(const DocView& v) {
  Reference<css::beans::XPropertySet> cursorProps(v.cursor, UNO_QUERY);
  if (cursorProps.is()) {
    Reference<css::uno::XInterface> table(cursorProps->getPropertyValue("TextTable"), UNO_QUERY);
    if (table.is()) return {};
  }
  const Reference<css::text::XTextRange> pos = v.cursor->getStart();
  if (pos->getText() != v.body) return {};
  Reference<css::text::XParagraphCursor> para(v.body->createTextCursorByRange(pos), UNO_QUERY_THROW);
  para->gotoStartOfParagraph(false);
  return para;
}

enum class Walk { Found, Table };

// Back from the paragraph at `para` to the nearest anchor (a question number
// or a heading) or the start of the document, leaving `para` there; `steps`
// counts the paragraphs passed. A table on the way is left to the
// whole-document way.
Walk backToAnchor(const Reference<css::text::XParagraphCursor>& para, int& steps) {
  Reference<css::beans::XPropertySet> props(para, UNO_QUERY_THROW);
  steps = 0;
  for (;;) {
    para->gotoStartOfParagraph(false);
    para->gotoEndOfParagraph(true);
    const Opening opening = openingOf(toQString(para->getString()), listLabelOf(para));
    para->collapseToStart();
    if (isAnchor(opening)) return Walk::Found;
    if (!para->gotoPreviousParagraph(false)) return Walk::Found;
    Reference<css::uno::XInterface> table(props->getPropertyValue("TextTable"), UNO_QUERY);
    if (table.is()) return Walk::Table;
    ++steps;
  }
}

bool selectCurrentQuestionInWhole(const DocView& v) {
  const auto blocks = bodyBlocks(v.body);
  const int at = blockOf(blocks, v, v.cursor->getStart());
  const auto span = questionAt(blockKinds(blocks), at);
  return span && selectSpan(v, blocks, *span);
}

// The blocks from the anchor before the cursor's paragraph on, up to the
// block that ends the question holding the cursor's paragraph.
bool selectCurrentQuestion(const Reference<css::frame::XModel>& model) {
  DocView v = viewOf(model);
  Reference<css::text::XParagraphCursor> para = bodyParagraphAtCursor(v);
  if (!para.is()) return selectCurrentQuestionInWhole(v);
  int at = 0;
  if (backToAnchor(para, at) == Walk::Table) return selectCurrentQuestionInWhole(v);
  const auto blocks = blocksFrom(v, para->getStart(), [at](const std::vector<Block>& read) {
    return static_cast<int>(read.size()) - 1 > at && read.back().kind != BlockKind::Other;
  });
  const auto span = questionAt(blockKinds(blocks), at);
  return span && selectSpan(v, blocks, *span);
}

bool selectNextQuestion(const Reference<css::frame::XModel>& model) {
  DocView v = viewOf(model);
  if (Reference<css::text::XParagraphCursor> para = bodyParagraphAtCursor(v); para.is()) {
    int at = 0;
    if (backToAnchor(para, at) == Walk::Found) {
      // The next question is the first one starting after the cursor's
      // block, whether or not a question holds that block.
      const auto blocks = blocksFrom(v, para->getStart(), throughQuestionFrom(at + 1));
      const auto span = questionAfter(blockKinds(blocks), at);
      return span && selectSpan(v, blocks, *span);
    }
  }
  const auto blocks = bodyBlocks(v.body);
  const int at = blockOf(blocks, v, v.cursor->getStart());
  const auto kinds = blockKinds(blocks);
  std::optional<BlockSpan> span;
  if (at < 0 && !blocks.empty()) {
    // Outside the body (or an empty one): the first question of the document.
    for (size_t i = 0; i < kinds.size() && !span; ++i)
      if (kinds[i] == BlockKind::QuestionStart) span = questionAt(kinds, static_cast<int>(i));
  } else {
    span = questionAfter(kinds, at);
  }
  return span && selectSpan(v, blocks, *span);
}

bool scrollToSelection(const Reference<css::frame::XModel>& model) {
  DocView v = viewOf(model);
  Reference<css::view::XSelectionSupplier> selection(v.controller, UNO_QUERY_THROW);
  // Selecting again brings the selection into view.
  return selection->select(selection->getSelection());
}

Reference<css::frame::XModel> newHiddenDocument(OfficeConnection& office) {
  return loadDocument(office, QStringLiteral("private:factory/swriter"), true);
}

bool storeAs(const Reference<css::frame::XModel>& model, const QString& path, const char* filter) {
  Reference<css::frame::XStorable> storable(model, UNO_QUERY_THROW);
  storable->storeToURL(toFileUrl(path), props({prop("FilterName", Any(OUString::createFromAscii(filter))),
                                               prop("Overwrite", Any(true))}));
  return true;
}

// Stores the model as Word 97 over `path` by way of a fresh part (see
// ScratchFiles.h).
bool storeScratch(const Reference<css::frame::XModel>& model, const QString& path) {
  dropScratchLeftovers(path);
  const QString part = scratchPartPath(path);
  try {
    storeAs(model, part, "MS Word 97");
  } catch (...) {
    QFile::remove(part);
    throw;
  }
  return replaceWithPart(part, path);
}

// The list labels of the top-level blocks of a range of the body, in order;
// empty for tables and unnumbered paragraphs.
std::vector<QString> listLabelsIn(const Reference<css::container::XEnumerationAccess>& range) {
  std::vector<QString> labels;
  Reference<css::container::XEnumeration> en = range->createEnumeration();
  while (en->hasMoreElements()) {
    Reference<css::uno::XInterface> element(en->nextElement(), UNO_QUERY);
    Reference<css::text::XTextTable> table(element, UNO_QUERY);
    labels.push_back(table.is() ? QString() : listLabelOf(element));
  }
  return labels;
}

// A question cut out of a list numbered by Writer would be numbered afresh in
// a document of its own ("3." becoming "1."): each label the teacher saw
// becomes text before its paragraph.
void keepListLabels(const std::vector<QString>& seen, const Reference<css::text::XText>& partBody) {
  Reference<css::container::XEnumerationAccess> access(partBody, UNO_QUERY_THROW);
  std::vector<Reference<css::uno::XInterface>> blocks;
  Reference<css::container::XEnumeration> en = access->createEnumeration();
  while (en->hasMoreElements()) blocks.emplace_back(en->nextElement(), UNO_QUERY);
  // The copy may hold one paragraph more than the selection (its last
  // paragraph mark), never fewer.
  if (blocks.size() < seen.size()) return;
  for (size_t i = 0; i < seen.size(); ++i) {
    Reference<css::text::XTextRange> paragraph(blocks[i], UNO_QUERY);
    Reference<css::beans::XPropertySet> props(blocks[i], UNO_QUERY);
    Reference<css::text::XTextTable> table(blocks[i], UNO_QUERY);
    if (table.is() || !paragraph.is() || !props.is()) continue;
    if (listLabelOf(blocks[i]).isEmpty() && seen[i].isEmpty()) continue;
    props->setPropertyValue("NumberingStyleName", Any(OUString()));
    if (!listLabelOf(blocks[i]).isEmpty()) {
      Reference<css::beans::XPropertyState> state(props, UNO_QUERY);
      if (state.is()) state->setPropertyToDefault("NumberingRules");
    }
    if (!seen[i].isEmpty())
      partBody->insertString(paragraph->getStart(), toOUString(seen[i] + QLatin1Char(' ')), false);
  }
}

// "保存": the selected question (question entry) or the whole document (the
// workbench's editing save) to temp.doc as Word 97 and its text to temp.txt.
// In question entry nothing selected is nothing to file.
bool saveQuestion(OfficeDocument& document, SaveScope scope) {
  DocView v = viewOf(document.model);
  const QString docPath = programFile(kScratchDocName);
  const QString txtPath = programFile(kScratchTextName);
  if (scope == SaveScope::WholeDocument) {
    if (!storeScratch(document.model, docPath)) return false;
    return writeScratchText(txtPath, toQString(v.body->getString()));
  }
  if (v.cursor->isCollapsed()) return false;
  std::vector<QString> labels;
  if (v.cursor->getText() == v.body) {
    Reference<css::text::XTextCursor> selected =
        v.body->createTextCursorByRange(Reference<css::text::XTextRange>(v.cursor, UNO_QUERY_THROW));
    labels = listLabelsIn(Reference<css::container::XEnumerationAccess>(selected, UNO_QUERY_THROW));
    // A selection from inside a paragraph took none of its number.
    Reference<css::text::XParagraphCursor> start(v.body->createTextCursorByRange(v.cursor->getStart()), UNO_QUERY);
    if (!labels.empty() && start.is() && !start->isStartOfParagraph()) labels.front().clear();
  }
  Reference<css::datatransfer::XTransferableSupplier> from(v.controller, UNO_QUERY_THROW);
  Reference<css::datatransfer::XTransferable> taken = from->getTransferable();
  if (!taken.is()) return false;
  Reference<css::frame::XModel> part = newHiddenDocument(*document.connection);
  if (!part.is()) return false;
  bool ok = false;
  try {
    Reference<css::datatransfer::XTransferableSupplier> to(part->getCurrentController(), UNO_QUERY_THROW);
    to->insertTransferable(taken);
    Reference<css::text::XTextDocument> partText(part, UNO_QUERY_THROW);
    if (std::any_of(labels.begin(), labels.end(), [](const QString& l) { return !l.isEmpty(); }))
      keepListLabels(labels, partText->getText());
    ok = storeScratch(part, docPath) && writeScratchText(txtPath, toQString(partText->getText()->getString()));
  } catch (...) {
    closeDocument(part);
    throw;
  }
  closeDocument(part);
  return ok;
}

// "全部复制": the whole active document, kept as a file of our own.
bool copyWholeDocument(OfficeDocument& document) {
  TransferStore& store = transfer();
  std::lock_guard<std::mutex> lock(store.mutex);
  if (!store.dir) {
    store.dir = std::make_unique<QTemporaryDir>(runFolderTemplate(QStringLiteral("transfer")));
    if (!store.dir->isValid()) {
      store.dir.reset();
      return false;
    }
  }
  // An unchanged Word document is its file: a copy of that is far cheaper
  // than storing it again. Anything else is stored as Word 97, which is what
  // question documents are and the quickest to store and to insert.
  QString file;
  Reference<css::util::XModifiable> modifiable(document.model, UNO_QUERY);
  const QString source = fromFileUrl(document.model->getURL());
  if (modifiable.is() && !modifiable->isModified() && QFileInfo(source).suffix().toLower() == QStringLiteral("doc") &&
      QFileInfo(source).isFile()) {
    file = store.dir->filePath(QStringLiteral("transfer-%1.doc").arg(++store.serial));
    if (!QFile::copy(source, file)) file.clear();
  }
  if (file.isEmpty()) {
    file = store.dir->filePath(QStringLiteral("transfer-%1.doc").arg(++store.serial));
    storeAs(document.model, file, "MS Word 97");
  }
  if (!store.file.isEmpty()) QFile::remove(store.file);
  store.file = file;
  return true;
}

// A document file at the insertion point, as its own paragraphs: the
// insertion point ends at the start of the paragraph after it, as after
// pasting a whole Word document with its last paragraph mark. An empty
// filter lets Writer find the file's own. Runs once per question of a paper,
// and every call below is a round trip to the office: it makes as few as it can.
void insertFileAtCursor(OfficeDocument& document, const QString& file, const OUString& filter) {
  Reference<css::text::XTextViewCursorSupplier> supplier(document.model->getCurrentController(), UNO_QUERY_THROW);
  Reference<css::text::XTextViewCursor> view = supplier->getViewCursor();
  Reference<css::text::XText> text = view->getText();
  Reference<css::text::XParagraphCursor> at(text->createTextCursorByRange(view->getStart()), UNO_QUERY_THROW);
  const bool intoEmpty = at->isStartOfParagraph();  // the paragraph before the break will be empty
  text->insertControlCharacter(at.get(), css::text::ControlCharacter::PARAGRAPH_BREAK, false);
  // `at` now stands after the break, at the paragraph that follows the paste.
  Reference<css::text::XParagraphCursor> before(text->createTextCursorByRange(at.get()), UNO_QUERY_THROW);
  before->goLeft(1, false);
  // Left at the first paragraph inserted.
  Reference<css::text::XParagraphCursor> first(text->createTextCursorByRange(before.get()), UNO_QUERY_THROW);
  Reference<css::document::XDocumentInsertable> insert(before, UNO_QUERY_THROW);
  insert->insertDocumentFromURL(toFileUrl(file),
                                filter.isEmpty() ? props({}) : props({prop("FilterName", Any(filter))}));
  // A Word document goes in as paragraphs of its own, after the empty one
  // it was inserted into: that one goes, as its break before it.
  if (intoEmpty) {
    first->gotoStartOfParagraph(false);
    if (first->gotoPreviousParagraph(false)) {
      first->gotoStartOfParagraph(false);
      if (first->isEndOfParagraph() && first->goLeft(1, true)) first->setString(OUString());
    }
  }
  view->gotoRange(at.get(), false);
}

// "粘贴": what "全部复制" took, at the insertion point.
bool pasteTaken(OfficeDocument& document) {
  QString file;
  {
    TransferStore& store = transfer();
    std::lock_guard<std::mutex> lock(store.mutex);
    file = store.file;
  }
  if (file.isEmpty() || !QFileInfo::exists(file)) return false;
  insertFileAtCursor(document, file, OUString());
  return true;
}

OUString headingStyleName() { return toOUString(QStringLiteral("题型标题")); }

// "美化": the template's styles and page over the paper; type headings in the
// heading style; no page breaks carried in by pasted questions.
bool beautify(OfficeDocument& document) {
  const QString templ = programFile(kTemplateName);
  if (!QFileInfo::exists(templ)) return false;
  if (!attachTemplate(document, templ, true)) return false;
  DocView v = viewOf(document.model);
  Reference<css::style::XStyleFamiliesSupplier> families(document.model, UNO_QUERY_THROW);
  Reference<css::container::XNameAccess> paraStyles(families->getStyleFamilies()->getByName("ParagraphStyles"),
                                                    UNO_QUERY_THROW);
  const OUString headingStyle = headingStyleName();
  if (!paraStyles->hasByName(headingStyle)) return false;
  const auto blocks = bodyBlocks(v.body, Labels::Skip);
  bool first = true;
  for (const Block& b : blocks) {
    if (!b.range.is()) {
      first = false;
      continue;
    }
    Reference<css::beans::XPropertySet> p(b.range, UNO_QUERY);
    if (!p.is()) continue;
    if (b.kind == BlockKind::SectionHeading) p->setPropertyValue("ParaStyleName", Any(headingStyle));
    if (first) {
      p->setPropertyValue("PageDescName", Any(OUString("Standard")));
    } else {
      OUString pageDesc;
      p->getPropertyValue("PageDescName") >>= pageDesc;
      if (!pageDesc.isEmpty()) p->setPropertyValue("PageDescName", Any(OUString()));
    }
    first = false;
  }
  return true;
}

// A damaged word-processor file falls through detection to the plain-text
// filter and would open as a page of noise: that is a file that did not open.
bool textFilterOnDocument(const OUString& filter, const QString& path) {
  static const QStringList documentSuffixes{QStringLiteral("doc"), QStringLiteral("dot"), QStringLiteral("docx"),
                                            QStringLiteral("dotx"), QStringLiteral("odt"), QStringLiteral("ott"),
                                            QStringLiteral("fodt"), QStringLiteral("rtf"), QStringLiteral("wps")};
  return documentSuffixes.contains(QFileInfo(path).suffix().toLower()) && filter.startsWith("Text");
}

bool textFilterOnDocument(const Reference<css::frame::XModel>& model, const QString& path) {
  const auto args = model->getArgs();
  for (sal_Int32 i = 0; i < args.getLength(); ++i) {
    if (args[i].Name != "FilterName") continue;
    OUString filter;
    args[i].Value >>= filter;
    return textFilterOnDocument(filter, path);
  }
  return false;
}

// Whether a filter makes text documents; asked once per filter and run.
bool writerFilter(OfficeConnection& office, const OUString& filter) {
  static std::mutex m;
  static std::map<QString, bool> known;
  const QString name = toQString(filter);
  {
    std::lock_guard<std::mutex> lock(m);
    if (auto it = known.find(name); it != known.end()) return it->second;
  }
  auto context = office.context();
  Reference<css::container::XNameAccess> filters(
      context->getServiceManager()->createInstanceWithContext("com.sun.star.document.FilterFactory", context),
      UNO_QUERY_THROW);
  Sequence<css::beans::PropertyValue> info;
  filters->getByName(filter) >>= info;
  bool writer = false;
  for (const auto& p : info) {
    OUString service;
    if (p.Name == "DocumentService" && (p.Value >>= service)) writer = service == "com.sun.star.text.TextDocument";
  }
  std::lock_guard<std::mutex> lock(m);
  known[name] = writer;
  return writer;
}

// The filter that opens a file as a text document, found as loading it
// would find it; empty for a file that would not open as one.
OUString textDocumentFilter(OfficeConnection& office, const QString& path) {
  auto context = office.context();
  Reference<css::document::XTypeDetection> detection(
      context->getServiceManager()->createInstanceWithContext("com.sun.star.document.TypeDetection", context),
      UNO_QUERY_THROW);
  Sequence<css::beans::PropertyValue> descriptor = props({prop("URL", Any(toFileUrl(path)))});
  if (detection->queryTypeByDescriptor(descriptor, true).isEmpty()) return OUString();
  OUString filter;
  for (const auto& p : descriptor)
    if (p.Name == "FilterName") p.Value >>= filter;
  if (filter.isEmpty() || textFilterOnDocument(filter, path) || !writerFilter(office, filter)) return OUString();
  return filter;
}

}  // namespace

bool OfficeDocument::alive() const {
  if (!connection || !connection->alive() || !model.is()) return false;
  try {
    CallWatch watch(*connection);
    return model->getCurrentController().is();
  } catch (...) {
    return false;
  }
}

Reference<css::frame::XModel> loadDocument(OfficeConnection& office, const QString& urlOrPath, bool hidden,
                                           bool readOnly, bool asTemplate) {
  const bool factory = urlOrPath.startsWith(QStringLiteral("private:"));
  if (!factory && !QFileInfo(urlOrPath).isFile()) return {};
  // A lock left by a dead office of ours would make the load fail.
  if (!factory && !readOnly) {
    dropStaleLock(urlOrPath);
    office.noteDocumentOpened(urlOrPath);
  }
  try {
    CallWatch watch(office, loadTimeoutMs(factory ? 0 : QFileInfo(urlOrPath).size()));
    Reference<css::frame::XComponentLoader> loader(office.desktop(), UNO_QUERY_THROW);
    std::vector<css::beans::PropertyValue> list{
        prop("MacroExecutionMode", Any(sal_Int16(0))),  // never run a document's macros
        prop("UpdateDocMode", Any(sal_Int16(0))),
        prop("ReadOnly", Any(readOnly)),
    };
    if (hidden) list.push_back(prop("Hidden", Any(true)));
    if (asTemplate) list.push_back(prop("AsTemplate", Any(true)));
    const OUString url = factory ? toOUString(urlOrPath) : toFileUrl(urlOrPath);
    Reference<css::lang::XComponent> component =
        loader->loadComponentFromURL(url, "_blank", 0, props(list));
    Reference<css::text::XTextDocument> text(component, UNO_QUERY);
    Reference<css::frame::XModel> model(component, UNO_QUERY);
    if (text.is() && model.is() && !factory && !asTemplate && textFilterOnDocument(model, urlOrPath)) {
      closeDocument(model);
      return {};
    }
    if (!text.is() || !model.is()) {
      if (model.is()) closeDocument(model);
      else if (component.is()) component->dispose();
      return {};
    }
    if (!hidden) office.noteWindowShown();
    return model;
  } catch (...) {
    return {};
  }
}

void closeDocument(const Reference<css::frame::XModel>& model) {
  if (!model.is()) return;
  // close(true) never asks about changes; the document is not marked saved
  // first, so one whose close is refused keeps what the teacher typed.
  try {
    Reference<css::util::XCloseable> close(model, UNO_QUERY);
    if (close.is()) close->close(true);
    else model->dispose();
  } catch (...) {
  }
}

namespace {

// Writer loads styles only from ODF files: the Word template is turned into
// an ODF copy once per run (and again when the template file changes).
QString odfCopyOf(OfficeConnection& office, const QString& templatePath) {
  static std::mutex m;
  static std::map<QString, QString> copies;
  static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/quorlin-styles-XXXXXX"));
  const QFileInfo info(templatePath);
  const QString key = info.absoluteFilePath() + QLatin1Char('|') +
                      QString::number(info.lastModified().toMSecsSinceEpoch()) + QLatin1Char('|') +
                      QString::number(info.size());
  std::lock_guard<std::mutex> lock(m);
  auto it = copies.find(key);
  if (it != copies.end() && QFileInfo::exists(it->second)) return it->second;
  if (info.suffix().toLower() == QStringLiteral("ott") || info.suffix().toLower() == QStringLiteral("odt"))
    return templatePath;
  auto model = loadDocument(office, templatePath, true, true);
  if (!model.is()) return QString();
  const QString copy = dir.filePath(QStringLiteral("template-%1.ott").arg(copies.size() + 1));
  bool ok = false;
  try {
    ok = storeAs(model, copy, "writer8_template");
  } catch (...) {
  }
  closeDocument(model);
  if (!ok) return QString();
  copies[key] = copy;
  return copy;
}

}  // namespace

bool attachTemplate(OfficeDocument& document, const QString& templatePath, bool overwriteStyles) {
  if (!QFileInfo(templatePath).isFile() || !document.alive()) return false;
  try {
    CallWatch watch(*document.connection);
    const QString styles = odfCopyOf(*document.connection, templatePath);
    if (styles.isEmpty()) return false;
    Reference<css::style::XStyleFamiliesSupplier> families(document.model, UNO_QUERY_THROW);
    Reference<css::style::XStyleLoader> loader(families->getStyleFamilies(), UNO_QUERY_THROW);
    loader->loadStylesFromURL(toFileUrl(styles),
                              props({prop("LoadTextStyles", Any(true)), prop("LoadPageStyles", Any(true)),
                                     prop("LoadNumberingStyles", Any(true)),
                                     prop("LoadFrameStyles", Any(true)),
                                     prop("OverwriteStyles", Any(overwriteStyles))}));
    return recordTemplate(document, templatePath);
  } catch (...) {
    return false;
  }
}

bool recordTemplate(OfficeDocument& document, const QString& templatePath) {
  if (!QFileInfo(templatePath).isFile() || !document.alive()) return false;
  try {
    CallWatch watch(*document.connection);
    Reference<css::document::XDocumentPropertiesSupplier> info(document.model, UNO_QUERY_THROW);
    auto properties = info->getDocumentProperties();
    properties->setTemplateURL(toFileUrl(templatePath));
    properties->setTemplateName(toOUString(QFileInfo(templatePath).completeBaseName()));
    return true;
  } catch (...) {
    return false;
  }
}

Reference<css::frame::XModel> modelInFront(const OfficeDocument& document) {
  try {
    Reference<css::frame::XModel> front(document.connection->desktop()->getCurrentComponent(), UNO_QUERY);
    Reference<css::text::XTextDocument> text(front, UNO_QUERY);
    if (text.is() && front->getCurrentController().is()) return front;
  } catch (const css::uno::Exception&) {
  }
  return document.model;
}

bool runMacro(OfficeDocument& document, const QString& name, SaveScope scope) {
  if (!document.alive()) return false;
  try {
    CallWatch watch(*document.connection);
    // The teacher may have opened another worksheet through Writer's own
    // menu: question entry works on the one in front.
    const bool entry = name == QStringLiteral("当前题") || name == QStringLiteral("下一题") ||
                       name == QStringLiteral("滚屏") ||
                       (name == QStringLiteral("保存") && scope == SaveScope::Selection);
    OfficeDocument target(document.connection, entry ? modelInFront(document) : document.model);
    if (name == QStringLiteral("当前题")) return selectCurrentQuestion(target.model);
    if (name == QStringLiteral("下一题")) return selectNextQuestion(target.model);
    if (name == QStringLiteral("滚屏")) return scrollToSelection(target.model);
    if (name == QStringLiteral("保存")) return saveQuestion(target, scope);
    if (name == QStringLiteral("全部复制")) return copyWholeDocument(document);
    if (name == QStringLiteral("粘贴")) return pasteTaken(document);
    if (name == QStringLiteral("美化")) return beautify(document);
    return false;
  } catch (const css::uno::Exception& e) {
    qWarning("office: macro %s failed: %s", qPrintable(name), qPrintable(toQString(e.Message)));
    return false;
  } catch (...) {
    return false;
  }
}

bool insertDocument(OfficeDocument& document, const QString& path) {
  // The caller found the document alive: asking again costs a round trip
  // per question, and an office lost meanwhile fails the calls below.
  if (!QFileInfo(path).isFile() || !document.connection || !document.model.is()) return false;
  try {
    CallWatch watch(*document.connection, loadTimeoutMs(QFileInfo(path).size()));
    const OUString filter = textDocumentFilter(*document.connection, path);
    if (filter.isEmpty()) return false;
    insertFileAtCursor(document, path, filter);
    return true;
  } catch (const css::uno::Exception& e) {
    qWarning("office: inserting %s failed: %s", qPrintable(path), qPrintable(toQString(e.Message)));
    return false;
  } catch (...) {
    return false;
  }
}

}  // namespace quorlin::office
