/*
 * Builds question documents through a running office and reads them back for the office tests.
 * writeDocument opens a new Writer document, gives a fill callback a Writer that appends at an end
 * cursor, trims the empty paragraph the last break leaves, and stores it as Word 97, closing it
 * whether or not that worked. writeFormattedQuestionDocument loads hand-written flat ODF instead,
 * and writeAutoRunMacroDocument writes flat ODF without any office. readDocument loads a stored
 * file and reports its text, list labels and counts of tables, pictures and embedded objects;
 * loadEventScript reads back the script bound to a loaded document's load event.
 */
#include "OfficeFixtures.h"

#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/document/XEmbeddedObjectSupplier.hpp>
#include <com/sun/star/document/XEventsSupplier.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/graphic/GraphicProvider.hpp>
#include <com/sun/star/graphic/XGraphic.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/text/ControlCharacter.hpp>
#include <com/sun/star/text/TextContentAnchorType.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextEmbeddedObjectsSupplier.hpp>
#include <com/sun/star/text/XTextGraphicObjectsSupplier.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "platform/office/OfficeDocument.h"

namespace quorlin::testsupport {

using namespace office;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using rtl::OUString;

namespace {

// All content goes in at the end cursor with absorb false, so nothing already there is replaced;
// factory is the document's own service factory and ctx serves the graphic provider.
struct Writer {
  Reference<css::text::XTextDocument> doc;
  Reference<css::text::XText> text;
  Reference<css::text::XTextCursor> end;
  Reference<css::lang::XMultiServiceFactory> factory;
  Reference<css::uno::XComponentContext> ctx;

