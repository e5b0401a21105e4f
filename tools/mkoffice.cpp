// Writes the shipped Word files with a headless LibreOffice of its own:
//   mkoffice template <flat ODF source> <opendoc.dot>
//   mkoffice help <help source> <opendoc.dot> <help.doc>
// The help source is UTF-8 text: "# " a chapter, "## " a section, "- " a list
// item, any other non-empty line a paragraph.
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/text/ControlCharacter.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/text/XTextDocument.hpp>

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

#include "platform/office/OfficeDocument.h"

using namespace quorlin::office;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;
using rtl::OUString;

namespace {

// Writes a copy of the model to path with the given export filter, replacing any existing file; it
// always returns true, since failures, including the query for XStorable, come as UNO exceptions
// and reach the catch in main.
bool store(const Reference<css::frame::XModel>& model, const QString& path, const char* filter) {
  css::uno::Sequence<css::beans::PropertyValue> args(2);
  args.getArray()[0].Name = "FilterName";
  args.getArray()[0].Value <<= OUString::createFromAscii(filter);
  args.getArray()[1].Name = "Overwrite";
  args.getArray()[1].Value <<= true;
  Reference<css::frame::XStorable>(model, UNO_QUERY_THROW)->storeToURL(toFileUrl(path), args);
  return true;
}

// The template is the source document exported unchanged; only a null model from loading counts as
// failure here.
int makeTemplate(OfficeConnection& office, const QString& source, const QString& target) {
  auto model = loadDocument(office, source, true, true);
  if (!model.is()) return 1;
  store(model, target, "MS Word 97 Vorlage");
  closeDocument(model);
  return 0;
}

int makeHelp(OfficeConnection& office, const QString& source, const QString& templ, const QString& target) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) return 1;
  // Each line is trimmed below, which also strips the '\r' of CRLF sources.
  const QStringList lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
  auto model = loadDocument(office, templ, true, false, true);
  if (!model.is()) return 1;
  Reference<css::text::XText> text = Reference<css::text::XTextDocument>(model, UNO_QUERY_THROW)->getText();
  Reference<css::text::XTextCursor> cursor = text->createTextCursor();
  // Help text is appended after whatever the template already holds.
  cursor->gotoEnd(false);
  Reference<css::text::XTextRange> at(cursor, UNO_QUERY_THROW);
  Reference<css::beans::XPropertySet> props(cursor, UNO_QUERY_THROW);
  bool first = true;
  for (QString line : lines) {
    line = line.trimmed();
    if (line.isEmpty()) continue;
    OUString style("Standard");
    // For example "## Install" becomes the text "Install" in Heading 2, and "- Run it" a Standard
    // paragraph "● Run it".
    if (line.startsWith(QStringLiteral("## "))) {
      style = "Heading 2";
      line = line.mid(3);
    } else if (line.startsWith(QStringLiteral("# "))) {
      style = "Heading 1";
      line = line.mid(2);
    } else if (line.startsWith(QStringLiteral("- "))) {
      line = QStringLiteral("● ") + line.mid(2);
    }
    // A break goes before every paragraph but the first, so the first line fills the template's
    // last paragraph and no empty paragraph is left at the end.
    if (!first) text->insertControlCharacter(at, css::text::ControlCharacter::PARAGRAPH_BREAK, false);
    first = false;
    // The style is set on the cursor's current paragraph before its text is inserted.
    props->setPropertyValue("ParaStyleName", Any(style));
    text->insertString(at, toOUString(line), false);
  }
  // Storing writes a copy, so the loaded model is closed afterwards.
  store(model, target, "MS Word 97");
  closeDocument(model);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  // The argument count must match the mode exactly, or usage is printed and 2 returned.
  const bool templ = args.size() == 4 && args[1] == QStringLiteral("template");
  const bool help = args.size() == 5 && args[1] == QStringLiteral("help");
  if (!templ && !help) {
    std::fprintf(stderr, "usage: mkoffice template <source.fodt> <target.dot> | help <source> <template.dot> <target.doc>\n");
    return 2;
  }
  QString error;
  auto office = OfficeConnection::start(true, &error);
  if (!office) {
    std::fprintf(stderr, "mkoffice: %s\n", qPrintable(error));
    return 1;
  }
  // UNO exceptions from loading, querying or storing end the run with exit status 1 and their
  // message.
  try {
    return templ ? makeTemplate(*office, args[2], args[3]) : makeHelp(*office, args[2], args[3], args[4]);
  } catch (const css::uno::Exception& e) {
    std::fprintf(stderr, "mkoffice: %s\n", qPrintable(toQString(e.Message)));
    return 1;
  }
}
