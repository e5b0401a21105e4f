// What the wizard's workbench takes from the draw, and the paper header.
#include <gtest/gtest.h>

#include <QFile>

#include "WizardTestSupport.h"
#include "platform/RunState.h"
#include "platform/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/table/TableEngine.h"
#include "platform/text/Gbk.h"
#include "wizard/Draw.h"
#include "wizard/PaperHeader.h"
#include "wizard/WizardComposition.h"

namespace quorlin::wizard {
namespace {

using wizardtest::question;
using wizardtest::u;

// temporaryPaperName counts the texts that begin with 临时试卷夹 and appends that count plus one. In
// the last case, 临时试卷夹 and 临时试卷夹abc both count, giving 3. 我的临时试卷夹1 does not count, because the
// prefix must come first.
TEST(TemporaryPaper, NumberCountsThePapersNamedLikeIt) {
  struct Case {
    QStringList texts;
    const char* name;
  };
  const std::vector<Case> cases = {
      {{}, "临时试卷夹1"},
      {{u("期中"), u("1.doc")}, "临时试卷夹1"},
      {{u("临时试卷夹1"), u("3.doc"), u("临时试卷夹2")}, "临时试卷夹3"},
      // A count, not a maximum: with 2 deleted, 3 is made again.
      {{u("临时试卷夹1"), u("临时试卷夹3")}, "临时试卷夹3"},
      {{u("临时试卷夹"), u("我的临时试卷夹1"), u("临时试卷夹abc")}, "临时试卷夹3"},
  };
  // The joined texts name the failing case in the message.
  for (const Case& c : cases) EXPECT_EQ(temporaryPaperName(c.texts), u(c.name)) << c.texts.join(u(",")).toStdString();
}

class CompositionTest : public ::testing::Test {
 protected:
  // Each test starts from a released run state and a fresh 数学 subject under the fixture's program
  // folder. The question table path is derived from that subject's path.
  void SetUp() override {
    releaseRunState();
    s = banktest::makeSubject(home.makeFolder(u("banks")), u("题库"), u("数学"));
    ASSERT_FALSE(s.isEmpty());
    questionTable = bank::filesFromSubjectPath(s).questionTable;
  }
  // Replaces every record of the draw table with (picked, document) pairs. It closes the table
  // afterwards, so the function under test opens it itself.
  void fillDrawTable(const std::vector<std::pair<bool, const char*>>& records) {
    auto& t = table::tables();
    ASSERT_TRUE(t.openTable(drawTablePath()));
    t.removeAllRecords();
    for (const auto& [picked, doc] : records) t.appendRecord({table::Value(picked), table::Value(u(doc))});
    t.closeTable();
  }
  testsupport::ProgramFolderFixture home;
  QString s, questionTable;
};

// Only records flagged true are returned, in table order and with duplicates kept. No flagged
// record gives an empty list, and a table that cannot be opened gives nullopt.
TEST_F(CompositionTest, PickedQuestionsInDrawTableOrder) {
  fillDrawTable({{false, "1.doc"}, {true, "5.doc"}, {true, "2.doc"}, {false, "3.doc"}, {true, "5.doc"}});
  EXPECT_EQ(pickedQuestions(drawTablePath()), (QStringList{u("5.doc"), u("2.doc"), u("5.doc")}));
  fillDrawTable({{false, "1.doc"}});
  EXPECT_EQ(pickedQuestions(drawTablePath()), QStringList{});
  EXPECT_EQ(pickedQuestions(s + u("/missing.edb")), std::nullopt);
}

TEST_F(CompositionTest, DrawCountsRiseOncePerMentionInEveryRecord) {
  const QString c = u("选择题");
  banktest::addQuestion(s, question(u("1.doc"), u("第一章"), u("第一节"), u("集合"), c, 1, 0), false);
  banktest::addQuestion(s, question(u("2.doc"), u("第一章"), u("第一节"), u("集合"), c, 1, 4), false);
  banktest::addQuestion(s, question(u("2.doc"), u("第一章"), u("第一节"), u("子集"), c, 1, 4), false);
  banktest::addQuestion(s, question(u("3.doc"), u("第一章"), u("第一节"), u("集合"), c, 1, 7), false);

  // Each record whose document is listed rises by the number of mentions. The 1.doc record goes
  // 0→1, and both 2.doc records go 4→6 because 2.doc is listed twice. 3.doc stays 7, and 9.doc
  // matches no record.
  EXPECT_TRUE(raiseDrawCounts(questionTable, {u("2.doc"), u("1.doc"), u("2.doc"), u("9.doc")}));
  EXPECT_EQ(banktest::column(questionTable, 11), (QStringList{u("1"), u("6"), u("6"), u("7")}));
  EXPECT_TRUE(raiseDrawCounts(questionTable, {}));
  // A failed open returns false and changes no count.
  EXPECT_FALSE(raiseDrawCounts(s + u("/missing.edb"), {u("1.doc")}));
  EXPECT_EQ(banktest::column(questionTable, 11), (QStringList{u("1"), u("6"), u("6"), u("7")}));
}

TEST_F(CompositionTest, HeaderIsStoredInAppConfigInGbk) {
  const QString config = programFile(kAppConfigName);
  // With no header section stored, the school reads empty and showSource reads false.
  EXPECT_EQ(readPaperHeader().school, QString());
  EXPECT_FALSE(readPaperHeader().showSource);

  PaperHeader h{u("青禾县高中"), u("2011-2012学年上学期"), u("高三"), u("月考"), u("柯岚"), false};
  ASSERT_TRUE(savePaperHeader(h));
  QFile f(config);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The raw bytes are decoded as GBK, so the expected text only matches if the file was written in
  // GBK.
  const QString onDisk = text::fromGbk(f.readAll());
  // simplified() folds the section's line breaks into spaces. A false showSource is written as 假.
  const QString section = onDisk.mid(onDisk.indexOf(u("[卷头信息]")));
  EXPECT_EQ(section.simplified(),
            u("[卷头信息] 学校=青禾县高中 学期=2011-2012学年上学期 年级=高三 考试类型=月考 命题人=柯岚 显示来源=假"));
  // The other sections stay.
  EXPECT_EQ(ini::readValue(config, u("难度"), u("难度数")), u("5"));

  const PaperHeader back = readPaperHeader();
  EXPECT_EQ(back.school + back.term + back.grade + back.examType, u("青禾县高中2011-2012学年上学期高三月考"));
  EXPECT_EQ(back.setter, u("柯岚"));
  EXPECT_FALSE(back.showSource);

  h.showSource = true;
  ASSERT_TRUE(savePaperHeader(h));
  EXPECT_TRUE(readPaperHeader().showSource);
  // Each of these values reads back as false, including 1, true and empty.
  for (const char* value : {"1", "true", "", "假"}) {
    ini::writeValue(config, u("卷头信息"), u("显示来源"), u(value));
    EXPECT_FALSE(readPaperHeader().showSource) << value;
  }
}

}  // namespace
}  // namespace quorlin::wizard
