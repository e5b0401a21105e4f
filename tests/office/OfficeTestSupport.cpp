/*
 * Helpers for office tests that drive a text document over UNO: they walk its top-level blocks
 * (paragraphs and tables) in order, move the visible cursor, read the selection and whole text,
 * save with a chosen filter, and render paragraph and run properties as comparable strings. Block
 * numbers passed to placeCursor come from the same enumeration order used for reading, so tests
 * can address blocks by index. Most helpers catch every exception and report failure as false, an
 * empty string or a partial list, so a test sees a mismatch rather than an exception.
 * VirtualDisplay runs an Xvfb child and points DISPLAY at it for its lifetime, and dispatchOnFrame
 * runs a UI command on a desktop frame picked by index.
 */
#include "OfficeTestSupport.h"

#include "platform/files/ProcessRuns.h"
#include "platform/office/OfficeLeftovers.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/DispatchHelper.hpp>
#include <com/sun/star/frame/XDispatchProvider.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextViewCursor.hpp>
#include <com/sun/star/text/XTextViewCursorSupplier.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorlin::testsupport {

using namespace office;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using rtl::OUString;

namespace {
// Collects the document's top-level text elements in enumeration order, so an index here is the
// block number the other helpers use; each element is held only as XInterface, so paragraphs and
// tables fit the same list.
std::vector<Reference<css::uno::XInterface>> blocks(OfficeDocument& doc) {
  Reference<css::text::XTextDocument> text(doc.model, UNO_QUERY_THROW);
  Reference<css::container::XEnumerationAccess> access(text->getText(), UNO_QUERY_THROW);
  auto en = access->createEnumeration();
  std::vector<Reference<css::uno::XInterface>> out;
  while (en->hasMoreElements()) out.emplace_back(en->nextElement(), UNO_QUERY);
  return out;
}
// Uses the current controller's view cursor, which moves the visible insertion point rather than a
// model-only cursor; throws if the controller offers none.
Reference<css::text::XTextViewCursor> viewCursor(OfficeDocument& doc) {
  Reference<css::text::XTextViewCursorSupplier> s(doc.model->getCurrentController(), UNO_QUERY_THROW);
  return s->getViewCursor();
}
}  // namespace

bool placeCursor(OfficeDocument& doc, int block, int offset) {
  try {
    auto all = blocks(doc);
    // Out-of-range block numbers, negatives included, report false before the view is touched.
    if (block < 0 || block >= static_cast<int>(all.size())) return false;
    auto cursor = viewCursor(doc);
    Reference<css::text::XTextTable> table(all[block], UNO_QUERY);
    // A table has no start of its own to jump to, so the cursor goes to the start of its cell A1;
    // any other block must be a text range or the query throws and the result is false.
    if (table.is()) {
      Reference<css::text::XText> cell(table->getCellByName("A1"), UNO_QUERY_THROW);
      cursor->gotoRange(cell->getStart(), false);
    } else {
      Reference<css::text::XTextRange> para(all[block], UNO_QUERY_THROW);
      cursor->gotoRange(para->getStart(), false);
    }
    // Moves right without extending the selection; zero or a negative offset leaves the cursor at
    // the block start. For example block 2, offset 3 lands after the third character of the third
    // block.
    if (offset > 0) cursor->goRight(static_cast<sal_Int16>(offset), false);
    return true;
  } catch (...) {
    return false;
  }
}

// Concatenates the string of each selected range in index order with nothing between them; entries
// that are not text ranges are skipped, and a selection that is not an indexed collection yields
// an empty string.
QString selectedText(OfficeDocument& doc) {
  try {
    Reference<css::view::XSelectionSupplier> s(doc.model->getCurrentController(), UNO_QUERY_THROW);
    Reference<css::container::XIndexAccess> ranges(s->getSelection(), UNO_QUERY_THROW);
    QString out;
    for (sal_Int32 i = 0; i < ranges->getCount(); ++i) {
      Reference<css::text::XTextRange> r(ranges->getByIndex(i), UNO_QUERY);
      if (r.is()) out += toQString(r->getString());
    }
    // Line breaks are normalised from "\r\n" to "\n" so expected strings can use "\n" alone.
    return out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  } catch (...) {
    return QString();
  }
}

