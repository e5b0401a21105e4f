/*
 * Tests a scripted mode for the program's boxes. After boxscript::start, a queued answer is handed
 * to the next messageBox or inputBox, and every box shown is recorded in boxscript::shown() in
 * call order. With nothing queued, message boxes give No or Cancel and the folder and file pickers
 * return an empty string.
 */
#include <gtest/gtest.h>

#include "platform/ui/Boxes.h"

using namespace quorlin::ui;

TEST(Boxes, ScriptedAnswersAndRecords) {
  boxscript::start();
  boxscript::answer(BoxAnswer::Yes);
  boxscript::answerText(QStringLiteral("选择题"));
  EXPECT_EQ(messageBox(QStringLiteral("真的要删除该题型吗？"), QString(), BoxIcon::None, BoxButtons::YesNo),
            BoxAnswer::Yes);
  EXPECT_EQ(inputBox(QStringLiteral("请输入要添加的题型"), QStringLiteral("添加题型")), QStringLiteral("选择题"));
  // Nothing queued: the answer that changes nothing.
  EXPECT_EQ(messageBox(QStringLiteral("q"), QString(), BoxIcon::Question, BoxButtons::YesNo), BoxAnswer::No);
  EXPECT_EQ(messageBox(QStringLiteral("q"), QString(), BoxIcon::Question, BoxButtons::OkCancel), BoxAnswer::Cancel);
  EXPECT_EQ(browseFolder(QStringLiteral("请选择题库所在目录...")), QString());
  EXPECT_EQ(openFileDialog(QStringLiteral("题库文件 (*.edb)")), QString());

  const auto& shown = boxscript::shown();
  // Six calls give six records in call order: the folder picker at index 4, the file dialog at 5.
  // An empty title is recorded as kDefaultBoxCaption.
  ASSERT_EQ(shown.size(), 6u);
  EXPECT_EQ(shown[0].text, QStringLiteral("真的要删除该题型吗？"));
  EXPECT_EQ(shown[0].title, kDefaultBoxCaption);
  EXPECT_EQ(shown[1].kind, ShownBox::Kind::Input);
  EXPECT_EQ(shown[1].title, QStringLiteral("添加题型"));
  EXPECT_EQ(shown[2].icon, BoxIcon::Question);
  EXPECT_EQ(shown[4].kind, ShownBox::Kind::Folder);
  EXPECT_EQ(shown[4].text, QStringLiteral("请选择题库所在目录..."));
  EXPECT_EQ(shown[5].filter, QStringLiteral("题库文件 (*.edb)"));
}
