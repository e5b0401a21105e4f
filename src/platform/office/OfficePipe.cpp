/*
 * Bootstraps a UNO runtime in this process once, from the installed LibreOffice's fundamentalrc,
 * and uses it to open a urp bridge over a named pipe to a running office. Through that bridge it
 * gets the office's component context and desktop. Callers connect first, then pass the
 * RemoteOffice to openDocumentCount. Every UNO exception becomes an empty optional or -1 instead
 * of propagating.
 */
#include "platform/office/OfficePipe.h"

#include <com/sun/star/bridge/BridgeFactory.hpp>
#include <com/sun/star/bridge/XBridge.hpp>
#include <com/sun/star/connection/Connector.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.hxx>

namespace quorlin::office {

using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using rtl::OUString;

namespace {
// Copies the QString's UTF-16 code units as sal_Unicode unchanged, with no transcoding.
OUString utf16(const QString& s) { return OUString(reinterpret_cast<const sal_Unicode*>(s.utf16()), s.size()); }
}  // namespace

Reference<css::uno::XComponentContext> unoLocalContext() {
  // Being a function-local static, the bootstrap runs once; a failure caches a null reference that
  // is never retried.
  static Reference<css::uno::XComponentContext> ctx = []() -> Reference<css::uno::XComponentContext> {
    try {
      rtl::Bootstrap::set(OUString("URE_BOOTSTRAP"),
                          utf16(QStringLiteral("vnd.sun.star.pathname:" QUORLIN_LO_PROGRAM "/fundamentalrc")));
      return cppu::defaultBootstrap_InitialComponentContext();
    } catch (...) {
      return {};
    }
  }();
  return ctx;
}

std::optional<RemoteOffice> connectToOffice(const QString& pipeName) {
  const auto local = unoLocalContext();
  if (!local.is()) return std::nullopt;
  try {
    auto pipe = css::connection::Connector::create(local)->connect("pipe,name=" + utf16(pipeName));
    auto bridge = css::bridge::BridgeFactory::create(local)->createBridge("", "urp", pipe, nullptr);
    RemoteOffice office;
    office.bridge.set(bridge, UNO_QUERY_THROW);
    // This name matches the object the office exports in its --accept string.
    office.context.set(bridge->getInstance("StarOffice.ComponentContext"), UNO_QUERY_THROW);
    office.desktop = css::frame::Desktop::create(office.context);
    return office;
  } catch (...) {
    return std::nullopt;
  }
}

int openDocumentCount(const RemoteOffice& office) {
  try {
    Reference<css::container::XEnumerationAccess> comps(office.desktop->getComponents(), UNO_QUERY_THROW);
    auto en = comps->createEnumeration();
    int count = 0;
    while (en->hasMoreElements())
      if (Reference<css::frame::XModel>(en->nextElement(), UNO_QUERY).is()) ++count;
    return count;
  } catch (...) {
    // -1 keeps "cannot ask" apart from zero documents.
    return -1;
  }
}

}  // namespace quorlin::office