  void para(const QString& s) {
    // The paragraph break after the text makes the next piece start a paragraph of its own.
    text->insertString(Reference<css::text::XTextRange>(end, UNO_QUERY), toOUString(s), false);
    text->insertControlCharacter(Reference<css::text::XTextRange>(end, UNO_QUERY),
                                 css::text::ControlCharacter::PARAGRAPH_BREAK, false);
  }
  void table(const QStringList& cells) {
    // The table is sized 2x2 before insertion and filled by cell name afterwards.
    Reference<css::text::XTextTable> t(factory->createInstance("com.sun.star.text.TextTable"), UNO_QUERY_THROW);
    t->initialize(2, 2);
    text->insertTextContent(Reference<css::text::XTextRange>(end, UNO_QUERY),
                            Reference<css::text::XTextContent>(t, UNO_QUERY_THROW), false);
    const char* names[] = {"A1", "B1", "A2", "B2"};
    // Cells are filled row by row (A1 B1 / A2 B2); extra strings are ignored and missing ones
    // leave cells empty, so {"甲","乙","3","4"} gives 甲 乙 on top and 3 4 below.
    for (int i = 0; i < 4 && i < cells.size(); ++i) {
      Reference<css::text::XText> cell(t->getCellByName(OUString::createFromAscii(names[i])), UNO_QUERY_THROW);
      cell->setString(toOUString(cells[i]));
    }
  }
  void picture() {
    // The PNG lives in a temporary folder that QTemporaryDir removes when picture returns.
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("circles.png"));
    QImage img(120, 60, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
      QPainter p(&img);
      p.setPen(QPen(Qt::black, 3));
      p.drawEllipse(10, 10, 40, 40);
      p.drawEllipse(70, 10, 40, 40);
    }
    img.save(png);
    // The graphic is loaded from the PNG's file URL.
    auto provider = css::graphic::GraphicProvider::create(ctx);
    css::uno::Sequence<css::beans::PropertyValue> args(1);
    args.getArray()[0].Name = "URL";
    args.getArray()[0].Value <<= toFileUrl(png);
    Reference<css::graphic::XGraphic> graphic = provider->queryGraphic(args);
    Reference<css::beans::XPropertySet> shape(factory->createInstance("com.sun.star.text.TextGraphicObject"),
                                              UNO_QUERY_THROW);
    shape->setPropertyValue("Graphic", Any(graphic));
    shape->setPropertyValue("AnchorType", Any(css::text::TextContentAnchorType_AS_CHARACTER));
    // UNO sizes are in 1/100 mm, so the picture is 30 mm by 15 mm, the same 2:1 shape as the
    // 120x60 image.
    shape->setPropertyValue("Size", Any(css::awt::Size(3000, 1500)));
    text->insertTextContent(Reference<css::text::XTextRange>(end, UNO_QUERY),
                            Reference<css::text::XTextContent>(shape, UNO_QUERY_THROW), false);
    text->insertControlCharacter(Reference<css::text::XTextRange>(end, UNO_QUERY),
                                 css::text::ControlCharacter::PARAGRAPH_BREAK, false);
  }
  void formula(const char* source) {
    Reference<css::beans::XPropertySet> obj(factory->createInstance("com.sun.star.text.TextEmbeddedObject"),
                                            UNO_QUERY_THROW);
    // Beyond its CLSID, the object only has to offer an embedded model with a Formula property;
    // otherwise the query or setPropertyValue below throws.
    obj->setPropertyValue("CLSID", Any(OUString("078B7ABA-54FC-457F-8551-6147e776a997")));
    obj->setPropertyValue("AnchorType", Any(css::text::TextContentAnchorType_AS_CHARACTER));
    text->insertTextContent(Reference<css::text::XTextRange>(end, UNO_QUERY),
                            Reference<css::text::XTextContent>(obj, UNO_QUERY_THROW), false);
    Reference<css::document::XEmbeddedObjectSupplier> sup(obj, UNO_QUERY_THROW);
    // The embedded model is fetched from the object only after the object is inserted into the
    // text.
    Reference<css::beans::XPropertySet> math(sup->getEmbeddedObject(), UNO_QUERY_THROW);
    math->setPropertyValue("Formula", Any(OUString::createFromAscii(source)));
    text->insertControlCharacter(Reference<css::text::XTextRange>(end, UNO_QUERY),
                                 css::text::ControlCharacter::PARAGRAPH_BREAK, false);
  }
};

// Writes the document to path as Word 97; throws what the office throws.
void storeAsWord97(const Reference<css::frame::XModel>& model, const QString& path) {
  Reference<css::frame::XStorable> storable(model, UNO_QUERY_THROW);
  css::uno::Sequence<css::beans::PropertyValue> args(1);
  args.getArray()[0].Name = "FilterName";
  args.getArray()[0].Value <<= OUString("MS Word 97");
  // storeToURL writes a copy under the MS Word 97 filter; the model stays open and is closed by
  // the caller.
  storable->storeToURL(toFileUrl(path), args);
}

// Runs prepare on the document, writes it to path as Word 97 and closes
// it, whatever the office throws; false when that failed.
template <class Prepare>
bool storeAsWord97AndClose(const Reference<css::frame::XModel>& model, const QString& path, Prepare prepare) {
  bool ok = false;
  try {
    prepare();
    storeAsWord97(model, path);
    ok = true;
  } catch (const css::uno::Exception& e) {
    // Only UNO exceptions are caught; their message goes to the log and the result stays false.
    qWarning("fixture: %s", qPrintable(toQString(e.Message)));
  }
  // Runs on both the success and the failure path, so the document is closed either way.
  closeDocument(model);
  return ok;
}

template <class Fill>
bool writeDocument(OfficeConnection& office, const QString& path, Fill fill) {
  // No document means nothing to close, so false is returned at once.
  auto model = loadDocument(office, QStringLiteral("private:factory/swriter"), true);
  if (!model.is()) return false;
  return storeAsWord97AndClose(model, path, [&] {
    Writer w;
    w.doc.set(model, UNO_QUERY_THROW);
    w.text = w.doc->getText();
    w.end = w.text->createTextCursor();
    w.end->gotoEnd(false);
    // Both the document interface and the factory are queried from the same model, so tables,
    // pictures and formulas are created inside this document.
    w.factory.set(model, UNO_QUERY_THROW);
    w.ctx = office.context();
    fill(w);
    // Drop the empty paragraph the last break left.
    Reference<css::text::XTextCursor> tail = w.text->createTextCursor();
    tail->gotoEnd(false);
    tail->goLeft(1, true);
    tail->setString(OUString());
  });
}

}  // namespace

bool writeSourceDocument(OfficeConnection& office, const QString& path) {
  return writeDocument(office, path, [](Writer& w) {
    // The question numbers take three forms ("1.", a full-width "3．", "（4）"), and each table,
    // picture or formula sits between its question's lead-in and follow-up paragraphs.
    w.para(QStringLiteral("一、选择题"));
    w.para(QStringLiteral("1. 下列哪个是质数？"));
    w.para(QStringLiteral("A. 4  B. 6  C. 7  D. 9"));
    w.para(QStringLiteral("2. 根据下表回答问题。"));
    w.table({QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("3"), QStringLiteral("4")});
    w.para(QStringLiteral("表中甲的值是多少？"));
    w.para(QStringLiteral("二、填空题"));
    w.para(QStringLiteral("3．观察下图，填空。"));
    w.picture();
    w.para(QStringLiteral("图中有____个圆。"));
    w.para(QStringLiteral("（4）计算："));
    w.formula("a^2 + b^2 = c^2");
    w.para(QStringLiteral("结果为____。"));
  });
}

