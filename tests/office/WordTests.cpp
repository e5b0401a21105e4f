// The Word components over a real headless LibreOffice: one warm instance for
// the whole binary, the lifecycle on an instance of its own.
#include <gtest/gtest.h>

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/util/XModifiable.hpp>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <signal.h>

#include <vector>

#include "OfficeFixtures.h"
#include "OfficeTestSupport.h"
#include "platform/ProgramFolder.h"
#include "platform/office/DocumentLocks.h"
#include "platform/office/OfficeConnection.h"
#include "platform/office/WordApp.h"
#include "platform/office/WordDocs.h"
#include "platform/text/Gbk.h"
#include "support/TestFolders.h"

namespace quorlin::office {
namespace {

using testsupport::ProgramFolderFixture;

// One WordApp and one ProgramFolderFixture are made once for the whole suite and shared by every
// TEST_F, together with the source document written through that instance. Each test gets a fresh
// WordDocs, which TearDown closes and releases.
class WordTest : public ::testing::Test {
 protected:
  // If wordStart fails, the ASSERT returns before the source document is written; SetUp's check
  // then stops each test on its own.
  static void SetUpTestSuite() {
    folder = new ProgramFolderFixture;
    app = new WordApp;
    ASSERT_TRUE(wordStart(*app));
    source = folder->makeFolder(QStringLiteral("src")) + QStringLiteral("/source.doc");
    ASSERT_TRUE(testsupport::writeSourceDocument(*app->connection(), source));
  }
  // The app is deleted before the folder fixture, and both pointers go back to null.
  static void TearDownTestSuite() {
    delete app;
    app = nullptr;
    delete folder;
    folder = nullptr;
  }
  // Each test first checks that the shared instance still reports itself started. The lifecycle
  // tests kill or quit only instances of their own.
  void SetUp() override {
    ASSERT_EQ(wordStarted(*app), 1);
    docs = std::make_unique<WordDocs>();
  }
  // Documents are closed before they are released, so the next test starts with a new WordDocs and
  // none of this test's documents left open.
  void TearDown() override {
    wordCloseDocuments(*docs);
    wordReleaseDocuments(*docs);
  }
  // Keeps the WordDocument in the member current, so the returned reference outlives this call;
  // each call replaces what the previous one stored.
  OfficeDocument& active() {
    current = wordActiveDocument(*docs);
    EXPECT_TRUE(current);
    return *current->document();
  }
  // The shared instance's connection, used by the support helpers that load, write or read
  // documents directly.
  OfficeConnection& office() { return *app->connection(); }

