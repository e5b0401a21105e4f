#pragma once
// A document held by the office layer: its model and the office it lives in.
// Internal (UNO types).
#include <com/sun/star/frame/XModel.hpp>

#include <memory>

#include "platform/office/OfficeConnection.h"

namespace quorlin::office {

class OfficeDocument {
 public:
  OfficeDocument(std::shared_ptr<OfficeConnection> connection, css::uno::Reference<css::frame::XModel> model)
      : connection(std::move(connection)), model(std::move(model)) {}
  // Open in a live office (the teacher may have closed it).
  bool alive() const;

  std::shared_ptr<OfficeConnection> connection;
  css::uno::Reference<css::frame::XModel> model;
};

// What "保存" writes: the selected question (question entry; nothing
// selected is a failure) or the whole document (the workbench's editing save).
enum class SaveScope { Selection, WholeDocument };

// The seven template macros, run on a document of a live office. Those of
// question entry ("当前题", "下一题", "滚屏", "保存" of a selection) act on the
// text document in front in that office, which is `document` unless the
// teacher opened another one there.
bool runMacro(OfficeDocument& document, const QString& name, SaveScope scope = SaveScope::Selection);

// Inserts a document file whole at the insertion point, as opening it
// elsewhere, "全部复制", closing it and "粘贴" would: as paragraphs of its
// own, the insertion point left after them. False, with nothing inserted,
// for a missing file or one that does not open as a text document, and
// when the office is gone.
bool insertDocument(OfficeDocument& document, const QString& path);

// The text document in front in the office of `document`, or its own model
// when none is. Call under a CallWatch.
css::uno::Reference<css::frame::XModel> modelInFront(const OfficeDocument& document);

// Loads the template's styles (keeping or overwriting those the document
// has) and records it as the document's template.
bool attachTemplate(OfficeDocument& document, const QString& templatePath, bool overwriteStyles);
// Only records the template, as Word does for a document opened from a file.
bool recordTemplate(OfficeDocument& document, const QString& templatePath);

// Loads a file into the office: null for a missing, corrupt or non-text file.
// Embedded macros never run.
css::uno::Reference<css::frame::XModel> loadDocument(OfficeConnection& office, const QString& urlOrPath,
                                                     bool hidden, bool readOnly = false,
                                                     bool asTemplate = false);

// Closes a document, dropping its changes (without asking and without
// marking it saved).
void closeDocument(const css::uno::Reference<css::frame::XModel>& model);

}  // namespace quorlin::office