bool writeQuestionDocument(OfficeConnection& office, const QString& path, const QString& text) {
  return writeDocument(office, path, [&](Writer& w) {
    // The given text becomes one paragraph, followed by the table and the picture; the picture's
    // trailing break is trimmed by writeDocument.
    w.para(text);
    w.table({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("1"), QStringLiteral("2")});
    w.picture();
  });
}

bool writeFormattedQuestionDocument(OfficeConnection& office, const QString& path, const QString& first) {
  const QString flat = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
      "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
      "office:version=\"1.3\" office:mimetype=\"application/vnd.oasis.opendocument.text\">\n"
      "<office:automatic-styles>\n"
      "<style:style style:name=\"P1\" style:family=\"paragraph\"><style:paragraph-properties "
      "fo:text-align=\"center\" fo:margin-left=\"1cm\" fo:text-indent=\"0.5cm\"/></style:style>\n"
      "<style:style style:name=\"T1\" style:family=\"text\"><style:text-properties fo:font-weight=\"bold\" "
      "style:font-weight-asian=\"bold\" fo:color=\"#c00000\" fo:font-size=\"16pt\" "
      "style:font-size-asian=\"16pt\"/></style:style>\n"
      "<style:style style:name=\"T2\" style:family=\"text\"><style:text-properties fo:font-style=\"italic\" "
      "style:font-style-asian=\"italic\" style:text-underline-style=\"solid\" "
      "style:text-underline-width=\"auto\" style:text-underline-color=\"font-color\"/></style:style>\n"
      "<text:list-style style:name=\"L1\"><text:list-level-style-number text:level=\"1\" "
      "style:num-suffix=\".\" style:num-format=\"1\"><style:list-level-properties "
      "text:list-level-position-and-space-mode=\"label-alignment\"><style:list-level-label-alignment "
      "text:label-followed-by=\"listtab\" fo:margin-left=\"1.27cm\" fo:text-indent=\"-0.635cm\"/>"
      "</style:list-level-properties></text:list-level-style-number></text:list-style>\n"
      "</office:automatic-styles>\n<office:body><office:text>\n"
      "<text:p text:style-name=\"P1\">%1<text:span text:style-name=\"T1\">粗体红色大字</text:span>"
      "与<text:span text:style-name=\"T2\">斜体下划线</text:span></text:p>\n"
      "<text:list text:style-name=\"L1\"><text:list-item><text:p>第一项</text:p></text:list-item>"
      "<text:list-item><text:p>第二项</text:p></text:list-item><text:list-item><text:p>第三项</text:p>"
      "</text:list-item></text:list>\n"
      "<text:p>答：____</text:p>\n</office:text></office:body></office:document>\n")
      .arg(first.toHtmlEscaped());
  QTemporaryDir dir;
  // The document is first written as a .fodt scratch file and loaded from there, so the office
  // reads the styles exactly as written.
  const QString scratch = dir.filePath(QStringLiteral("formatted.fodt"));
  QFile file(scratch);
  // The function fails when the file cannot be opened or nothing is written.
  if (!file.open(QIODevice::WriteOnly) || file.write(flat.toUtf8()) <= 0) return false;
  file.close();
  auto model = loadDocument(office, scratch, true);
  if (!model.is()) return false;
  // Nothing needs preparing, so the no-op only stores and closes. The scratch folder is removed
  // after this returns, so the file is gone only once the document is closed.
  return storeAsWord97AndClose(model, path, [] {});
}

