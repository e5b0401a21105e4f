// The entry window with a real (headless) Writer: a worksheet opened, its
// questions selected and filed one after another.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "EntryBank.h"
#include "EntryWindowTest.h"
#include "SourceDocument.h"
#include "platform/RunState.h"
#include "bank/BankSettingsWindow.h"
#include "bank/DuplicateNotice.h"
#include "bank/NewBankDialog.h"
#include "bank/QuestionEntryWindow.h"
#include "bank/QuestionRules.h"
#include "platform/ProgramFolder.h"
#include "platform/files/Files.h"
#include "platform/ini/IniFile.h"
#include "platform/office/WordApp.h"
#include "platform/office/WordDocs.h"
#include "platform/table/TableEngine.h"
#include "platform/ui/Boxes.h"

namespace quorlin::bank {
namespace {

namespace boxscript = ui::boxscript;
using testsupport::questionRecords;

// The worksheet as a teacher has it: a Word 97 document, made from the flat
// source through Writer itself (the editing save takes it whole).
QString makeWorksheetDoc(const testsupport::ProgramFolderFixture& folder) {
  const QString source = folder.makeFolder(QStringLiteral("来源")) + QStringLiteral("/练习.fodt");
  QString doc = folder.makeFolder(QStringLiteral("来源")) + QStringLiteral("/练习.doc");
  if (!testsupport::writeSourceDocument(source)) return {};
  office::WordApp app;
  office::WordDocs docs;
  if (!office::wordStart(app) || !office::wordBindDocuments(docs, app, false) ||
      !office::wordOpenDocument(docs, source) ||
      (office::wordDocumentsBeforeSave(docs), !office::wordRunMacro(docs, QStringLiteral("保存"))) ||
      !files::copyFile(programFile(kScratchDocName), doc))
    doc.clear();
  office::wordCloseDocuments(docs);
  office::wordReleaseDocuments(docs);
  office::wordQuitApplication(app);
  office::wordReleaseApp(app);
  return QFileInfo::exists(doc) ? doc : QString();
}

// A question document's bytes, for what Word 97 keeps of tables, pictures
// and formulas.
bool hasTableCell(const QByteArray& doc, const QString& lastCellText) {
  const QString withMark = lastCellText + QChar(0x07);
  return doc.contains(QByteArray(reinterpret_cast<const char*>(withMark.utf16()),
                                 static_cast<int>(withMark.size() * 2)));
}
bool hasPicture(const QByteArray& doc) { return doc.contains(QByteArray("\x89PNG", 4)); }
bool hasEmbeddedObject(const QByteArray& doc) {
  const QString name = QStringLiteral("ObjectPool");
  return doc.contains(QByteArray(reinterpret_cast<const char*>(name.utf16()), static_cast<int>(name.size() * 2)));
}

class EntryWithWriter : public testsupport::EntryWindowTest {
 protected:
  // One worksheet for the suite: making it costs a Writer start.
  static void SetUpTestSuite() {
    sheetDir_ = std::make_unique<QTemporaryDir>();
    testsupport::ProgramFolderFixture folder;
    const QString made = makeWorksheetDoc(folder);
    const QString kept = sheetDir_->filePath(QStringLiteral("练习.doc"));
    if (!made.isEmpty() && files::copyFile(made, kept)) sheet_ = kept;
  }
  static void TearDownTestSuite() {
    sheet_.clear();
    sheetDir_.reset();
  }
  static QString worksheet() { return sheet_; }

  QStringList listed() {
    QStringList out;
    auto* list = child<QListWidget>("知识点列表框");
    for (int i = 0; i < list->count(); ++i) out.append(list->item(i)->text());
    return out;
  }
  // The preview of the question Writer has selected now: "保存" writes it.
  QString selectedPreview() {
    if (!office::wordRunMacro(window_->wordDocs(), QStringLiteral("保存"))) return QStringLiteral("(none)");
    return questionPreviewText();
  }
  static QString questionPreviewText();