// Stores under the new file URL with "MS Word 97" passed as FilterName; any failure, such as a
// path the office cannot write, returns false.
bool saveAsByHand(OfficeDocument& doc, const QString& path) {
  try {
    Reference<css::frame::XStorable> storable(doc.model, UNO_QUERY_THROW);
    css::uno::Sequence<css::beans::PropertyValue> args(1);
    args.getArray()[0].Name = "FilterName";
    args.getArray()[0].Value <<= OUString("MS Word 97");
    storable->storeAsURL(toFileUrl(path), args);
    return true;
  } catch (...) {
    return false;
  }
}

QStringList paragraphStyles(OfficeDocument& doc) {
  QStringList out;
  // An exception ends the walk and the styles gathered so far are returned.
  try {
    for (auto& b : blocks(doc)) {
      Reference<css::text::XTextTable> table(b, UNO_QUERY);
      // Tables are skipped, so entries are per paragraph only and their indices differ from block
      // numbers once a table precedes them.
      if (table.is()) continue;
      Reference<css::beans::XPropertySet> p(b, UNO_QUERY_THROW);
      OUString style;
      // If the property holds no string, style stays empty and an empty entry is still added.
      p->getPropertyValue("ParaStyleName") >>= style;
      out << toQString(style);
    }
  } catch (...) {
  }
  return out;
}

