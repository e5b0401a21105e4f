/*
 * A gtest fixture that drives the entry window through its controls, found by object name, with
 * scripted box answers and a count of duplicate notices. SetUp starts box scripting, shortens
 * notices and counts them. openWindow must come before child, click, pick or openDocument, because
 * they all look up controls in window_. TearDown destroys the window, unhooks the counter,
 * restores the display time and closes all tables.
 */
#pragma once
// A test of the entry window as the teacher drives it: its controls by
// name, the file dialog answered in advance, duplicate notices counted.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include <memory>

#include "bank/BankLayout.h"
#include "bank/DuplicateNotice.h"
#include "bank/QuestionEntryWindow.h"
#include "platform/ini/IniFile.h"
#include "platform/office/WordApp.h"
#include "platform/table/TableEngine.h"
#include "platform/ui/Boxes.h"
#include "support/TestFolders.h"

namespace quorlin::testsupport {

class EntryWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::boxscript::start();
    // Notices last 20 ms here; TearDown puts back 2000.
    bank::DuplicateNotice::setDisplayMilliseconds(20);
    bank::DuplicateNotice::setShownObserver([this](const bank::DuplicateNotice&) { ++notices_; });
  }
  void TearDown() override {
    window_.reset();
    bank::DuplicateNotice::setShownObserver({});
    bank::DuplicateNotice::setDisplayMilliseconds(2000);
    table::tables().closeAllTables();
  }

  void openWindow() {
    window_ = std::make_unique<bank::QuestionEntryWindow>(nullptr);
    window_->show();
  }
  template <typename T>
  T* child(const char* name) {
    T* w = window_->findChild<T*>(QString::fromUtf8(name));
    // A missing control is a non-fatal failure that names it, and null is still returned.
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  void click(const char* button) { child<QPushButton>(button)->click(); }
  void pick(const char* comboName, const QString& text) {
    QComboBox* combo = child<QComboBox>(comboName);
    const int index = combo->findText(text);
    // findText gives -1 for absent text. The ASSERT leaves only pick, not the test.
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so it is
    // emitted by hand to make the pick look like a user's.
    emit combo->activated(index);
  }
  // 打开 with the file dialog answering `path`.
  void openDocument(const QString& path) {
    ui::boxscript::answerText(path);
    click("打开按钮");
    // This means the open started exactly one Writer.
    ASSERT_EQ(office::wordStarted(window_->wordApp()), 1);
  }
  QString number(const bank::SubjectFiles& files) {
    // The number is kept as text, so tests compare it with strings.
    return ini::readValue(files.subjectConfig, bank::kNumberSection, bank::kNumberKey);
  }

  ProgramFolderFixture folder_;
  std::unique_ptr<bank::QuestionEntryWindow> window_;
  int notices_ = 0;
};

}  // namespace quorlin::testsupport