  static inline std::unique_ptr<QTemporaryDir> sheetDir_;
  static inline QString sheet_;
};

QString EntryWithWriter::questionPreviewText() {
  return previewOfGbkText(files::readBytes(programFile(kScratchTextName), kPreviewBytes + 1));
}

QString previewOf(const QString& opening) { return removeSpaces(opening); }

TEST_F(EntryWithWriter, SelectSaveAndSkipDuplicates) {
  const testsupport::EntryBank b = testsupport::makeEntryBank(folder_);
  const QString worksheet = EntryWithWriter::worksheet();
  ASSERT_FALSE(worksheet.isEmpty());
  const QStringList openings = testsupport::sourceQuestionOpenings();
  openWindow();
  openDocument(worksheet);

  // The cursor stands on the first heading: the next question is question 1,
  // and the current question stays what is selected.
  click("选中下一题按钮");
  click("选中当前题按钮");
  EXPECT_TRUE(selectedPreview().startsWith(previewOf(openings[0])));

  // Question 1 under two knowledge points: two records, one document.
  pick("课程组合框", QStringLiteral("代数"));
  pick("章组合框", QStringLiteral("方程"));
  pick("节组合框", QStringLiteral("一元一次方程"));
  pick("单知识点组合框", QStringLiteral("解方程"));
  pick("多知识点组合框", QStringLiteral("列方程"));
  click("保存按钮");
  std::vector<QStringList> rows = questionRecords(b.files);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][3], QStringLiteral("解方程"));
  EXPECT_EQ(rows[1][3], QStringLiteral("列方程"));
  EXPECT_EQ(rows[0][4], QStringLiteral("1.doc"));
  EXPECT_EQ(rows[1][4], QStringLiteral("1.doc"));
  EXPECT_TRUE(rows[0][11].startsWith(previewOf(openings[0]))) << rows[0][11].toStdString();
  EXPECT_TRUE(rows[0][11].contains(QStringLiteral("A.x+y=1")));
  EXPECT_FALSE(rows[0][11].contains(QStringLiteral("解方程：2x"))) << "question 2 is not part of it";
  EXPECT_EQ(number(b.files), QStringLiteral("1"));
  EXPECT_TRUE(files::isFile(documentPath(b.files.questionFolder, QStringLiteral("1.doc"))));
  EXPECT_EQ(notices_, 0);
  EXPECT_EQ(listed(), QStringList({QStringLiteral("解方程"), QStringLiteral("列方程")}))
      << "the points stay for the next question";

  // The save selected question 2; save it under the same points.
  click("保存按钮");
  rows = questionRecords(b.files);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_TRUE(rows[2][11].startsWith(previewOf(openings[1])));
  EXPECT_EQ(rows[3][4], QStringLiteral("2.doc"));
  EXPECT_EQ(number(b.files), QStringLiteral("2"));

  // 打开 again starts a fresh Writer; question 1 once more, under one point
  // that holds it and one that does not: one notice, one record.
  openDocument(worksheet);
  click("选中下一题按钮");
  pick("单知识点组合框", QStringLiteral("解方程"));
  pick("多知识点组合框", QStringLiteral("消元法"));
  click("保存按钮");
  EXPECT_EQ(notices_, 1);
  rows = questionRecords(b.files);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[4][3], QStringLiteral("消元法"));
  EXPECT_EQ(rows[4][4], QStringLiteral("3.doc"));
  EXPECT_EQ(number(b.files), QStringLiteral("3"));

  // Question 2 (selected by that save) under points that all hold it already:
  // a notice for each, no record, no document, the number unchanged.
  pick("单知识点组合框", QStringLiteral("列方程"));
  pick("多知识点组合框", QStringLiteral("解方程"));
  notices_ = 0;
  click("保存按钮");
  EXPECT_EQ(notices_, 2);
  EXPECT_EQ(questionRecords(b.files).size(), 5u);
  EXPECT_EQ(number(b.files), QStringLiteral("3"));
  EXPECT_FALSE(files::exists(documentPath(b.files.questionFolder, QStringLiteral("4.doc"))));
  EXPECT_TRUE(selectedPreview().startsWith(previewOf(openings[2])))
      << "the next question is selected even when nothing was filed";

  // No knowledge point, and Yes: filed under 未定义知识点, then the list empties.
  pick("课程组合框", QStringLiteral("代数"));
  ASSERT_TRUE(listed().isEmpty());
  boxscript::clearShown();
  boxscript::answer(ui::BoxAnswer::Yes);
  click("保存按钮");
  ASSERT_EQ(boxscript::shown().size(), 1u);
  EXPECT_EQ(boxscript::shown()[0].text, QStringLiteral("没有设置知识点！是否继续？"));
  rows = questionRecords(b.files);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[5][3], QStringLiteral("未定义知识点"));
  EXPECT_EQ(rows[5][2], QString()) << "the cascade below the course was emptied";
  EXPECT_TRUE(listed().isEmpty());
  EXPECT_EQ(number(b.files), QStringLiteral("4"));

  // The question folder gone: the copy fails, nothing is filed and the
  // teacher is told.
  const QString folderAside = b.files.questionFolder + QStringLiteral("-aside");
  ASSERT_TRUE(QDir().rename(b.files.questionFolder, folderAside));
  pick("多知识点组合框", QStringLiteral("列方程"));
  boxscript::clearShown();
  click("保存按钮");
  ASSERT_EQ(boxscript::shown().size(), 1u);
  EXPECT_EQ(boxscript::shown()[0].text, QStringLiteral("操作数据库失败，请重试！"));
  EXPECT_EQ(boxscript::shown()[0].title, QStringLiteral("出错了！"));
  EXPECT_EQ(questionRecords(b.files).size(), 6u);
  EXPECT_EQ(number(b.files), QStringLiteral("4"));
  ASSERT_TRUE(QDir().rename(folderAside, b.files.questionFolder));

  // The question table will not open: one box per point, the copy deleted.
  const QString tableAside = b.files.questionTable + QStringLiteral("-aside");
  ASSERT_TRUE(QDir().rename(b.files.questionTable, tableAside));
  pick("多知识点组合框", QStringLiteral("消元法"));
  boxscript::clearShown();
  click("保存按钮");
  ASSERT_EQ(boxscript::shown().size(), 2u);
  EXPECT_EQ(boxscript::shown()[1].text, QStringLiteral("操作数据库失败，请重试！"));
  EXPECT_FALSE(files::exists(documentPath(b.files.questionFolder, QStringLiteral("5.doc"))));
  ASSERT_TRUE(QDir().rename(tableAside, b.files.questionTable));
  EXPECT_EQ(number(b.files), QStringLiteral("4"));

  // Closing the window quits its Writer.
  office::WordApp& app = window_->wordApp();
  window_->close();
  EXPECT_EQ(office::wordStarted(app), 0);
}

