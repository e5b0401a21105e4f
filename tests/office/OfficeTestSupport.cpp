#include "OfficeTestSupport.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextViewCursor.hpp>
#include <com/sun/star/text/XTextViewCursorSupplier.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include <QFile>

#include <signal.h>

namespace quorlin::testsupport {

using namespace office;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using rtl::OUString;

namespace {
std::vector<Reference<css::uno::XInterface>> blocks(OfficeDocument& doc) {
  Reference<css::text::XTextDocument> text(doc.model, UNO_QUERY_THROW);
  Reference<css::container::XEnumerationAccess> access(text->getText(), UNO_QUERY_THROW);
  auto en = access->createEnumeration();
  std::vector<Reference<css::uno::XInterface>> out;
  while (en->hasMoreElements()) out.emplace_back(en->nextElement(), UNO_QUERY);
  return out;
}
Reference<css::text::XTextViewCursor> viewCursor(OfficeDocument& doc) {
  Reference<css::text::XTextViewCursorSupplier> s(doc.model->getCurrentController(), UNO_QUERY_THROW);
  return s->getViewCursor();
}
}  // namespace

bool placeCursor(OfficeDocument& doc, int block, int offset) {
  try {
    auto all = blocks(doc);
    if (block < 0 || block >= static_cast<int>(all.size())) return false;
    auto cursor = viewCursor(doc);
    Reference<css::text::XTextTable> table(all[block], UNO_QUERY);
    if (table.is()) {
      Reference<css::text::XText> cell(table->getCellByName("A1"), UNO_QUERY_THROW);
      cursor->gotoRange(cell->getStart(), false);
    } else {
      Reference<css::text::XTextRange> para(all[block], UNO_QUERY_THROW);
      cursor->gotoRange(para->getStart(), false);
    }
    if (offset > 0) cursor->goRight(static_cast<sal_Int16>(offset), false);
    return true;
  } catch (...) {
    return false;
  }
}

QString selectedText(OfficeDocument& doc) {
  try {
    Reference<css::view::XSelectionSupplier> s(doc.model->getCurrentController(), UNO_QUERY_THROW);
    Reference<css::container::XIndexAccess> ranges(s->getSelection(), UNO_QUERY_THROW);
    QString out;
    for (sal_Int32 i = 0; i < ranges->getCount(); ++i) {
      Reference<css::text::XTextRange> r(ranges->getByIndex(i), UNO_QUERY);
      if (r.is()) out += toQString(r->getString());
    }
    return out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  } catch (...) {
    return QString();
  }
}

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
  try {
    for (auto& b : blocks(doc)) {
      Reference<css::text::XTextTable> table(b, UNO_QUERY);
      if (table.is()) continue;
      Reference<css::beans::XPropertySet> p(b, UNO_QUERY_THROW);
      OUString style;
      p->getPropertyValue("ParaStyleName") >>= style;
      out << toQString(style);
    }
  } catch (...) {
  }
  return out;
}

QString documentText(OfficeDocument& doc) {
  try {
    Reference<css::text::XTextDocument> text(doc.model, UNO_QUERY_THROW);
    return toQString(text->getText()->getString()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  } catch (...) {
    return QString();
  }
}

bool processExists(pid_t pid) {
  if (::kill(pid, 0) != 0) return false;
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray s = stat.readAll();
  const int close = s.lastIndexOf(')');
  return close < 0 || s.mid(close + 2, 1) != "Z";
}

}  // namespace quorlin::testsupport
