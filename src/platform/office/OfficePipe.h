#pragma once
// Reaching an office over its pipe: the local UNO runtime and one connection
// attempt. Internal to the office layer (it carries UNO types).
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <QString>

#include <optional>

namespace quorlin::office {

namespace css = ::com::sun::star;

// The UNO runtime of this process, bootstrapped from the installed
// LibreOffice once; null when it cannot be loaded.
css::uno::Reference<css::uno::XComponentContext> unoLocalContext();

// One connection to a running office.
struct RemoteOffice {
  css::uno::Reference<css::lang::XComponent> bridge;
  css::uno::Reference<css::uno::XComponentContext> context;
  css::uno::Reference<css::frame::XDesktop2> desktop;
};

// Connects to the office listening on the pipe; nothing when no office
// answers there (one attempt, no wait).
std::optional<RemoteOffice> connectToOffice(const QString& pipeName);

// The documents open in the office (windows without a document, such as
// the start window, do not count); -1 when the office cannot be asked.
int openDocumentCount(const RemoteOffice& office);

}  // namespace quorlin::office