TEST_F(EntryWithWriter, OpenAndNewStartAFreshWriterWithTheTemplateAttached) {
  testsupport::makeEntryBank(folder_);
  const QString worksheet = EntryWithWriter::worksheet();
  ASSERT_FALSE(worksheet.isEmpty());
  openWindow();
  const QString templ = programFile(kTemplateName);

  // Cancelled file dialog: Writer runs, with no document.
  boxscript::answerText(QString());
  click("打开按钮");
  EXPECT_EQ(office::wordStarted(window_->wordApp()), 1);
  EXPECT_EQ(office::wordActiveDocument(window_->wordDocs()), nullptr);

  openDocument(worksheet);
  std::unique_ptr<office::WordDocument> active = office::wordActiveDocument(window_->wordDocs());
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(QFileInfo(active->path()), QFileInfo(worksheet));
  EXPECT_EQ(QFileInfo(active->property("AttachedTemplate").toString()), QFileInfo(templ));
  active.reset();

  // 新建 while the worksheet is open: that Writer is shut, a blank one starts.
  click("新建按钮");
  EXPECT_EQ(office::wordStarted(window_->wordApp()), 1);
  active = office::wordActiveDocument(window_->wordDocs());
  ASSERT_NE(active, nullptr);
  EXPECT_TRUE(active->path().isEmpty());
  EXPECT_EQ(QFileInfo(active->property("AttachedTemplate").toString()), QFileInfo(templ));
}

