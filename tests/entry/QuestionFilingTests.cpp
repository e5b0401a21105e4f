// Filing a question into a real subject on disk: records, document, number.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "EntryBank.h"
#include "bank/CatalogueCascade.h"
#include "bank/QuestionFiling.h"
#include "platform/ProgramFolder.h"
#include "platform/files/Files.h"
#include "platform/ini/IniFile.h"
#include "platform/table/TableEngine.h"

namespace quorlin::bank {
namespace {

using testsupport::EntryBank;
using testsupport::makeEntryBank;
using testsupport::questionRecords;
using testsupport::writeScratchFiles;

// Files questions into a real subject bank on disk and checks the records in the question table,
// the copied question document and the number counter in the subject config. The QuestionFiling
// fixture builds the bank, fills every attribute except the knowledge points, and counts duplicate
// notices and record failures through FilingHooks. Each test writes the scratch text and document
// that fileQuestion copies from with writeScratchFiles, then files under one or more points.
// number() reads the counter and document(n) gives the path of question n. TearDown closes all
// tables. A free test reads the catalogue cascade directly.
class QuestionFiling : public ::testing::Test {
 protected:
  void SetUp() override {
    bank_ = makeEntryBank(folder_);
    attributes_.course = QStringLiteral("代数");
    attributes_.chapter = QStringLiteral("方程");
    attributes_.section = QStringLiteral("一元一次方程");
    attributes_.type = QStringLiteral("解答题");
    attributes_.level = QStringLiteral("提高");
    attributes_.difficultyLabel = QStringLiteral("3较难");
    attributes_.userName = QStringLiteral("王老师");
    attributes_.source = QStringLiteral("来源");
    hooks_.duplicateFound = [this] { ++notices_; };
    hooks_.recordFailed = [this] { ++failures_; };
  }
  void TearDown() override { table::tables().closeAllTables(); }

  QString number() const {
    return ini::readValue(bank_.files.subjectConfig, kNumberSection, kNumberKey);
  }
  QString document(int n) const { return documentPath(bank_.files.questionFolder, documentName(n)); }

  testsupport::ProgramFolderFixture folder_;
  EntryBank bank_;
  QuestionAttributes attributes_;
  FilingHooks hooks_;
  int notices_ = 0;
  int failures_ = 0;
};

TEST_F(QuestionFiling, OneDocumentAndOneRecordPerKnowledgePoint) {
  // The first argument is the scratch text the preview comes from; the second is the content of
  // the scratch document.
  writeScratchFiles(folder_, QStringLiteral("1. 解方程 2x + 1 = 5"), "first question");
  const FilingResult r = fileQuestion(bank_.files, attributes_,
                                      {QStringLiteral("解方程"), QStringLiteral("列方程")}, hooks_);
  EXPECT_EQ(r.number, 1);
  EXPECT_EQ(r.added, 2);
  EXPECT_TRUE(r.documentKept);
  EXPECT_EQ(notices_, 0);
  EXPECT_EQ(failures_, 0);
  EXPECT_EQ(number(), QStringLiteral("1"));
  // The question document holds exactly the scratch document's bytes.
  EXPECT_EQ(files::readBytes(document(1), 100), QByteArray("first question"));

  const std::vector<QStringList> rows = questionRecords(bank_.files);
  ASSERT_EQ(rows.size(), 2u);
  // The difficulty label 3较难 is stored as 3. The preview keeps the text with its spaces removed,
  // so "1. 解方程 2x + 1 = 5" becomes "1.解方程2x+1=5".
  const QStringList first = {QStringLiteral("代数"), QStringLiteral("方程"), QStringLiteral("一元一次方程"),
                             QStringLiteral("解方程"), QStringLiteral("1.doc"), QStringLiteral("解答题"),
                             QStringLiteral("提高"), QStringLiteral("3"), QStringLiteral("王老师"),
                             QStringLiteral("来源"), QStringLiteral("0"), QStringLiteral("1.解方程2x+1=5"),
                             QStringLiteral("0")};
  EXPECT_EQ(rows[0], first);
  // Both points share one document and number; the records differ only in the point.
  QStringList second = first;
  second[3] = QStringLiteral("列方程");
  EXPECT_EQ(rows[1], second);
}

// A link standing in the question folder, even one that leads nowhere, takes
// its number: filing never writes through it.
TEST_F(QuestionFiling, ALinkInTheQuestionFolderIsATakenNumber) {
  const QString outside = folder_.root() + QStringLiteral("/outside.doc");
  // The link points at a file that does not exist.
  ASSERT_TRUE(QFile::link(outside, document(1)));
  writeScratchFiles(folder_, QStringLiteral("1. 解方程"), "question");
  const FilingResult r = fileQuestion(bank_.files, attributes_, {QStringLiteral("解方程")}, hooks_);
  EXPECT_EQ(r.number, 2);
  EXPECT_EQ(r.added, 1);
  // Nothing was written through the link: its target still does not exist.
  EXPECT_FALSE(QFile::exists(outside));
  EXPECT_TRUE(QFileInfo(document(1)).isSymLink());
  EXPECT_EQ(files::readBytes(document(2), 100), QByteArray("question"));
  EXPECT_EQ(number(), QStringLiteral("2"));
}

TEST_F(QuestionFiling, DuplicatesAreSkippedPointByPoint) {
  writeScratchFiles(folder_, QStringLiteral("1. 同一道题"));
  ASSERT_EQ(fileQuestion(bank_.files, attributes_, {QStringLiteral("解方程")}, hooks_).added, 1);

  // The same text again (spaces differ only) under one old and one new point.
  writeScratchFiles(folder_, QStringLiteral("1.同一道题 "));
  FilingResult r = fileQuestion(bank_.files, attributes_,
                                {QStringLiteral("解方程"), QStringLiteral("消元法")}, hooks_);
  // One notice for each duplicate point.
  EXPECT_EQ(notices_, 1);
  EXPECT_EQ(r.added, 1);
  EXPECT_EQ(number(), QStringLiteral("2"));
  EXPECT_TRUE(files::isFile(document(2)));
  std::vector<QStringList> rows = questionRecords(bank_.files);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1][3], QStringLiteral("消元法"));
  EXPECT_EQ(rows[1][4], QStringLiteral("2.doc"));

