/*
 * Paints a built-in example in the bank settings window, never read from the bank: a sample
 * catalogue tree with icons indented by level, or a numbered list of question types. The kind
 * given at construction chooses which.
 */
#include "bank/ExamplePicture.h"

#include <QPainter>

#include "bank/TreeWidgetBinding.h"

namespace quorlin::bank {

ExamplePicture::ExamplePicture(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {}

void ExamplePicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(252, 252, 246));
  p.setPen(QColor(170, 170, 150));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  p.setPen(QColor(120, 40, 40));
  p.drawText(QRect(8, 6, width() - 16, 20), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("示例："));

  struct Line {
    int level;
    const char* text;
  };
  static const Line catalogue[] = {
      {0, "题库"},     {1, "数学（科目）"}, {2, "代数（课程）"}, {3, "集合（章）"},
      {4, "概念（节）"}, {5, "元素（知识点）"}, {5, "表示（知识点）"}, {3, "函数（章）"},
      {2, "几何（课程）"}};
  static const Line types[] = {{0, "选择题"}, {0, "填空题"}, {0, "判断题"},
                               {0, "计算题"}, {0, "证明题"}, {0, "应用题"}};
  const Line* lines = kind_ == Kind::Catalogue ? catalogue : types;
  // lines and count come from the same array, since both are chosen by the same kind test.
  const int count = kind_ == Kind::Catalogue ? int(std::size(catalogue)) : int(std::size(types));

  p.setPen(QColor(30, 30, 30));
  const int step = 20;
  const int indent = 10;
  for (int i = 0; i < count; ++i) {
    const int x = 10 + lines[i].level * indent;
    const int y = 30 + i * step;
    // A line that would pass the bottom edge ends the drawing, so a short widget shows only the
    // top of the example.
    if (y + step > height()) break;
    if (kind_ == Kind::Catalogue) {
      // Level 1 takes image 1 (kSubjectImage) and deeper levels image 3 (kNodeImage), the numbers
      // the stored tree uses; text starts 18 pixels right even when the icon is null.
      const int image = lines[i].level == 0 ? 0 : lines[i].level == 1 ? 1 : 3;
      QIcon icon = catalogueIcon(image);
      if (!icon.isNull()) icon.paint(&p, QRect(x, y + 2, 16, 16));
      p.drawText(QRect(x + 18, y, width() - x - 20, step), Qt::AlignLeft | Qt::AlignVCenter,
                 QString::fromUtf8(lines[i].text));
    } else {
      // Types are numbered from 1 with a full-width stop, as in 1．选择题.
      p.drawText(QRect(x, y, width() - x - 10, step), Qt::AlignLeft | Qt::AlignVCenter,
                 QString::number(i + 1) + QStringLiteral("．") + QString::fromUtf8(lines[i].text));
    }
  }
}

}  // namespace quorlin::bank