// Returns an empty string when the model is not a text document or the call fails.
QString documentText(OfficeDocument& doc) {
  try {
    Reference<css::text::XTextDocument> text(doc.model, UNO_QUERY_THROW);
    return toQString(text->getText()->getString()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  } catch (...) {
    return QString();
  }
}

namespace {

// Each block of the document's text in order: a table, or a paragraph.
// What the office throws goes to the caller.
template <class OnTable, class OnParagraph>
void forEachBlock(OfficeDocument& doc, OnTable onTable, OnParagraph onParagraph) {
  Reference<css::text::XTextDocument> text(doc.model, UNO_QUERY_THROW);
  Reference<css::container::XEnumerationAccess> access(text->getText(), UNO_QUERY_THROW);
  auto en = access->createEnumeration();
  while (en->hasMoreElements()) {
    Reference<css::uno::XInterface> element(en->nextElement(), UNO_QUERY);
    // The table reference lives only for this test; a paragraph is passed on as the bare interface
    // for the callback to query what it needs.
    if (Reference<css::text::XTextTable> table{element, UNO_QUERY}; table.is())
      onTable(table);
    else
      onParagraph(element);
  }
}

}  // namespace

// On an exception the entries read so far are returned.
QStringList blocksOf(OfficeDocument& doc) {
  QStringList out;
  try {
    forEachBlock(
        doc, [&](const Reference<css::text::XTextTable>&) { out << QStringLiteral("[表]"); },
        [&](const Reference<css::uno::XInterface>& element) {
          Reference<css::text::XTextRange> para(element, UNO_QUERY_THROW);
          out << toQString(para->getString());
        });
  } catch (...) {
  }
  return out;
}

namespace {

QString valueText(const Any& value) {
  // Enums are checked first and read as their underlying 32-bit number, so they print as digits
  // rather than names.
  if (value.getValueTypeClass() == css::uno::TypeClass_ENUM)
    return QString::number(*static_cast<const sal_Int32*>(value.getValue()));
  OUString text;
  if (value >>= text) return toQString(text);
  float f = 0;
  // Float is tried before the integer so a fractional value keeps its fraction: 12.5 prints as
  // "12.5", while a whole float prints as "12".
  if (value >>= f) return QString::number(f);
  sal_Int32 i = 0;
  if (value >>= i) return QString::number(i);  // also the smaller integers and enums
  bool b = false;
  // Anything that is none of these, such as a struct or a void value, prints as "?".
  if (value >>= b) return b ? QStringLiteral("true") : QStringLiteral("false");
  return QStringLiteral("?");
}

// Reads each named property in order and joins their texts with commas; a property that is missing
// or fails to read becomes "-" so positions stay aligned, e.g. names {a, b} with b missing give
// "x,-".
QString propertiesOf(const Reference<css::beans::XPropertySet>& props, std::initializer_list<const char*> names) {
  QStringList out;
  for (const char* name : names) {
    try {
      out << valueText(props->getPropertyValue(OUString::createFromAscii(name)));
    } catch (...) {
      out << QStringLiteral("-");
    }
  }
  return out.join(QLatin1Char(','));
}

}  // namespace

// One line per block: a table as its cell count and cell texts joined by '|', a paragraph as a ¶
// line of paragraph properties followed by each text portion in «» with its character properties.
// A UNO exception appends a final "failed: " line after the lines already made.
QStringList formattingOf(OfficeDocument& doc) {
  QStringList out;
  try {
    const auto onTable = [&](const Reference<css::text::XTextTable>& table) {
      QStringList cells;
      for (const OUString& name : table->getCellNames())
        cells << toQString(Reference<css::text::XText>(table->getCellByName(name), UNO_QUERY_THROW)->getString());
      // The count is the number of cell names, the same as the texts gathered; a 2×2 table gives
      // "[表 4] " followed by its four cell texts joined with '|'.
      out << QStringLiteral("[表 %1] ").arg(table->getCellNames().getLength()) + cells.join(QLatin1Char('|'));
    };
    const auto onParagraph = [&](const Reference<css::uno::XInterface>& element) {
      Reference<css::beans::XPropertySet> paragraph(element, UNO_QUERY_THROW);
      QString line = QStringLiteral("¶ ") + propertiesOf(paragraph, {"ParaStyleName", "ListLabelString", "ParaAdjust",
                                                                      "ParaLeftMargin", "ParaFirstLineIndent"});
      // A paragraph enumerates its text portions; each must offer properties and a text range, or
      // the walk stops with a failed line.
      Reference<css::container::XEnumerationAccess> runs(element, UNO_QUERY_THROW);
      auto portions = runs->createEnumeration();
      while (portions->hasMoreElements()) {
        Reference<css::beans::XPropertySet> run(portions->nextElement(), UNO_QUERY_THROW);
        Reference<css::text::XTextRange> range(run, UNO_QUERY_THROW);
        OUString kind;
        run->getPropertyValue("TextPortionType") >>= kind;
        if (kind == "SoftPageBreak") continue;  // where the layout ends a page, not the document's
        line += QStringLiteral(" «") + toQString(range->getString()) + QStringLiteral("» ") +
                propertiesOf(run, {"TextPortionType", "CharWeight", "CharWeightAsian", "CharPosture", "CharUnderline",
                                   "CharHeight", "CharHeightAsian", "CharColor", "CharFontName", "CharFontNameAsian"});
      }
      out << line;
    };
    forEachBlock(doc, onTable, onParagraph);
  } catch (const css::uno::Exception& e) {
    out << QStringLiteral("failed: ") + toQString(e.Message);
  }
  return out;
}

// Opens a fresh Writer document from the factory URL and inserts the text at its end; null comes
// back if the model cannot be loaded or the insertion throws. The document is wrapped only after
// success, with the connection's shared pointer.
std::shared_ptr<OfficeDocument> typeIntoNewDocument(OfficeConnection& office, const QString& text) {
  auto model = loadDocument(office, QStringLiteral("private:factory/swriter"), false);
  if (!model.is()) return nullptr;
  try {
    CallWatch watch(office);
    Reference<css::text::XTextDocument> document(model, UNO_QUERY_THROW);
    document->getText()->insertString(document->getText()->getEnd(), toOUString(text), false);
  } catch (...) {
    return nullptr;
  }
  return std::make_shared<OfficeDocument>(office.shared_from_this(), model);
}

bool holdsUnsavedChanges(const std::shared_ptr<OfficeDocument>& doc) {
  // A null document counts as holding no unsaved changes.
  return doc && WordDocument(doc).modified();
}

bool processExists(pid_t pid) { return files::processRuns(pid); }

// Starts Xvfb as a child and learns its display number through a pipe; on any failure the
// environment is left alone and running() is false.
VirtualDisplay::VirtualDisplay() {
  int fds[2];
  // Both ends are close-on-exec so they do not leak into other children; only the child re-enables
  // inheritance of the write end.
  if (::pipe2(fds, O_CLOEXEC) != 0) return;
  const QByteArray fd = QByteArray::number(fds[1]);
  const pid_t pid = ::fork();
  // In the child, stdout and stderr go to /dev/null, and _exit(127) runs only if Xvfb could not be
  // executed.
  if (pid == 0) {
    ::fcntl(fds[1], F_SETFD, 0);  // the server writes its display number here
    const int devnull = ::open("/dev/null", O_RDWR);
    ::dup2(devnull, 1);
    ::dup2(devnull, 2);
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.constData(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  // The parent's write end is already closed, so a dying server gives end of file on the read
  // rather than a hang; a failed fork leaves pid_ at -1.
  if (pid < 0) {
    ::close(fds[0]);
    return;
  }
  pid_ = pid;
  QByteArray number;
  pollfd p{fds[0], POLLIN, 0};
  // Reads one byte at a time until a newline, waiting up to ten seconds for each byte; a timeout,
  // poll error or end of file stops the loop.
  while (!number.endsWith('\n') && ::poll(&p, 1, 10000) > 0) {
    char c;
    if (::read(fds[0], &c, 1) != 1) break;
    number += c;
  }
  ::close(fds[0]);
  // Without a complete line pid_ is set but display_ is empty, so running() is false while the
  // destructor still terminates the child. A line "99\n" gives display_ ":99".
  if (!number.endsWith('\n')) return;
  display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
  // Previous values are saved before overwriting so the destructor can put them back; the headless
  // variable is set to "0" alongside DISPLAY.
  oldDisplay_ = qgetenv("DISPLAY");
  oldHeadless_ = qgetenv("QUORLIN_OFFICE_HEADLESS");
  qputenv("DISPLAY", display_.toLatin1());
  qputenv("QUORLIN_OFFICE_HEADLESS", "0");
}

VirtualDisplay::~VirtualDisplay() {
  // The environment is restored only when the constructor changed it.
  if (!display_.isEmpty()) {
    qputenv("DISPLAY", oldDisplay_);
    qputenv("QUORLIN_OFFICE_HEADLESS", oldHeadless_);
  }
  // Sends SIGTERM and then waits for the child, so no zombie remains.
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
}

bool dispatchOnFrame(OfficeConnection& office, int frameIndex, const char* command) {
  // Builds a RemoteOffice from the connection's context and desktop, leaving its first member
  // default-constructed, and forwards to the overload below.
  return dispatchOnFrame(RemoteOffice{{}, office.context(), office.desktop()}, frameIndex, command);
}

bool dispatchOnFrame(const RemoteOffice& office, int frameIndex, const char* command) {
  try {
    Reference<css::container::XIndexAccess> frames(office.desktop->getFrames(), UNO_QUERY_THROW);
    // frameIndex picks from the desktop's frame list by position; an out-of-range index or a frame
    // without dispatch throws and yields false. The command goes to that frame with no arguments.
    Reference<css::frame::XDispatchProvider> frame(frames->getByIndex(frameIndex), UNO_QUERY_THROW);
    auto helper = css::frame::DispatchHelper::create(office.context);
    helper->executeDispatch(frame, OUString::createFromAscii(command), "", 0, {});
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace quorlin::testsupport