  // Every point a duplicate: nothing filed, the copy gone, the number free.
  notices_ = 0;
  // Both points are duplicates now: two notices, no document kept, and the counter stays at 2.
  r = fileQuestion(bank_.files, attributes_, {QStringLiteral("消元法"), QStringLiteral("解方程")}, hooks_);
  EXPECT_EQ(notices_, 2);
  EXPECT_EQ(r.added, 0);
  EXPECT_FALSE(r.documentKept);
  EXPECT_FALSE(files::exists(document(3)));
  EXPECT_EQ(number(), QStringLiteral("2"));
  EXPECT_EQ(questionRecords(bank_.files).size(), 2u);
}

// A document already in the folder under the next number (its counter was
// never written) keeps its content: the question takes the next free number.
TEST_F(QuestionFiling, ADocumentAlreadyThereIsNeverOverwritten) {
  {
    // 1.doc exists while the counter is still 0.
    QFile earlier(document(1));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier question");
  }
  writeScratchFiles(folder_, QStringLiteral("2. 新的一道题"), "new question");
  const FilingResult r = fileQuestion(bank_.files, attributes_, {QStringLiteral("解方程")}, hooks_);
  EXPECT_EQ(r.number, 2);
  EXPECT_EQ(number(), QStringLiteral("2"));
  EXPECT_EQ(files::readBytes(document(1), 100), QByteArray("earlier question"));
  EXPECT_EQ(files::readBytes(document(2), 100), QByteArray("new question"));
  ASSERT_EQ(questionRecords(bank_.files).size(), 1u);
  EXPECT_EQ(questionRecords(bank_.files)[0][4], QStringLiteral("2.doc"));
}

TEST_F(QuestionFiling, EmptyPreviewsAreDuplicatesOfEachOther) {
  // Only spaces reach the preview, so it is empty; the text after the 120 spaces does not enter
  // it.
  writeScratchFiles(folder_, QString(120, QLatin1Char(' ')) + QStringLiteral("后面的字不进预览"));
  ASSERT_EQ(fileQuestion(bank_.files, attributes_, {QStringLiteral("解方程")}, hooks_).added, 1);
  // Full-width and ASCII spaces also give an empty preview, which counts as a duplicate of the
  // first.
  writeScratchFiles(folder_, QStringLiteral("　 　"));
  EXPECT_EQ(fileQuestion(bank_.files, attributes_, {QStringLiteral("解方程")}, hooks_).added, 0);
  EXPECT_EQ(notices_, 1);
  EXPECT_EQ(questionRecords(bank_.files)[0][11], QString());
}

