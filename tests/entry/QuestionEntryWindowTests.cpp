// The entry window without Writer: opening, the catalogue cascade, the
// knowledge-point list, the source box, the flows that stop before Word,
// and the duplicate notice.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QApplication>

#include "EntryBank.h"
#include "app/MainWindow.h"
#include "app/Routines.h"
#include "bank/DuplicateNotice.h"
#include "platform/ui/TitleWidth.h"
#include "bank/QuestionEntryWindow.h"
#include "platform/ProgramFolder.h"
#include "platform/files/Files.h"
#include "platform/ini/IniFile.h"
#include "platform/table/TableEngine.h"
#include "platform/ui/Boxes.h"
#include "support/LayoutChecks.h"

namespace quorlin::bank {
namespace {

namespace boxscript = ui::boxscript;
using testsupport::makeEntryBank;

// Tests the entry window with no Writer running. The EntryWindow fixture builds a subject bank in
// a program-folder fixture, starts the scripted message boxes and shows a plain parent widget,
// then builds a fresh QuestionEntryWindow for each test. Controls are found by object name through
// child<T>, and pick() plays a teacher's choice in a combo, which is what drives the catalogue
// cascade. Combo and list contents are compared as plain string lists through itemTexts. Two free
// tests cover the routine that runs the window modally over the main window, and the self-closing
// duplicate notice.
QStringList itemTexts(const QComboBox* combo) {
  QStringList out;
  for (int i = 0; i < combo->count(); ++i) out.append(combo->itemText(i));
  return out;
}

QStringList itemTexts(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out.append(list->item(i)->text());
  return out;
}

class EntryWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The bank must exist before the window is built, because the window reads the catalogue and
    // the configuration when it is constructed. The missing-files test below rebuilds the window
    // to see changed files.
    bank_ = makeEntryBank(folder_);
    // From here on, boxscript::shown() lists every box the window raises, and answer() /
    // answerText() decide the replies a test will get.
    boxscript::start();
    // The parent is shown so tests can check that the window hides it while alive and shows it
    // again on close.
    main_.show();
    window_ = std::make_unique<QuestionEntryWindow>(&main_);
  }
  void TearDown() override {
    // The window goes first, and then the tables it opened are closed, so the next test starts
    // with no table held open.
    window_.reset();
    table::tables().closeAllTables();
  }