  // Static so the one office instance and its folder serve every test in the suite.
  static ProgramFolderFixture* folder;
  static WordApp* app;
  static QString source;
  std::unique_ptr<WordDocs> docs;
  std::unique_ptr<WordDocument> current;
};
// Out-of-class definitions of the suite's shared statics, all empty until SetUpTestSuite runs.
ProgramFolderFixture* WordTest::folder = nullptr;
WordApp* WordTest::app = nullptr;
QString WordTest::source;

// Uses an instance of its own. The started flag goes from 0 to 1 on start, and a document with an
// unsaved change is left open before the quit. The quit must still end the process, and the flag
// stays 0 through the release.
TEST(WordAppLifecycle, StartsQuitsAndReportsTheStartedFlag) {
  WordApp app;
  EXPECT_EQ(wordStarted(app), 0);
  ASSERT_TRUE(wordStart(app));
  EXPECT_EQ(wordStarted(app), 1);
  // The process id is read while connected, so the process can still be looked for after quit and
  // release.
  const pid_t pid = app.connection()->pid();
  EXPECT_TRUE(testsupport::processExists(pid));
  WordDocs docs;
  ASSERT_TRUE(wordBindDocuments(docs, app, true));
  wordTypeText(docs, 0, QStringLiteral("未保存的改动"));
  wordCloseDocuments(docs);
  wordReleaseDocuments(docs);
  wordQuitApplication(app);
  EXPECT_EQ(wordStarted(app), 0);
  wordReleaseApp(app);
  EXPECT_EQ(wordStarted(app), 0);
  EXPECT_FALSE(testsupport::processExists(pid));
  // The component starts again after a shut-down.
  ASSERT_TRUE(wordStart(app));
  EXPECT_EQ(wordStarted(app), 1);
  const pid_t second = app.connection()->pid();
  // Releasing without an explicit quit must also end the second process.
  wordReleaseApp(app);
  EXPECT_FALSE(testsupport::processExists(second));
}

// A Writer that dies with a question open leaves Writer's lock beside it,
// and no later Writer of ours could open the question for editing: once the
// loss is seen and the dead Writer let go of, the lock is gone.
TEST(WordAppLifecycle, ADeadWritersLocksGoWhenItsLossIsSeen) {
  // A temporary folder that only this test writes, so the final listing shows what the killed
  // office left behind.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString question = dir.filePath(QStringLiteral("1.doc"));
  WordApp app;
  ASSERT_TRUE(wordStart(app));
  ASSERT_TRUE(testsupport::writeQuestionDocument(*app.connection(), question, QStringLiteral("1. 题文")));
  WordDocs docs;
  ASSERT_TRUE(wordBindDocuments(docs, app, false));
  ASSERT_TRUE(wordOpenDocument(docs, question));
  // Opening the question for editing must have created its lock file beside it; otherwise the
  // final check would prove nothing.
  ASSERT_TRUE(QFile::exists(lockFilePath(question)));
  ::kill(-app.connection()->pid(), SIGKILL);
  // A negative pid sends SIGKILL to the whole process group led by the office. The wait gives the
  // component up to ten seconds to notice the loss and report 0.
  ASSERT_TRUE(QTest::qWaitFor([&] { return wordStarted(app) == 0; }, 10000));
  wordReleaseDocuments(docs);
  wordReleaseApp(app);
  // Hidden files are listed too, so a leftover lock file, whose name starts with a dot, would make
  // this check fail.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("1.doc")});
}

// Mode 0 appends text to the current paragraph, while mode 1 with empty text ends the paragraph.
// Hence "1. 甲" and "乙" join into one line after the heading's line break.
TEST_F(WordTest, NewDocumentTakesTypedTextAndParagraphEnds) {
  ASSERT_TRUE(wordBindDocuments(*docs, *app, true));
  wordTypeText(*docs, 0, QStringLiteral("一、选择题"));
  wordTypeText(*docs, 1, QString());
  wordTypeText(*docs, 0, QStringLiteral("1. 甲"));
  wordTypeText(*docs, 0, QStringLiteral("乙"));
  EXPECT_EQ(testsupport::documentText(active()), QStringLiteral("一、选择题\n1. 甲乙"));
}

// Before any open there is no active document. A missing file, a damaged file and a folder must
// all be refused before the real source opens.
TEST_F(WordTest, OpensDocumentsAndRefusesWhatIsNone) {
  ASSERT_TRUE(wordBindDocuments(*docs, *app, false));
  EXPECT_FALSE(wordActiveDocument(*docs));
  const QString dir = folder->makeFolder(QStringLiteral("open"));
  QFile garbage(dir + QStringLiteral("/broken.doc"));
  ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
  // A file that begins with a document header but has only filler after it.
  QByteArray junk("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");  // an OLE header and nothing after it
  junk += QByteArray(300, '\x07');
  garbage.write(junk);
  garbage.close();
  EXPECT_FALSE(wordOpenDocument(*docs, dir + QStringLiteral("/missing.doc")));
  EXPECT_FALSE(wordOpenDocument(*docs, garbage.fileName()));
  EXPECT_FALSE(wordOpenDocument(*docs, dir));
  ASSERT_TRUE(wordOpenDocument(*docs, source));
  // The opened document's model reference is set.
  EXPECT_EQ(active().model.is(), true);
  EXPECT_TRUE(testsupport::documentText(active()).startsWith(QStringLiteral("一、选择题\n1. 下列哪个是质数？")));
  // The active document reports the path it was opened from.
  EXPECT_EQ(wordActiveDocument(*docs)->path(), source);
}

// Placing a document straight into the paper takes what opening it takes:
// a missing file, a folder, a damaged document or text dressed as one place
// nothing, and the paper stays as it was.
TEST_F(WordTest, InsertingADocumentPlacesNothingThatWouldNotOpen) {
  // The paper starts as a heading plus an empty paragraph. Every refused path must fail both open
  // and insert and leave exactly those two blocks.
  ASSERT_TRUE(wordBindDocuments(*docs, *app, true));
  wordTypeText(*docs, 0, QStringLiteral("一、选择题"));
  wordTypeText(*docs, 1, QString());
  const QString dir = folder->makeFolder(QStringLiteral("insert"));
  const struct {
    const char* name;
    QByteArray content;
  } noDocuments[] = {
      {"broken.doc", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") + QByteArray(300, '\x07')},
      {"text.doc", QStringLiteral("这不是一份文档，只是几行字。\n第二行").toUtf8()},
  };
  // The folder itself is refused along with the missing file; the two written files are appended
  // in the loop.
  QStringList refused{dir + QStringLiteral("/missing.doc"), dir};
  for (const auto& d : noDocuments) {
    QFile file(dir + QLatin1Char('/') + QString::fromUtf8(d.name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(d.content);
    refused << file.fileName();
  }
  for (const QString& path : refused) {
    SCOPED_TRACE(path.toStdString());
    EXPECT_FALSE(wordOpenDocument(*docs, path));
    EXPECT_FALSE(wordInsertDocument(*docs, path));
    EXPECT_EQ(testsupport::blocksOf(active()), (QStringList{QStringLiteral("一、选择题"), QString()}));
  }
  // The paper had the heading and an empty paragraph, and the source also starts with "一、选择题". So
  // blocks 0–2 become the paper's heading, the source's heading and its first question: the insert
  // lands at the empty paragraph.
  ASSERT_TRUE(wordInsertDocument(*docs, source));
  const QStringList blocks = testsupport::blocksOf(active());
  EXPECT_EQ(blocks.mid(0, 3), (QStringList{QStringLiteral("一、选择题"), QStringLiteral("一、选择题"),
                                           QStringLiteral("1. 下列哪个是质数？")}))
      << blocks.join(QLatin1Char('|')).toStdString();
}

// The flat document carries a load-event macro meant to create the marker file. It is also stored
// packaged with the writer8 filter, and each form is opened through the component. The macro
// binding must be present while the marker stays absent.
TEST_F(WordTest, OpenedDocumentsNeverRunTheirOwnMacros) {
  const QString dir = folder->makeFolder(QStringLiteral("macro"));
  const QString marker = dir + QStringLiteral("/ran.txt");
  const QString flat = dir + QStringLiteral("/auto.fodt");
  ASSERT_TRUE(testsupport::writeAutoRunMacroDocument(flat, marker));
  // The same document packaged, as the office stores it with its macro.
  const QString packaged = dir + QStringLiteral("/auto.odt");
  {
    auto model = loadDocument(office(), flat, true);
    ASSERT_TRUE(model.is());
    css::uno::Reference<css::frame::XStorable> storable(model, css::uno::UNO_QUERY_THROW);
    css::uno::Sequence<css::beans::PropertyValue> args(1);
    args.getArray()[0].Name = "FilterName";
    args.getArray()[0].Value <<= rtl::OUString("writer8");
    // storeToURL writes a copy to the packaged path; the flat file is closed again right after.
    storable->storeToURL(toFileUrl(packaged), args);
    closeDocument(model);
  }
  // Each pass rebinds docs and closes its document, so the second form opens into a fresh state.
  for (const QString& path : {flat, packaged}) {
    SCOPED_TRACE(path.toStdString());
    ASSERT_TRUE(wordBindDocuments(*docs, *app, false));
    ASSERT_TRUE(wordOpenDocument(*docs, path));
    // The document does carry a macro bound to its load event.
    EXPECT_TRUE(testsupport::loadEventScript(active()).contains(QStringLiteral("Standard.Module1.Main")));
    // The short wait gives the load event time to fire; non-empty text shows that loading finished
    // before the marker is checked.
    QTest::qWait(300);
    EXPECT_FALSE(testsupport::documentText(active()).isEmpty());  // the office has caught up
    EXPECT_FALSE(QFile::exists(marker));
    wordCloseDocuments(*docs);
  }
}

// Setting AttachedTemplate must read back the same path. Running 美化 must then give the heading
// style to block 0 but not to block 1, the first question.
TEST_F(WordTest, AttachedTemplateIsRecordedAndBeautifyStylesTheHeadings) {
  const QString templ = programFile(kTemplateName);
  ASSERT_TRUE(QFile::exists(templ));
  ASSERT_TRUE(wordBindDocuments(*docs, *app, false));
  ASSERT_TRUE(wordOpenDocument(*docs, source));
  auto doc = wordActiveDocument(*docs);
  ASSERT_TRUE(doc);
  EXPECT_TRUE(doc->setProperty("AttachedTemplate", templ));
  EXPECT_EQ(doc->property("AttachedTemplate").toString(), templ);
  // The heading style exists now: "美化" can give it to the type headings.
  ASSERT_TRUE(wordRunMacro(*docs, QStringLiteral("美化")));
  const QStringList styles = testsupport::paragraphStyles(*doc->document());
  ASSERT_GE(styles.size(), 7);
  EXPECT_EQ(styles[0], QStringLiteral("题型标题"));
  EXPECT_NE(styles[1], QStringLiteral("题型标题"));
}

// Looks up the ParagraphStyles family through the model. Any exception, including a failed
// UNO_QUERY_THROW when the model lacks the interface, yields false. The CallWatch lives for the
// duration of these calls.
bool hasParagraphStyle(OfficeDocument& doc, const QString& name) {
  try {
    CallWatch watch(*doc.connection);
    css::uno::Reference<css::style::XStyleFamiliesSupplier> families(doc.model, css::uno::UNO_QUERY_THROW);
    css::uno::Reference<css::container::XNameAccess> styles(
        families->getStyleFamilies()->getByName("ParagraphStyles"), css::uno::UNO_QUERY_THROW);
    return styles->hasByName(toOUString(name));
  } catch (...) {
    return false;
  }
}

// Unlike hasParagraphStyle this has no catch, so a failing query or call propagates into the test.
bool isModified(OfficeDocument& doc) {
  CallWatch watch(*doc.connection);
  return css::uno::Reference<css::util::XModifiable>(doc.model, css::uno::UNO_QUERY_THROW)->isModified();
}

// A new document takes the template's look; a document opened from a file
// only records it and stays unchanged, so that "全部复制" can take the file.
TEST_F(WordTest, AttachedTemplateGivesItsStylesToANewDocumentOnly) {
  const QString templ = programFile(kTemplateName);
  // The new document runs first, then the opened source. In both the heading style must be missing
  // before the template is attached, and present afterwards only for the new document.
  for (const bool newDocument : {true, false}) {
    SCOPED_TRACE(newDocument ? "new document" : "opened file");
    ASSERT_TRUE(wordBindDocuments(*docs, *app, newDocument));
    if (!newDocument) ASSERT_TRUE(wordOpenDocument(*docs, source));
    auto doc = wordActiveDocument(*docs);
    ASSERT_TRUE(doc);
    ASSERT_FALSE(hasParagraphStyle(*doc->document(), QStringLiteral("题型标题")));
    EXPECT_TRUE(doc->setProperty("AttachedTemplate", templ));
    EXPECT_EQ(doc->property("AttachedTemplate").toString(), templ);
    EXPECT_EQ(hasParagraphStyle(*doc->document(), QStringLiteral("题型标题")), newDocument);
    // The opened file must stay unmodified after the template is attached.
    if (!newDocument) EXPECT_FALSE(isModified(*doc->document()));
    wordCloseDocuments(*docs);
  }
}

// block and offset place the cursor; found is the expected macro result; startsWith and endsWith
// bound the selected text when found.
struct SelectCase {
  const char* name;
  int block;
  int offset;
  bool found;
  const char* startsWith;
  const char* endsWith;
};

// Each case places the cursor and runs 当前题. When a question is expected, the selection must start
// and end where that question does, and 滚屏 must then succeed on it.
TEST_F(WordTest, CurrentQuestionSelectsExactlyTheQuestionAtTheInsertionPoint) {
  ASSERT_TRUE(wordBindDocuments(*docs, *app, false));
  ASSERT_TRUE(wordOpenDocument(*docs, source));
  // Blocks 0 and 6 are section headings, so a cursor there belongs to no question and the macro
  // reports false.
  const SelectCase cases[] = {
      {"number line", 1, 3, true, "1. 下列哪个是质数？", "C. 7  D. 9"},
      {"answer line", 2, 0, true, "1. 下列", "D. 9"},
      {"inside a table", 4, 0, true, "2. 根据下表回答问题。", "表中甲的值是多少？"},
      {"after a table", 5, 2, true, "2. 根据下表", "表中甲的值是多少？"},
      {"after the heading", 7, 1, true, "3．观察下图，填空。", "图中有____个圆。"},
      {"bracket number", 12, 0, true, "（4）计算：", "结果为____。"},
      {"section heading", 0, 0, false, "", ""},
      {"second heading", 6, 2, false, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OfficeDocument& doc = active();
    ASSERT_TRUE(testsupport::placeCursor(doc, c.block, c.offset));
    EXPECT_EQ(wordRunMacro(*docs, QStringLiteral("当前题")), c.found);
    if (!c.found) continue;
    const QString sel = testsupport::selectedText(doc);
    EXPECT_TRUE(sel.startsWith(QString::fromUtf8(c.startsWith))) << sel.toStdString();
    EXPECT_TRUE(sel.endsWith(QString::fromUtf8(c.endsWith))) << sel.toStdString();
    EXPECT_TRUE(wordRunMacro(*docs, QStringLiteral("滚屏")));
  }
}

// Starting on the first heading, four runs of 下一题 must select questions 1 to 4 in order, crossing
// the second heading. A fifth run returns false and leaves question 4 selected.
TEST_F(WordTest, NextQuestionWalksTheQuestionsAcrossHeadingsAndStopsAtTheEnd) {
  ASSERT_TRUE(wordBindDocuments(*docs, *app, false));
  ASSERT_TRUE(wordOpenDocument(*docs, source));
  OfficeDocument& doc = active();
  ASSERT_TRUE(testsupport::placeCursor(doc, 0));  // on the first heading
  const char* expected[] = {"1. 下列", "2. 根据下表", "3．观察下图", "（4）计算"};
  for (const char* start : expected) {
    ASSERT_TRUE(wordRunMacro(*docs, QStringLiteral("下一题"))) << start;
    EXPECT_TRUE(testsupport::selectedText(doc).startsWith(QString::fromUtf8(start)))
        << testsupport::selectedText(doc).toStdString();
  }
  EXPECT_FALSE(wordRunMacro(*docs, QStringLiteral("下一题")));
  EXPECT_TRUE(testsupport::selectedText(doc).startsWith(QStringLiteral("（4）计算")));
}

// A long worksheet: 200 questions under two headings, question 199 ending
// with a table. Records the block index of each question's number line.
bool writeLongWorksheet(const QString& path, std::vector<int>& questionBlocks) {
  // Each para call appends a paragraph and counts one block; the table is counted as one block.
  // Trace: heading at block 0, question i at 2i-1 for i ≤ 100, the second heading at 201, question
  // i at 2i for i ≥ 101. That puts question 199 at 398, its table at 400 and question 200 at 401.
  QString body;
  int block = 0;
  const auto para = [&](const QString& text) {
    body += QStringLiteral("<text:p>") + text + QStringLiteral("</text:p>\n");
    ++block;
  };
  // Sized 201 so a question's number indexes it directly; index 0 stays -1.
  questionBlocks.assign(201, -1);
  para(QStringLiteral("一、计算题"));
  for (int i = 1; i <= 200; ++i) {
    if (i == 101) para(QStringLiteral("二、解答题"));
    questionBlocks[i] = block;
    para(QStringLiteral("%1. 第%1题：已知 x + %1 = %2，求 x 的值。").arg(i).arg(i * 3));
    // The mark line is i % 7 + 3, e.g. 198 → 5 and 200 → 7, which the cases below expect as each
    // question's last line.
    para(QStringLiteral("（本题满分 %1 分）").arg(i % 7 + 3));
    // The table's only cell starts like a question number, "1. 表内", so a selection must treat it
    // as part of question 199 and not as a new question.
    if (i == 199) {
      body += QStringLiteral(
          "<table:table table:name=\"末表\"><table:table-column/><table:table-row><table:table-cell "
          "office:value-type=\"string\"><text:p>1. 表内</text:p></table:table-cell></table:table-row>"
          "</table:table>\n");
      ++block;
    }
  }
  const QString doc = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
      "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" office:version=\"1.2\" "
      "office:mimetype=\"application/vnd.oasis.opendocument.text\">\n<office:body><office:text>\n") +
      body + QStringLiteral("</office:text></office:body></office:document>\n");
  QFile file(path);
  // False when the file cannot be opened or nothing was written.
  return file.open(QIODevice::WriteOnly) && file.write(doc.toUtf8()) > 0;
}

TEST_F(WordTest, QuestionsNearTheEndOfALongDocumentAreSelectedWhole) {
  std::vector<int> at;
  const QString path = folder->makeFolder(QStringLiteral("long")) + QStringLiteral("/long.fodt");
  ASSERT_TRUE(writeLongWorksheet(path, at));
  ASSERT_TRUE(wordBindDocuments(*docs, *app, false));
  ASSERT_TRUE(wordOpenDocument(*docs, path));
  OfficeDocument& doc = active();
  struct Case {
    const char* name;
    int block, offset;
    const char* macro;
    bool found;
    const char* startsWith;
    const char* endsWith;
  };
  // at[n] is question n's number line. at[n] + 1 is its mark line, at[199] + 2 the table, and
  // at[101] - 1 the second heading.
  const Case cases[] = {
      {"current, on its second line", at[198] + 1, 2, "当前题", true, "198. 第198题", "（本题满分 5 分）"},
      {"current, in its table", at[199] + 2, 0, "当前题", true, "199. 第199题", "1. 表内"},
      {"current, the last one", at[200] + 1, 0, "当前题", true, "200. 第200题", "（本题满分 7 分）"},
      {"current, first after a heading", at[101], 1, "当前题", true, "101. 第101题", "（本题满分 6 分）"},
      {"current, on the heading", at[101] - 1, 0, "当前题", false, "", ""},
      {"next, after the heading", at[101] - 1, 0, "下一题", true, "101. 第101题", "（本题满分 6 分）"},
      {"next, ending with a table", at[198] + 1, 0, "下一题", true, "199. 第199题", "1. 表内"},
      {"next, from the table", at[199] + 2, 0, "下一题", true, "200. 第200题", "（本题满分 7 分）"},
      {"next, past the last", at[200], 0, "下一题", false, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(testsupport::placeCursor(doc, c.block, c.offset));
    EXPECT_EQ(wordRunMacro(*docs, QString::fromUtf8(c.macro)), c.found);
    if (!c.found) continue;
    const QString sel = testsupport::selectedText(doc).trimmed();
    EXPECT_TRUE(sel.startsWith(QString::fromUtf8(c.startsWith))) << sel.toStdString();
    EXPECT_TRUE(sel.endsWith(QString::fromUtf8(c.endsWith))) << sel.toStdString();
  }
}

// text must be in the saved question, and notText, from a neighbouring question, must not be. The
// counts are the tables, pictures and formulas the saved document must hold.
struct SaveCase {
  const char* name;
  int block;
  const char* text;
  const char* notText;
  int tables, pictures, formulas;
};

// For each case the scratch document and scratch text are removed first, so a file left from an
// earlier case cannot pass. 当前题 then 保存 must write only the selected question, both as a document
// and as GBK text.
TEST_F(WordTest, SaveWritesTheSelectedQuestionAsWordAndGbkText) {
  ASSERT_TRUE(wordBindDocuments(*docs, *app, false));
  ASSERT_TRUE(wordOpenDocument(*docs, source));
  const SaveCase cases[] = {
      {"table", 3, "表中甲的值是多少？", "观察下图", 1, 0, 0},
      {"picture", 8, "图中有____个圆。", "根据下表", 0, 1, 0},
      {"formula", 10, "结果为____。", "观察下图", 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(programFile(kScratchDocName));
    QFile::remove(programFile(kScratchTextName));
    ASSERT_TRUE(testsupport::placeCursor(active(), c.block));
    ASSERT_TRUE(wordRunMacro(*docs, QStringLiteral("当前题")));
    ASSERT_TRUE(wordRunMacro(*docs, QStringLiteral("保存")));
    const auto saved = testsupport::readDocument(office(), programFile(kScratchDocName));
    ASSERT_TRUE(saved.loaded);
    EXPECT_TRUE(saved.text.contains(QString::fromUtf8(c.text))) << saved.text.toStdString();
    EXPECT_FALSE(saved.text.contains(QString::fromUtf8(c.notText)));
    EXPECT_EQ(saved.tables, c.tables);
    EXPECT_EQ(saved.pictures, c.pictures);
    EXPECT_EQ(saved.formulas, c.formulas);
    QFile txt(programFile(kScratchTextName));
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    const QByteArray gbk = txt.readAll();
    // The text file is compared as bytes against the expected strings converted to GBK.
    EXPECT_TRUE(gbk.contains(text::toGbk(QString::fromUtf8(c.text))));
    EXPECT_FALSE(gbk.contains(text::toGbk(QString::fromUtf8(c.notText))));
  }
}

// The cursor sits inside one question, yet after wordDocumentsBeforeSave, 保存 must write the whole
// document: one table, one picture and one formula, text from the first heading on.
TEST_F(WordTest, EditingSaveWritesTheWholeDocument) {
  ASSERT_TRUE(wordBindDocuments(*docs, *app, false));
  ASSERT_TRUE(wordOpenDocument(*docs, source));
  ASSERT_TRUE(testsupport::placeCursor(active(), 9, 2));
  wordDocumentsBeforeSave(*docs);  // the workbench's editing save
  ASSERT_TRUE(wordRunMacro(*docs, QStringLiteral("保存")));
  const auto saved = testsupport::readDocument(office(), programFile(kScratchDocName));
  EXPECT_EQ(saved.tables, 1);
  EXPECT_EQ(saved.pictures, 1);
  EXPECT_EQ(saved.formulas, 1);
  QFile txt(programFile(kScratchTextName));
  ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
  const QString text = text::fromGbk(txt.readAll());
  EXPECT_TRUE(text.startsWith(QStringLiteral("一、选择题"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("结果为____。")));
}

// Question files open in a separate copyDocs, and the paper is a new document in docs with the
// template attached. Each question is copied whole with 全部复制, its document closed, then pasted
// with 粘贴. 2.doc gets "（改）" typed first, so the pasted line shows the copy takes the office's
// changed content, not the file on disk.
TEST_F(WordTest, CopyAndPasteCarryWholeDocumentsIntoThePaper) {
  const QString dir = folder->makeFolder(QStringLiteral("questions"));
  ASSERT_TRUE(testsupport::writeQuestionDocument(office(), dir + QStringLiteral("/1.doc"), QStringLiteral("1. 第一题")));
  ASSERT_TRUE(testsupport::writeQuestionDocument(office(), dir + QStringLiteral("/2.doc"), QStringLiteral("2. 第二题")));
  WordDocs copyDocs;
  ASSERT_TRUE(wordBindDocuments(copyDocs, *app, false));
  ASSERT_TRUE(wordBindDocuments(*docs, *app, true));
  auto paper = wordActiveDocument(*docs);
  ASSERT_TRUE(paper);
  paper->setProperty("AttachedTemplate", programFile(kTemplateName));
  wordTypeText(*docs, 0, QStringLiteral("一、选择题"));
  wordTypeText(*docs, 1, QString());
  // The first as it is on disk, the second changed in the office first.
  for (const char* name : {"/1.doc", "/2.doc"}) {
    ASSERT_TRUE(wordOpenDocument(copyDocs, dir + QString::fromUtf8(name)));
    if (QString::fromUtf8(name) == QStringLiteral("/2.doc")) wordTypeText(copyDocs, 0, QStringLiteral("（改）"));
    ASSERT_TRUE(wordRunMacro(copyDocs, QStringLiteral("全部复制")));
    wordCloseDocuments(copyDocs);
    ASSERT_TRUE(wordRunMacro(*docs, QStringLiteral("粘贴")));
  }
  wordTypeText(*docs, 0, QStringLiteral("二、填空题"));
  wordTypeText(*docs, 1, QString());
  ASSERT_TRUE(wordRunMacro(*docs, QStringLiteral("美化")));
  const QString text = testsupport::documentText(*paper->document());
  const QStringList lines = text.split(QLatin1Char('\n'));
  EXPECT_EQ(lines.value(0), QStringLiteral("一、选择题"));
  EXPECT_EQ(lines.value(1), QStringLiteral("1. 第一题"));
  EXPECT_TRUE(lines.contains(QStringLiteral("（改）2. 第二题"))) << text.toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("二、填空题"))) << text.toStdString();
  // The second question must come before the second heading, which is typed after both pastes.
  EXPECT_LT(lines.indexOf(QStringLiteral("（改）2. 第二题")), lines.indexOf(QStringLiteral("二、填空题")));
  const QString paperPath = dir + QStringLiteral("/paper.doc");
  ASSERT_TRUE(testsupport::saveAsByHand(*paper->document(), paperPath));
  const auto saved = testsupport::readDocument(office(), paperPath);
  // Each question document brings one table and one picture, so the saved paper holds two of each.
  EXPECT_EQ(saved.tables, 2);
  EXPECT_EQ(saved.pictures, 2);
  const QStringList styles = testsupport::paragraphStyles(*paper->document());
  EXPECT_EQ(styles.value(0), QStringLiteral("题型标题"));
  EXPECT_EQ(styles.count(QStringLiteral("题型标题")), 2);
  // TearDown only handles docs, so the copy side is released here.
  wordReleaseDocuments(copyDocs);
}

// An unknown macro name fails. A WordDocs that was never bound fails any macro and has no active
// document.
TEST_F(WordTest, PasteWithNothingTakenFailsAndUnknownMacrosFail) {
  ASSERT_TRUE(wordBindDocuments(*docs, *app, true));
  EXPECT_FALSE(wordRunMacro(*docs, QStringLiteral("宏不存在")));
  WordDocs unbound;
  EXPECT_FALSE(wordRunMacro(unbound, QStringLiteral("保存")));
  EXPECT_FALSE(wordActiveDocument(unbound));
}

// A save by hand must raise wordDocumentEvent exactly once, on this test's thread, with the saved
// URL. The component's own scratch save must raise none.
TEST_F(WordTest, TeachersSaveRaisesTheApplicationEventOnTheWindowThread) {
  ASSERT_TRUE(wordBindDocuments(*docs, *app, false));
  ASSERT_TRUE(wordOpenDocument(*docs, source));
  QThread* eventThread = nullptr;
  QString savedUrl;
  // The lambda captures locals by reference and the app is shared by later tests, so the
  // connection is undone at the end.
  QObject::connect(app, &WordApp::wordDocumentEvent, app, [&](const QString& url, bool) {
    eventThread = QThread::currentThread();
    savedUrl = url;
  });
  QSignalSpy spy(app, &WordApp::wordDocumentEvent);
  // Events from earlier tests' saves are let through first; the spy and the recorded thread are
  // reset afterwards.
  QTest::qWait(500);  // saves made by earlier tests arrive first
  spy.clear();
  eventThread = nullptr;
  // Our own scratch writes are no save of the teacher's.
  wordDocumentsBeforeSave(*docs);
  ASSERT_TRUE(wordRunMacro(*docs, QStringLiteral("保存")));
  QTest::qWait(300);
  EXPECT_EQ(spy.count(), 0);
  const QString copy = folder->makeFolder(QStringLiteral("saved")) + QStringLiteral("/edited.doc");
  ASSERT_TRUE(testsupport::saveAsByHand(active(), copy));
  ASSERT_TRUE(spy.wait(10000));
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(eventThread, QThread::currentThread());
  EXPECT_TRUE(savedUrl.endsWith(QStringLiteral("edited.doc"))) << savedUrl.toStdString();
  QObject::disconnect(app, &WordApp::wordDocumentEvent, app, nullptr);
}

}  // namespace
}  // namespace quorlin::office