TEST_F(QuestionFiling, AFailedCopyFilesNothing) {
  writeScratchFiles(folder_, QStringLiteral("1. 一道题"));
  // With the scratch document gone, the copy fails.
  ASSERT_TRUE(files::deleteFile(folder_.file(kScratchDocName)));
  const FilingResult r = fileQuestion(bank_.files, attributes_, {QStringLiteral("解方程")}, hooks_);
  EXPECT_EQ(failures_, 1);
  EXPECT_EQ(r.added, 0);
  EXPECT_EQ(number(), QStringLiteral("0"));
  EXPECT_TRUE(questionRecords(bank_.files).empty());
  EXPECT_FALSE(files::exists(document(1)));
}

TEST_F(QuestionFiling, AQuestionTableThatWillNotOpenFailsEveryPointAndTouchesNoOtherTable) {
  writeScratchFiles(folder_, QStringLiteral("1. 一道题"));
  ASSERT_TRUE(files::deleteFile(bank_.files.questionTable));
  // Another table is current when the open fails; nothing may land there.
  table::TableEngine& engine = table::tables();
  // The catalogue is made the current table, so a stray write would land there.
  ASSERT_TRUE(engine.openTable(bank_.files.catalogueTable));
  const int catalogueRecords = engine.recordCount();

  const FilingResult r = fileQuestion(bank_.files, attributes_,
                                      {QStringLiteral("解方程"), QStringLiteral("列方程")}, hooks_);
  // One failure is reported for each point, and nothing is filed.
  EXPECT_EQ(failures_, 2);
  EXPECT_EQ(r.added, 0);
  EXPECT_EQ(number(), QStringLiteral("0"));
  EXPECT_FALSE(files::exists(document(1)));
  ASSERT_TRUE(engine.selectTable(bank_.files.catalogueTable));
  EXPECT_EQ(engine.recordCount(), catalogueRecords);
}

TEST_F(QuestionFiling, ValuesLongerThanTheirFieldAreCutAtACharacterBoundary) {
  writeScratchFiles(folder_, QStringLiteral("1. 一道题"));
  // Field widths are in bytes, with two bytes per Chinese character as the comments count. A cut
  // never splits a character.
  attributes_.userName = QStringLiteral("欧阳诸葛司马");         // 12 bytes into 10
  attributes_.source = QStringLiteral("a") + QStringLiteral("题").repeated(25);  // 51 bytes into 40
  attributes_.level = QStringLiteral("高中三年");                   // 8 bytes into 6
  ASSERT_EQ(fileQuestion(bank_.files, attributes_, {QStringLiteral("解方程")}, hooks_).added, 1);
  const QStringList row = questionRecords(bank_.files)[0];
  EXPECT_EQ(row[8], QStringLiteral("欧阳诸葛司"));
  // The 40-byte source: a takes 1 byte and 19 characters take 38, 39 in all; a 20th character
  // would need 41, so it is dropped whole.
  EXPECT_EQ(row[9], QStringLiteral("a") + QStringLiteral("题").repeated(19));
  EXPECT_EQ(row[6], QStringLiteral("高中三"));
}

TEST(CatalogueCascade, ChildrenInRecordOrderAndEveryKnowledgePoint) {
  testsupport::ProgramFolderFixture folder;
  const EntryBank b = makeEntryBank(folder);
  // Items are formatted as text:value, so both the order and each value are compared.
  const auto texts = [](const std::optional<std::vector<CascadeItem>>& items) {
    QStringList out;
    for (const CascadeItem& i : *items) out.append(i.text + QLatin1Char(':') + QString::number(i.value));
    return out;
  };
  auto courses = catalogueChildren(b.files.catalogueTable, kSubjectItemIndex);
  ASSERT_TRUE(courses);
  EXPECT_EQ(texts(courses), QStringList({QStringLiteral("代数:2"), QStringLiteral("几何:8")}));
  EXPECT_EQ(texts(catalogueChildren(b.files.catalogueTable, 3)),
            QStringList({QStringLiteral("一元一次方程:4"), QStringLiteral("二元一次方程:9")}));
  // 几何 (value 8) has no chapters, which gives an empty list. A missing table gives no result at
  // all.
  EXPECT_TRUE(catalogueChildren(b.files.catalogueTable, 8)->empty());
  EXPECT_EQ(*catalogueKnowledgePoints(b.files.catalogueTable),
            QStringList({QStringLiteral("解方程"), QStringLiteral("列方程"), QStringLiteral("消元法")}));

  ASSERT_TRUE(files::deleteFile(b.files.catalogueTable));
  // With the catalogue file gone, both calls give no result rather than an empty one.
  EXPECT_FALSE(catalogueChildren(b.files.catalogueTable, kSubjectItemIndex));
  EXPECT_FALSE(catalogueKnowledgePoints(b.files.catalogueTable));
}

}  // namespace
}  // namespace quorlin::bank
