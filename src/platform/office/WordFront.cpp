/*
 * Raises a Writer document's window by going from its model to the current controller, that
 * controller's frame and the frame's container window, then bringing it forward and focusing it. A
 * process-wide observer hears of every call first, before any check.
 */
#include "platform/office/WordFront.h"

#include <com/sun/star/awt/XTopWindow.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>

#include "platform/office/OfficeDocument.h"
#include "platform/office/WordDocs.h"

namespace quorlin::office {
namespace {

std::function<void(const WordDocument&)>& observer() {
  static std::function<void(const WordDocument&)> o;
  return o;
}

}  // namespace

bool wordBringToFront(const WordDocument& document) {
  if (observer()) observer()(document);
  const std::shared_ptr<OfficeDocument>& paper = document.document();
  // Fails before any call on the connection when the document is gone or the office has no
  // windows.
  if (!paper || !paper->alive() || paper->connection->headless()) return false;
  try {
    CallWatch watch(*paper->connection);
    css::uno::Reference<css::frame::XController> controller = paper->model->getCurrentController();
    if (!controller.is()) return false;
    css::uno::Reference<css::awt::XWindow> window = controller->getFrame()->getContainerWindow();
    // A window that does not answer to XTopWindow is not raised, and nothing gets the focus.
    css::uno::Reference<css::awt::XTopWindow> top(window, css::uno::UNO_QUERY);
    if (!top.is()) return false;
    top->toFront();
    window->setFocus();
    return true;
  } catch (...) {
    return false;
  }
}

void setBringToFrontObserver(std::function<void(const WordDocument&)> o) { observer() = std::move(o); }

}  // namespace quorlin::office