  template <typename T>
  T* child(const char* name) {
    T* w = window_->findChild<T*>(QString::fromUtf8(name));
    // EXPECT rather than ASSERT, so a missing control is reported and null is returned; the place
    // loop below skips such a control instead of crashing.
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QComboBox* combo(const char* name) { return child<QComboBox>(name); }
  QListWidget* pointList() { return child<QListWidget>("知识点列表框"); }

  // A pick by the teacher: the item becomes current and the combo says so.
  static void pick(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    // Qt emits activated only for a user's choice, so the test sets the index and emits the signal
    // itself. setCurrentIndex alone is not treated as a pick, as the cascade test shows.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }

  testsupport::ProgramFolderFixture folder_;
  testsupport::EntryBank bank_;
  QWidget main_;
  std::unique_ptr<QuestionEntryWindow> window_;
};

TEST_F(EntryWindow, OpensBesideWriterWithEveryControlInPlace) {
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("Quorlin-->>试题录入窗口"));
  EXPECT_TRUE(window_->windowFlags() & Qt::WindowStaysOnTopHint);
  const QRect screen = window_->screen()->geometry();
  // Top right of the screen, 4 px in from each edge. For example, on a 1920 px wide screen a 392
  // px window sits at x = 1920 - 392 - 4 = 1524, y = 4.
  EXPECT_EQ(window_->pos(), QPoint(screen.width() - window_->width() - 4, 4));
  EXPECT_FALSE(main_.isVisible());

  // Positions and widths must match exactly. Heights are only a minimum, since a control may grow
  // to fit its font.
  const std::vector<std::pair<const char*, QRect>> places = {
      {"分组框1", {2, 1, 160, 130}},        {"分组框2", {167, 1, 223, 130}},
      {"科目组合框", {7, 8, 56, 20}},       {"课程组合框", {69, 8, 88, 20}},
      {"章组合框", {7, 32, 151, 20}},       {"节组合框", {7, 56, 151, 20}},
      {"单知识点组合框", {7, 80, 151, 20}}, {"知识点列表框", {7, 105, 151, 20}},
      {"题型组合框", {6, 10, 139, 16}},     {"适用级别组合框", {6, 32, 139, 16}},
      {"难度组合框", {6, 54, 139, 16}},     {"来源编辑框", {6, 78, 139, 20}},
      {"多知识点组合框", {6, 103, 139, 16}}, {"打开按钮", {150, 10, 69, 23}},
      {"新建按钮", {150, 33, 69, 23}},      {"选中当前题按钮", {150, 56, 69, 23}},
      {"选中下一题按钮", {150, 79, 69, 23}}, {"保存按钮", {150, 105, 69, 24}},
  };
  // The form's places and widths; a control lower than its font needs grows.
  for (const auto& [name, place] : places) {
    QWidget* w = child<QWidget>(name);
    if (!w) continue;
    EXPECT_EQ(w->pos(), place.topLeft()) << name;
    EXPECT_EQ(w->width(), place.width()) << name;
    EXPECT_GE(w->height(), place.height()) << name;
  }
  EXPECT_EQ(child<QPushButton>("选中当前题按钮")->text(), QStringLiteral("选中当前题"));
  EXPECT_EQ(child<QLineEdit>("来源编辑框")->text(), QStringLiteral("来源"));

  EXPECT_EQ(combo("科目组合框")->currentText(), QStringLiteral("数学"));
  // The subject combo holds no items and only shows the bank's subject as its text.
  EXPECT_EQ(combo("科目组合框")->count(), 0);
  EXPECT_EQ(itemTexts(combo("难度组合框")).size(), 5);
  EXPECT_EQ(combo("难度组合框")->currentText(), QStringLiteral("2中等"));
  EXPECT_EQ(combo("适用级别组合框")->currentText(), QStringLiteral("拓展"));
  EXPECT_EQ(itemTexts(combo("题型组合框")),
            QStringList({QStringLiteral("选择题"), QStringLiteral("填空题"), QStringLiteral("解答题")}));
  EXPECT_EQ(combo("题型组合框")->currentIndex(), 0);
  EXPECT_EQ(itemTexts(combo("课程组合框")), QStringList({QStringLiteral("代数"), QStringLiteral("几何")}));
  EXPECT_EQ(combo("课程组合框")->currentIndex(), 0);
  // Each course carries its catalogue value as item data. 几何 has 8, the same value
  // catalogueChildren reports for it.
  EXPECT_EQ(combo("课程组合框")->itemData(1).toInt(), 8);
  // Chapters stay empty until a course is actually picked, even though course 0 is current.
  EXPECT_EQ(combo("章组合框")->count(), 0);
  EXPECT_EQ(itemTexts(combo("多知识点组合框")),
            QStringList({QStringLiteral("解方程"), QStringLiteral("列方程"), QStringLiteral("消元法")}));

  window_->show();
  window_->close();
  // The window's close is what brings the hidden main widget back.
  EXPECT_TRUE(main_.isVisible()) << "closing shows the main window again";
}

TEST_F(EntryWindow, NoControlIsCutOrCoveredAndNoBandIsLeft) {
  window_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  // layoutFaults names each cut or covered control. Joined, an empty string means there is none.
  EXPECT_EQ(testsupport::layoutFaults(*window_).join(", ").toStdString(), "");
  // The groups' own margin below them and on their right, nothing more.
  EXPECT_EQ(testsupport::bandBelow(*window_), 2);
  // Width equals the right edge of the second group plus 1, plus a 2 px margin. With the group at
  // x 167 and width 223, right() is 389, so the width is 392.
  EXPECT_EQ(window_->width(), child<QWidget>("分组框2")->geometry().right() + 1 + 2);
  for (const char* group : {"分组框1", "分组框2"}) {
    QWidget* g = child<QWidget>(group);
    for (QWidget* c : g->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      // Qt's own internal children, named with a qt_ prefix, are not part of the form.
      if (c->objectName().startsWith(QLatin1String("qt_"))) continue;
      EXPECT_TRUE(g->rect().contains(c->geometry())) << c->objectName().toStdString();
    }
  }
}

TEST_F(EntryWindow, OpensWithEmptyCombosWhenConfigurationAndCatalogueAreMissing) {
  window_.reset();
  // Three gaps at once: no catalogue table, no question-type section in the subject config, and
  // only two difficulty labels in the app config.
  ASSERT_TRUE(files::deleteFile(bank_.files.catalogueTable));
  ASSERT_TRUE(ini::deleteSection(bank_.files.subjectConfig, kTypeSection));
  ASSERT_TRUE(ini::writeValue(folder_.file(kAppConfigName), QStringLiteral("难度"), QStringLiteral("难度数"),
                              QStringLiteral("2")));
  window_ = std::make_unique<QuestionEntryWindow>(&main_);
  EXPECT_EQ(combo("课程组合框")->count(), 0);
  EXPECT_EQ(combo("课程组合框")->currentIndex(), -1);
  EXPECT_EQ(combo("多知识点组合框")->count(), 0);
  EXPECT_EQ(combo("题型组合框")->count(), 0);
  EXPECT_EQ(combo("难度组合框")->count(), 2);
  EXPECT_EQ(combo("难度组合框")->currentIndex(), -1) << "fewer than three labels: none preselected";
  // Missing files or sections are met with empty combos and no box.
  EXPECT_TRUE(boxscript::shown().empty());
}

TEST_F(EntryWindow, TheCascadeFillsTheNextComboAndEmptiesEverythingBelow) {
  QComboBox* course = combo("课程组合框");
  QComboBox* chapter = combo("章组合框");
  QComboBox* section = combo("节组合框");
  QComboBox* point = combo("单知识点组合框");

  pick(course, QStringLiteral("代数"));
  EXPECT_EQ(itemTexts(chapter), QStringList({QStringLiteral("方程"), QStringLiteral("函数")}));
  EXPECT_EQ(chapter->currentIndex(), 0);
  EXPECT_EQ(section->count(), 0) << "making item 0 current is not a pick";

  pick(chapter, QStringLiteral("方程"));
  EXPECT_EQ(itemTexts(section), QStringList({QStringLiteral("一元一次方程"), QStringLiteral("二元一次方程")}));
  pick(section, QStringLiteral("一元一次方程"));
  EXPECT_EQ(itemTexts(point), QStringList({QStringLiteral("解方程"), QStringLiteral("列方程")}));
  pick(point, QStringLiteral("列方程"));
  // A pick in the single-point combo replaces the list with that one point.
  EXPECT_EQ(itemTexts(pointList()), QStringList({QStringLiteral("列方程")}));

  // Another section: the points change and the list empties, keeping its size.
  pick(combo("多知识点组合框"), QStringLiteral("消元法"));
  // The list's geometry is recorded after the all-points pick, so the check below shows that a
  // section pick empties the list without shrinking it.
  const QRect grown = pointList()->geometry();
  pick(section, QStringLiteral("二元一次方程"));
  EXPECT_EQ(itemTexts(point), QStringList({QStringLiteral("消元法")}));
  EXPECT_EQ(pointList()->count(), 0);
  EXPECT_EQ(pointList()->geometry(), grown);

  // A course without chapters empties the whole chain.
  pick(course, QStringLiteral("几何"));
  EXPECT_EQ(chapter->count(), 0);
  EXPECT_EQ(chapter->currentIndex(), -1);
  EXPECT_EQ(section->count(), 0);
  EXPECT_EQ(point->count(), 0);

  // The catalogue gone: the combos below empty, the list is not touched.
  pick(course, QStringLiteral("代数"));
  pick(combo("多知识点组合框"), QStringLiteral("解方程"));
  // Tables are closed first, so the catalogue is not deleted while the engine still has it open.
  table::tables().closeAllTables();
  ASSERT_TRUE(files::deleteFile(bank_.files.catalogueTable));
  pick(course, QStringLiteral("代数"));
  EXPECT_EQ(chapter->count(), 0);
  // Only the combos depend on the catalogue; the chosen points survive its loss.
  EXPECT_EQ(itemTexts(pointList()), QStringList({QStringLiteral("解方程")}));
  EXPECT_TRUE(boxscript::shown().empty());
}

TEST_F(EntryWindow, TheKnowledgePointListGrowsUpwardAndResetsOnAPick) {
  QComboBox* all = combo("多知识点组合框");
  // Three extra points are added beyond the catalogue's three, so the list can be filled past five
  // entries.
  for (const char* extra : {"点四", "点五", "点六"}) all->addItem(QString::fromUtf8(extra));
  pick(combo("课程组合框"), QStringLiteral("代数"));
  pick(combo("章组合框"), QStringLiteral("方程"));
  pick(combo("节组合框"), QStringLiteral("一元一次方程"));
  pick(combo("单知识点组合框"), QStringLiteral("解方程"));
  // After a single pick, the list is one row high and narrower than the 151 px place the form
  // gives it.
  EXPECT_EQ(pointList()->geometry(), QRect(7, 105, 105, 20));

  pick(all, QStringLiteral("解方程"));  // already listed: nothing changes
  EXPECT_EQ(pointList()->count(), 1);
  EXPECT_EQ(pointList()->geometry(), QRect(7, 105, 105, 20));

  // 点五 is picked twice; the repeat is ignored, so the list ends with five points.
  for (const char* p : {"列方程", "消元法", "点四", "点五", "点五"}) pick(all, QString::fromUtf8(p));
  EXPECT_EQ(itemTexts(pointList()),
            QStringList({QStringLiteral("解方程"), QStringLiteral("列方程"), QStringLiteral("消元法"),
                         QStringLiteral("点四"), QStringLiteral("点五")}));
  // The bottom edge stays at 125 (105 + 20) and each entry adds 20 px upward. Five entries give a
  // height of 100 and a top of 125 - 100 = 25; six give 120 and 5.
  EXPECT_EQ(pointList()->geometry(), QRect(7, 25, 105, 100));
  pick(all, QStringLiteral("点六"));
  EXPECT_EQ(pointList()->geometry(), QRect(7, 5, 105, 120)) << "five additions after a pick";

  pick(combo("单知识点组合框"), QStringLiteral("列方程"));
  EXPECT_EQ(itemTexts(pointList()), QStringList({QStringLiteral("列方程")}));
  // A single-point pick shrinks the list back to one row at its first place.
  EXPECT_EQ(pointList()->geometry(), QRect(7, 105, 105, 20));
}

// By keyboard: the list shows while the all-points combo has focus, its
// drop-down open included, so the teacher sees the points already chosen.
TEST_F(EntryWindow, TheListShowsWhileTheAllPointsComboOrItsDropDownHasFocus) {
  QComboBox* all = combo("多知识点组合框");
  pick(all, QStringLiteral("消元法"));
  window_->show();
  // The window must be the active one, or the key clicks below would not reach its controls.
  QApplication::setActiveWindow(window_.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  QLineEdit* source = child<QLineEdit>("来源编辑框");
  source->setFocus();
  // In tab order, the source box is followed by the all-points combo.
  QTest::keyClick(source, Qt::Key_Tab);
  ASSERT_TRUE(all->hasFocus());
  EXPECT_TRUE(pointList()->isVisible());

  QTest::keyClick(all, Qt::Key_Down, Qt::AltModifier);  // opens the drop-down
  ASSERT_TRUE(all->view()->isVisible());
  EXPECT_TRUE(pointList()->isVisible()) << "the chosen points stay in sight while picking";
  // Up from 消元法 moves to the item above it, and Return picks that item, adding a second point.
  QTest::keyClick(all->view(), Qt::Key_Up);
  QTest::keyClick(all->view(), Qt::Key_Return);
  EXPECT_FALSE(all->view()->isVisible());
  EXPECT_EQ(pointList()->count(), 2);
  EXPECT_TRUE(pointList()->isVisible());

  QTest::keyClick(all, Qt::Key_Tab);  // on to the next control
  EXPECT_FALSE(all->hasFocus());
  EXPECT_FALSE(pointList()->isVisible());
  EXPECT_EQ(pointList()->count(), 2) << "a hidden list keeps its points";
  // Shift+Tab from wherever focus went returns to the all-points combo, and the list shows again.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_TRUE(pointList()->isVisible());
}

// Esc closes the drop-down it was pressed in, never the window with the
// teacher's Writer document.
TEST_F(EntryWindow, EscapeLeavesTheWindowOpen) {
  window_->show();
  QApplication::setActiveWindow(window_.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  QComboBox* type = combo("题型组合框");
  type->setFocus();
  QTest::keyClick(type, Qt::Key_Down, Qt::AltModifier);
  ASSERT_TRUE(type->view()->isVisible());
  // The Escape goes to the drop-down view, which closes without a pick.
  QTest::keyClick(type->view(), Qt::Key_Escape);
  EXPECT_FALSE(type->view()->isVisible());
  // Escape is then tried on a combo, a button and the window itself; none of them may close the
  // window.
  for (QWidget* target : {static_cast<QWidget*>(type), static_cast<QWidget*>(child<QPushButton>("打开按钮")),
                          static_cast<QWidget*>(window_.get())})
    QTest::keyClick(target, Qt::Key_Escape);
  EXPECT_TRUE(window_->isVisible());
  EXPECT_FALSE(main_.isVisible()) << "the main window stays hidden behind it";
}

TEST_F(EntryWindow, TheSourceBoxEmptiesOnAClickAndGetsItsPlaceholderBack) {
  QLineEdit* source = child<QLineEdit>("来源编辑框");
  window_->show();
  // A left click empties the box whatever it holds.
  QTest::mouseClick(source, Qt::LeftButton);
  EXPECT_EQ(source->text(), QString());
  // A focus-out is sent directly, so the restore is checked without moving focus. An empty box
  // gets 来源 back.
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(source, &out);
  EXPECT_EQ(source->text(), QStringLiteral("来源"));

  // Typed text survives a focus-out, and a right click leaves it as it is.
  source->setText(QStringLiteral("2023年中考"));
  QCoreApplication::sendEvent(source, &out);
  EXPECT_EQ(source->text(), QStringLiteral("2023年中考"));
  QTest::mouseClick(source, Qt::RightButton);
  EXPECT_EQ(source->text(), QStringLiteral("2023年中考"));
  QTest::mouseClick(source, Qt::LeftButton);
  EXPECT_EQ(source->text(), QString()) << "a typed source is wiped too";
}

TEST_F(EntryWindow, WordButtonsAndSaveWithoutWriterSayWordIsNotOpen) {
  // The most recent box recorded by boxscript.
  const auto lastBox = [] { return boxscript::shown().back(); };
  for (const char* button : {"选中当前题按钮", "选中下一题按钮"}) {
    boxscript::clearShown();
    child<QPushButton>(button)->click();
    ASSERT_EQ(boxscript::shown().size(), 1u) << button;
    EXPECT_EQ(lastBox().text, QStringLiteral("还没有打开Word文档!"));
    EXPECT_EQ(lastBox().title, QStringLiteral("错误！"));
    EXPECT_EQ(lastBox().icon, ui::BoxIcon::Exclamation);
  }

  // No knowledge point, answer No: nothing happens.
  boxscript::clearShown();
  // The answer is preset, so the warning returns No without waiting for a teacher.
  boxscript::answer(ui::BoxAnswer::No);
  child<QPushButton>("保存按钮")->click();
  ASSERT_EQ(boxscript::shown().size(), 1u);
  EXPECT_EQ(lastBox().text, QStringLiteral("没有设置知识点！是否继续？"));
  EXPECT_EQ(lastBox().title, QStringLiteral("警告！"));
  EXPECT_EQ(lastBox().buttons, ui::BoxButtons::YesNo);
  EXPECT_EQ(pointList()->count(), 0);

  // Yes, but Word is not running: the error, and the list keeps the point.
  boxscript::clearShown();
  // On Yes, the list gets the 未定义知识点 point before the Word check fails, so two boxes are shown:
  // the warning and then the error.
  boxscript::answer(ui::BoxAnswer::Yes);
  child<QPushButton>("保存按钮")->click();
  ASSERT_EQ(boxscript::shown().size(), 2u);
  EXPECT_EQ(lastBox().text, QStringLiteral("还没有打开Word文档!"));
  EXPECT_EQ(itemTexts(pointList()), QStringList({QStringLiteral("未定义知识点")}));

  // The next save asks no more: the list holds a point.
  boxscript::clearShown();
  child<QPushButton>("保存按钮")->click();
  ASSERT_EQ(boxscript::shown().size(), 1u);
  EXPECT_EQ(lastBox().text, QStringLiteral("还没有打开Word文档!"));

  // Nothing was filed: no question record, and the number counter is still 0.
  EXPECT_TRUE(testsupport::questionRecords(bank_.files).empty());
  EXPECT_EQ(ini::readValue(bank_.files.subjectConfig, kNumberSection, kNumberKey), QStringLiteral("0"));
}

TEST(QuestionEntryRoutine, HidesTheMainWindowWhileTheEntryWindowLives) {
  testsupport::ProgramFolderFixture folder;
  makeEntryBank(folder);
  app::MainWindow main;
  main.show();
  bool mainHidden = false;
  bool sawEntry = false;
  // showQuestionEntry does not return until the entry window closes, so this check is queued to
  // run inside its modal loop. It looks while the window is up, then closes it.
  QTimer::singleShot(0, [&] {
    auto* entry = qobject_cast<QuestionEntryWindow*>(QApplication::activeModalWidget());
    sawEntry = entry != nullptr;
    mainHidden = !main.isVisible();
    if (entry) entry->close();
  });
  app::showQuestionEntry(main);
  EXPECT_TRUE(sawEntry);
  EXPECT_TRUE(mainHidden);
  // Once the routine returns, the main window is visible again.
  EXPECT_TRUE(main.isVisible());
}

TEST(DuplicateNoticeWindow, ShowsCentredOnTopAndClosesItself) {
  // The display time is saved and restored, so the default of 2000 ms checked below holds for the
  // other tests.
  const int saved = DuplicateNotice::displayMilliseconds();
  DuplicateNotice::setDisplayMilliseconds(150);
  int shown = 0;
  // The observer runs while the notice is on screen, so the layout can be checked before the
  // notice closes itself.
  DuplicateNotice::setShownObserver([&](const DuplicateNotice& notice) {
    ++shown;
    EXPECT_TRUE(notice.isVisible());
    EXPECT_EQ(notice.windowTitle(), QStringLiteral("试题重复！"));
    // The form's 119 pixels cut the title ("…"): as wide as the whole title
    // needs, the label and the picture in the middle.
    EXPECT_GE(notice.width(), ui::widthForTitle(notice.windowTitle()));
    // Half of the width added to the form's 119 px, by which the label and picture move right. For
    // a 159 px notice the shift is 20, and the label sits at x 35.
    const int shift = (notice.width() - 119) / 2;
    EXPECT_EQ(testsupport::bandBelow(notice), 6) << "the label's own margin, no empty band";
    EXPECT_EQ(testsupport::layoutFaults(notice).join(", ").toStdString(), "");
    EXPECT_TRUE(notice.windowFlags() & Qt::WindowStaysOnTopHint);
    const QRect screen = notice.screen()->geometry();
    // Centre computed in floating point, then truncated. On 1920×1080 with a 159×44 notice: x =
    // 960 - 79.5 = 880.5, giving 880; y = 540 - 22 = 518.
    EXPECT_EQ(notice.pos(), QPoint(static_cast<int>(screen.width() / 2.0 - notice.width() / 2.0),
                                   static_cast<int>(screen.height() / 2.0 - notice.height() / 2.0)));
    const auto* label = notice.findChild<QLabel*>(QStringLiteral("标签1"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("试题重复！"));
    EXPECT_EQ(label->geometry(), QRect(15 + shift, 6, 56, 32));
    const auto* picture = notice.findChild<QLabel*>(QStringLiteral("图片框1"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->geometry(), QRect(78 + shift, 8, 24, 24));
    EXPECT_FALSE(picture->pixmap().isNull());
  });
  QElapsedTimer clock;
  clock.start();
  // Blocks until the notice closes itself. The elapsed time, at least 140 ms and well under 2 s,
  // shows the 150 ms timer did the closing.
  DuplicateNotice::showModal();
  const qint64 took = clock.elapsed();
  EXPECT_EQ(shown, 1);
  EXPECT_GE(took, 140);
  EXPECT_LT(took, 2000);
  DuplicateNotice::setShownObserver({});
  DuplicateNotice::setDisplayMilliseconds(saved);
}

TEST(DuplicateNoticeWindow, StaysTwoSecondsByDefault) {
  EXPECT_EQ(DuplicateNotice::displayMilliseconds(), 2000);
}

}  // namespace
}  // namespace quorlin::bank