DocumentContent readDocument(OfficeConnection& office, const QString& path) {
  DocumentContent c;
  // On a failed load the empty result comes back with loaded false.
  auto model = loadDocument(office, path, true, true);
  if (!model.is()) return c;
  try {
    Reference<css::text::XTextDocument> doc(model, UNO_QUERY_THROW);
    c.text = toQString(doc->getText()->getString());
    Reference<css::container::XEnumerationAccess> body(doc->getText(), UNO_QUERY_THROW);
    // The enumeration walks the body's top-level blocks, both paragraphs and tables; tables are
    // skipped, so listLabels gets one entry per top-level paragraph.
    Reference<css::container::XEnumeration> blocks = body->createEnumeration();
    while (blocks->hasMoreElements()) {
      Reference<css::beans::XPropertySet> block(blocks->nextElement(), UNO_QUERY);
      if (!block.is() || Reference<css::text::XTextTable>(block, UNO_QUERY).is()) continue;
      rtl::OUString label;
      // An unnumbered paragraph gives an empty label; a block without this property throws, which
      // ends the reading with loaded false.
      block->getPropertyValue("ListLabelString") >>= label;
      c.listLabels << toQString(label);
    }
    Reference<css::text::XTextTablesSupplier> tables(model, UNO_QUERY_THROW);
    c.tables = Reference<css::container::XIndexAccess>(tables->getTextTables(), UNO_QUERY_THROW)->getCount();
    Reference<css::text::XTextGraphicObjectsSupplier> pics(model, UNO_QUERY_THROW);
    c.pictures = Reference<css::container::XIndexAccess>(pics->getGraphicObjects(), UNO_QUERY_THROW)->getCount();
    Reference<css::text::XTextEmbeddedObjectsSupplier> objs(model, UNO_QUERY_THROW);
    c.formulas = Reference<css::container::XIndexAccess>(objs->getEmbeddedObjects(), UNO_QUERY_THROW)->getCount();
    // Set only once every count is read; any exception skips it but keeps the fields already
    // filled.
    c.loaded = true;
  } catch (...) {
  }
  // The document is closed after both a full read and an exception.
  closeDocument(model);
  return c;
}

bool writeAutoRunMacroDocument(const QString& path, const QString& markerPath) {
  // markerPath goes straight into a Basic string literal; the whole macro is then HTML-escaped so
  // it can sit inside the XML source-code element.
  const QString basic = QStringLiteral(
      "Sub Main\n"
      "  Dim n As Integer\n"
      "  n = FreeFile\n"
      "  Open \"%1\" For Output As #n\n"
      "  Print #n, \"ran\"\n"
      "  Close #n\n"
      "End Sub\n").arg(markerPath);
  // The macro is embedded in the document as Standard.Module1.Main and bound to dom:load with
  // location=document; the &amp; in the href is just the XML escape of the URL's ampersand.
  const QString doc = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
      "xmlns:script=\"urn:oasis:names:tc:opendocument:xmlns:script:1.0\" "
      "xmlns:xlink=\"http://www.w3.org/1999/xlink\" xmlns:ooo=\"http://openoffice.org/2004/office\" "
      "xmlns:dom=\"http://www.w3.org/2001/xml-events\" "
      "office:version=\"1.3\" office:mimetype=\"application/vnd.oasis.opendocument.text\">\n"
      "<office:scripts>\n"
      "<office:script script:language=\"ooo:Basic\"><ooo:libraries>"
      "<ooo:library-embedded ooo:name=\"Standard\"><ooo:module ooo:name=\"Module1\">"
      "<ooo:source-code>%1</ooo:source-code></ooo:module></ooo:library-embedded>"
      "</ooo:libraries></office:script>\n"
      "<office:event-listeners><script:event-listener script:language=\"ooo:script\" "
      "script:event-name=\"dom:load\" "
      "xlink:href=\"vnd.sun.star.script:Standard.Module1.Main?language=Basic&amp;location=document\" "
      "xlink:type=\"simple\"/></office:event-listeners>\n"
      "</office:scripts>\n"
      "<office:body><office:text><text:p>1. 带宏的题目</text:p></office:text></office:body>\n"
      "</office:document>\n")
      .arg(basic.toHtmlEscaped());
  QFile file(path);
  // The file is written directly, without an office, and true means it opened and received at
  // least one byte.
  return file.open(QIODevice::WriteOnly) && file.write(doc.toUtf8()) > 0;
}

QString loadEventScript(OfficeDocument& document) {
  try {
    Reference<css::document::XEventsSupplier> events(document.model, UNO_QUERY_THROW);
    css::uno::Sequence<css::beans::PropertyValue> binding;
    // The OnLoad binding is a sequence of name/value pairs; a value that is not such a sequence
    // leaves binding empty, so the loop finds nothing.
    events->getEvents()->getByName("OnLoad") >>= binding;
    for (sal_Int32 i = 0; i < binding.getLength(); ++i) {
      OUString script;
      // The first Script entry holding a string is returned.
      if (binding[i].Name == "Script" && (binding[i].Value >>= script)) return toQString(script);
    }
  } catch (...) {
  }
  // An empty string stands for no binding, no Script entry, or any exception while reading the
  // events.
  return QString();
}

}  // namespace quorlin::testsupport
