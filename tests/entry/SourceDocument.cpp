/*
 * Builds flat OpenDocument text files for the entry tests by joining strings. Small helpers wrap
 * text in paragraph and table-cell elements, and writeFlatText puts the automatic styles and body
 * into one office:document that declares the namespaces they use, then writes it as UTF-8.
 * writeTypedWorksheet makes one paragraph per typed line, writeListNumberedWorksheet numbers its
 * questions with a list style, and writeSourceDocument lays out the questions of
 * sourceQuestionOpenings with a table, an embedded PNG and a MathML formula.
 */
#include "SourceDocument.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>

namespace quorlin::testsupport {
namespace {

// Text is inserted verbatim, so callers pass either escaped text or intended markup such as
// frames. The trailing newline falls between elements, not inside the paragraph.
QString paragraph(const QString& text) { return QStringLiteral("<text:p>") + text + QStringLiteral("</text:p>\n"); }

QString cell(const QString& text) {
  return QStringLiteral("<table:table-cell office:value-type=\"string\">") + paragraph(text) +
         QStringLiteral("</table:table-cell>");
}

// Draws a 48×48 white picture holding a black triangle outline and encodes it as PNG in memory.
// The base64 result is plain ASCII, fit for office:binary-data.
QString pictureBase64() {
  QImage image(48, 48, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setPen(QPen(Qt::black, 2));
  p.drawLine(4, 44, 44, 44);
  p.drawLine(4, 44, 24, 6);
  p.drawLine(24, 6, 44, 44);
  p.end();
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return QString::fromLatin1(png.toBase64());
}

// Turns <, >, & and quotes into entities, so typed text such as "x < 2" stays character data
// instead of breaking the XML.
QString escaped(const QString& text) { return text.toHtmlEscaped(); }

// A flat OpenDocument text with these automatic styles and body.
bool writeFlatText(const QString& path, const QString& styles, const QString& body) {
  const QString document =
      QStringLiteral(
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
          "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
          "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
          "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
          "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
          "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
          "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
          "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
          "xmlns:math=\"http://www.w3.org/1998/Math/MathML\" "
          "office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.text\">\n"
          "<office:automatic-styles>") +
      styles + QStringLiteral("</office:automatic-styles>\n<office:body><office:text>\n") + body +
      QStringLiteral("</office:text></office:body></office:document>\n");
  // Success means at least one byte was written; the fixed header makes the content non-empty even
  // when styles and body are empty.
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  return file.write(document.toUtf8()) > 0;
}

}  // namespace

// No styles are given, so any "1." in a line is typed text rather than a list label.
bool writeTypedWorksheet(const QString& path, const QStringList& paragraphs) {
  QString body;
  for (const QString& p : paragraphs) body += paragraph(escaped(p));
  return writeFlatText(path, QString(), body);
}

// The list style 题号 gives level 1 Arabic numbers with a "." suffix. Only the first paragraph of
// each list item carries the label, so the answer line in the same item stays unnumbered. The
// heading sits before the list and is not numbered.
bool writeListNumberedWorksheet(const QString& path, const QStringList& questions) {
  const QString styles = QStringLiteral(
      "<text:list-style style:name=\"题号\">"
      "<text:list-level-style-number text:level=\"1\" style:num-suffix=\".\" style:num-format=\"1\">"
      "<style:list-level-properties text:list-level-position-and-space-mode=\"label-alignment\">"
      "<style:list-level-label-alignment text:label-followed-by=\"listtab\" "
      "text:list-tab-stop-position=\"0.75cm\" fo:text-indent=\"-0.75cm\" fo:margin-left=\"0.75cm\"/>"
      "</style:list-level-properties></text:list-level-style-number></text:list-style>");
  QString body = paragraph(QStringLiteral("一、计算题"));
  body += QStringLiteral("<text:list text:style-name=\"题号\">\n");
  for (const QString& q : questions)
    body += QStringLiteral("<text:list-item>") + paragraph(escaped(q)) + paragraph(QStringLiteral("答：____")) +
            QStringLiteral("</text:list-item>\n");
  body += QStringLiteral("</text:list>\n");
  return writeFlatText(path, styles, body);
}

// The order matches the q[0] to q[4] uses in writeSourceDocument, so the last entry is the formula
// question.
QStringList sourceQuestionOpenings() {
  return {QStringLiteral("1. 下列方程中，是一元一次方程的是（　　）"),
          QStringLiteral("2. 解方程：2x + 1 = 5。"),
          QStringLiteral("3. 根据下表，当 x = 2 时，y = ______。"),
          QStringLiteral("4. 如图，三角形的三个内角之和是 ______ 度。"),
          QStringLiteral("5. 计算：")};
}

// Indexes q from 0 to 4, so it relies on sourceQuestionOpenings returning five entries.
bool writeSourceDocument(const QString& path) {
  const QStringList q = sourceQuestionOpenings();
  QString body;
  body += paragraph(QStringLiteral("一、选择题"));
  body += paragraph(q[0]);
  body += paragraph(QStringLiteral("A. x + y = 1　　B. 2x − 1 = 5　　C. x² = 4　　D. 1/x = 2"));
  body += paragraph(q[1]);
  body += paragraph(QStringLiteral("二、填空题"));
  body += paragraph(q[2]);
  body += QStringLiteral(
              "<table:table table:name=\"数值表\"><table:table-column table:number-columns-repeated=\"3\"/>"
              "<table:table-row>") +
          cell(QStringLiteral("x")) + cell(QStringLiteral("1")) + cell(QStringLiteral("2")) +
          QStringLiteral("</table:table-row><table:table-row>") + cell(QStringLiteral("y")) +
          cell(QStringLiteral("3")) + cell(QStringLiteral("5")) +
          QStringLiteral("</table:table-row></table:table>\n");
  body += paragraph(q[3]);
  body += paragraph(QStringLiteral(
                        "<draw:frame draw:name=\"三角形\" text:anchor-type=\"as-char\" svg:width=\"1.5cm\" "
                        "svg:height=\"1.5cm\"><draw:image><office:binary-data>") +
                    pictureBase64() + QStringLiteral("</office:binary-data></draw:image></draw:frame>"));
  // The formula frame sits inline in q[4]'s own paragraph, right after its opening text. It holds
  // MathML for 1/2 + 1/3 along with a StarMath annotation of the same sum.
  body += paragraph(q[4] + QStringLiteral(
      "<draw:frame draw:name=\"公式\" text:anchor-type=\"as-char\" svg:width=\"2cm\" svg:height=\"1cm\">"
      "<draw:object><math:math><math:semantics><math:mrow>"
      "<math:mfrac><math:mn>1</math:mn><math:mn>2</math:mn></math:mfrac><math:mo>+</math:mo>"
      "<math:mfrac><math:mn>1</math:mn><math:mn>3</math:mn></math:mfrac></math:mrow>"
      "<math:annotation math:encoding=\"StarMath 5.0\">{1} over {2} + {1} over {3}</math:annotation>"
      "</math:semantics></math:math></draw:object></draw:frame>"));

  return writeFlatText(path, QString(), body);
}

}  // namespace quorlin::testsupport