// As a teacher would: a new bank, its catalogue and types set up in the
// settings window, then three questions filed from one worksheet.
TEST_F(EntryWithWriter, NewBankToThreeFiledQuestions) {
  runState().currentUserName = QStringLiteral("李老师");
  const QString parent = folder_.makeFolder(QStringLiteral("我的题库"));
  {
    NewBankDialog dialog;
    dialog.subjectNameEdit->setText(QStringLiteral("物理"));
    dialog.bankNameEdit->setText(QStringLiteral("初二"));
    dialog.bankPathEdit->setText(parent);
    for (int i = 0; i < 3; ++i) boxscript::answer(ui::BoxAnswer::Ok);
    dialog.okButton->click();
  }
  const SubjectFiles files = currentSubjectFiles();
  ASSERT_TRUE(files::isFile(files.questionTable));
  ASSERT_EQ(number(files), QStringLiteral("0"));

  {
    BankSettingsWindow settings;
    QTreeWidget* tree = settings.catalogueTree;
    const auto addUnder = [&](const QString& parentText, const QString& text) {
      const QList<QTreeWidgetItem*> found = tree->findItems(parentText, Qt::MatchExactly | Qt::MatchRecursive);
      ASSERT_EQ(found.size(), 1) << parentText.toStdString();
      tree->setCurrentItem(found[0]);
      boxscript::answerText(text);
      settings.addCatalogueItem();
    };
    addUnder(QStringLiteral("物理"), QStringLiteral("力学"));
    addUnder(QStringLiteral("力学"), QStringLiteral("运动"));
    addUnder(QStringLiteral("运动"), QStringLiteral("速度"));
    addUnder(QStringLiteral("速度"), QStringLiteral("平均速度"));
    addUnder(QStringLiteral("速度"), QStringLiteral("速度单位"));
    for (const char* type : {"选择题", "填空题", "计算题"}) {
      boxscript::answerText(QString::fromUtf8(type));
      settings.addQuestionType();
    }
    settings.closeBankSettings();
  }

  const QString worksheet = EntryWithWriter::worksheet();
  ASSERT_FALSE(worksheet.isEmpty());
  openWindow();
  EXPECT_EQ(child<QComboBox>("科目组合框")->currentText(), QStringLiteral("物理"));
  openDocument(worksheet);
  const QStringList openings = testsupport::sourceQuestionOpenings();

  // Question 3 (with a table), under both points of the section.
  for (int i = 0; i < 3; ++i) click("选中下一题按钮");
  pick("课程组合框", QStringLiteral("力学"));
  pick("章组合框", QStringLiteral("运动"));
  pick("节组合框", QStringLiteral("速度"));
  pick("单知识点组合框", QStringLiteral("平均速度"));
  pick("多知识点组合框", QStringLiteral("速度单位"));
  pick("题型组合框", QStringLiteral("填空题"));
  pick("难度组合框", QStringLiteral("1较易"));
  pick("适用级别组合框", QStringLiteral("基础"));
  child<QLineEdit>("来源编辑框")->setText(QStringLiteral("2023学年期末"));
  click("保存按钮");

  // Question 4 (a picture), selected by that save, under one point.
  pick("单知识点组合框", QStringLiteral("速度单位"));
  click("保存按钮");

  // Question 5 (a formula), a calculation.
  pick("题型组合框", QStringLiteral("计算题"));
  pick("难度组合框", QStringLiteral("3较难"));
  click("保存按钮");
  window_->close();
  window_.reset();

  const std::vector<QStringList> rows = questionRecords(files);
  ASSERT_EQ(rows.size(), 4u);
  const QStringList expectedFixed = {QStringLiteral("力学"), QStringLiteral("运动"), QStringLiteral("速度")};
  const struct {
    const char* point;
    const char* document;
    const char* type;
    const char* difficulty;
    int opening;
  } expected[] = {{"平均速度", "1.doc", "填空题", "1", 2},
                  {"速度单位", "1.doc", "填空题", "1", 2},
                  {"速度单位", "2.doc", "填空题", "1", 3},
                  {"速度单位", "3.doc", "计算题", "3", 4}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const QStringList& r = rows[i];
    EXPECT_EQ(r.mid(0, 3), expectedFixed) << i;
    EXPECT_EQ(r[3], QString::fromUtf8(expected[i].point)) << i;
    EXPECT_EQ(r[4], QString::fromUtf8(expected[i].document)) << i;
    EXPECT_EQ(r[5], QString::fromUtf8(expected[i].type)) << i;
    EXPECT_EQ(r[6], QStringLiteral("基础")) << i;
    EXPECT_EQ(r[7], QString::fromUtf8(expected[i].difficulty)) << i;
    EXPECT_EQ(r[8], QStringLiteral("李老师")) << i;
    EXPECT_EQ(r[9], QStringLiteral("2023学年期末")) << i;
    EXPECT_EQ(r[10], QStringLiteral("0")) << i;
    EXPECT_TRUE(r[11].startsWith(previewOf(openings[expected[i].opening]))) << r[11].toStdString();
    EXPECT_EQ(r[12], QStringLiteral("0")) << i;
  }
  EXPECT_EQ(number(files), QStringLiteral("3"));
  const auto document = [&](const char* name) {
    return files::readBytes(documentPath(files.questionFolder, QString::fromUtf8(name)), 1 << 24);
  };
  EXPECT_TRUE(hasTableCell(document("1.doc"), QStringLiteral("5")));
  EXPECT_FALSE(hasPicture(document("1.doc")));
  EXPECT_TRUE(hasPicture(document("2.doc")));
  EXPECT_FALSE(hasTableCell(document("2.doc"), QStringLiteral("5")));
  EXPECT_TRUE(hasEmbeddedObject(document("3.doc")));
  EXPECT_FALSE(files::exists(documentPath(files.questionFolder, QStringLiteral("4.doc"))));
  EXPECT_EQ(notices_, 0);
}

}  // namespace
}  // namespace quorlin::bank
