#pragma once
// The bank actions the main window runs in place: open a bank, import
// questions from another bank, export the bank, delete orphaned documents.
class QWidget;

namespace quorlin::bank {

// True when a new bank and subject were chosen.
bool runOpenBank(QWidget* parent);
void runImportQuestions(QWidget* parent);
void runExportBank(QWidget* parent);
void runDeleteInvalidQuestions(QWidget* parent);

}  // namespace quorlin::bank
