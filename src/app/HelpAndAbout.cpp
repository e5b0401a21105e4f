#include "app/HelpAndAbout.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "app/MainWindow.h"
#include "platform/ProgramFolder.h"
#include "platform/office/UnsavedChanges.h"
#include "platform/office/WordApp.h"
#include "platform/office/WordDocs.h"

namespace quorlin::app {

using namespace office;

void quitWord(MainWindow& main) {
  wordCloseDocuments(main.wordDocs1());
  wordReleaseDocuments(main.wordDocs1());
  wordQuitApplication(main.wordApp1());
  wordReleaseApp(main.wordApp1());
}

void showHelpDocument(MainWindow& main, const std::function<void(MainWindow&)>& quit) {
  // A help Word still held is shut once; the restart never loops. Should it
  // still read as started afterwards, wordStart keeps it and help.doc opens
  // in it. What the teacher typed in it (help.doc, or a document of theirs
  // opened there) is asked about first; a cancel leaves that Word as it is.
  if (wordStarted(main.wordApp1()) != 0) {
    if (!wordMayEnd(main.wordApp1(), &main)) return;
    quit(main);
  }
  if (!wordStart(main.wordApp1())) return;
  wordVisible(main.wordApp1(), 1);
  wordBindDocuments(main.wordDocs1(), main.wordApp1(), false);
  // Help stays up after the program ends, until the teacher closes it.
  if (wordOpenDocument(main.wordDocs1(), programFile(kHelpName))) wordHandToTeacher(main.wordApp1());
}

AboutWindow::AboutWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("AboutWindow"));
  setWindowTitle(QStringLiteral("关于"));
  setFixedSize(400, 298);
  setAttribute(Qt::WA_DeleteOnClose);
  auto* label = new QLabel(QStringLiteral("V2.1"), this);
  label->setObjectName(QStringLiteral("标签1"));
  QFont font = label->font();
  font.setBold(true);
  font.setPointSize(14);
  label->setFont(font);
  label->setAutoFillBackground(true);
  QPalette pal = label->palette();
  pal.setColor(QPalette::Window, QColor(0, 0, 128));
  pal.setColor(QPalette::WindowText, Qt::white);
  label->setPalette(pal);
  label->setAlignment(Qt::AlignCenter);
  label->setGeometry(300, 250, 80, 30);
}

// The background: a sheet of an exam paper over a blue field, drawn to fit.
void AboutWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, height());
  sky.setColorAt(0, QColor(40, 80, 160));
  sky.setColorAt(1, QColor(10, 30, 90));
  p.fillRect(rect(), sky);
  const QRectF sheet(width() * 0.12, height() * 0.14, width() * 0.42, height() * 0.7);
  p.save();
  p.translate(sheet.center());
  p.rotate(-6);
  p.translate(-sheet.center());
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 60));
  p.drawRect(sheet.translated(5, 5));
  p.setBrush(Qt::white);
  p.drawRect(sheet);
  p.setPen(QPen(QColor(120, 120, 120), 2));
  for (int i = 0; i < 7; ++i) {
    const qreal y = sheet.top() + 30 + i * (sheet.height() - 45) / 7;
    const qreal w = (i % 3 == 0) ? sheet.width() * 0.5 : sheet.width() * 0.78;
    p.drawLine(QPointF(sheet.left() + 14, y), QPointF(sheet.left() + 14 + w, y));
  }
  p.setPen(QPen(QColor(200, 30, 30), 3));
  p.drawLine(QPointF(sheet.right() - 40, sheet.top() + 24), QPointF(sheet.right() - 32, sheet.top() + 32));
  p.drawLine(QPointF(sheet.right() - 32, sheet.top() + 32), QPointF(sheet.right() - 18, sheet.top() + 14));
  p.restore();
  QFont title = font();
  title.setPointSize(20);
  title.setBold(true);
  p.setFont(title);
  p.setPen(Qt::white);
  p.drawText(QRectF(width() * 0.58, height() * 0.22, width() * 0.4, 40), Qt::AlignLeft, QStringLiteral("Quorlin"));
  QFont sub = font();
  sub.setPointSize(12);
  p.setFont(sub);
  p.drawText(QRectF(width() * 0.58, height() * 0.22 + 44, width() * 0.4, 60), Qt::AlignLeft | Qt::TextWordWrap,
             QStringLiteral("题库管理系统"));
}

}  // namespace quorlin::app
