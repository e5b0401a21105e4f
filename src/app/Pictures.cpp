/*
 * Draws every picture of the program with QPainter at run time. Navigation images are built from
 * small shape helpers on a 32-unit grid and scaled to each icon size. The main, splash and login
 * pictures paint a gradient at the requested size and then draw a design scaled from a fixed
 * stage. The desk scene is shared by the main and splash pictures.
 */
#include "app/Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace quorlin::app::pictures {
namespace {

// Every navigation image is drawn on a 32 x 32 grid and scaled.
constexpr int kGrid = 32;

const QColor kInk(60, 72, 92);
const QColor kPaper(252, 252, 246);
const QColor kBlue(52, 110, 196);
const QColor kGreen(56, 156, 72);
const QColor kOrange(232, 140, 40);
const QColor kRed(196, 60, 52);

// Draws a page with a 7-unit folded corner, then rules every 4 units from 11 below the top while
// more than 3 above the bottom. For a sheet at y 3 and 25 high (bottom 28), the rules fall at 14,
// 18 and 22.
void sheet(QPainter& p, QRectF r) {
  QPainterPath path;
  const qreal fold = 7;
  path.moveTo(r.left(), r.top());
  path.lineTo(r.right() - fold, r.top());
  path.lineTo(r.right(), r.top() + fold);
  path.lineTo(r.right(), r.bottom());
  path.lineTo(r.left(), r.bottom());
  path.closeSubpath();
  p.setPen(QPen(kInk, 1.2));
  p.setBrush(kPaper);
  p.drawPath(path);
  p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
  p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
  p.setPen(QPen(QColor(150, 160, 175), 1));
  for (qreal y = r.top() + 11; y < r.bottom() - 3; y += 4)
    p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

// The head's tip lies 2 units past the shaft's end to cover the round cap. Its two back corners
// lie 6 units behind, 0.6 radians either side of the shaft's direction.
void arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour) {
  p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(from, to);
  const qreal angle = std::atan2(to.y() - from.y(), to.x() - from.x());
  const qreal head = 6;
  QPolygonF tip;
  tip << to + QPointF(std::cos(angle) * 2, std::sin(angle) * 2)
      << to - QPointF(std::cos(angle - 0.6) * head, std::sin(angle - 0.6) * head)
      << to - QPointF(std::cos(angle + 0.6) * head, std::sin(angle + 0.6) * head);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPolygon(tip);
}

// A green disc of radius 7 carries a white plus whose arms reach 4 units from the centre.
void plusBadge(QPainter& p, QPointF centre) {
  p.setPen(QPen(Qt::white, 1));
  p.setBrush(kGreen);
  p.drawEllipse(centre, 7, 7);
  p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(centre - QPointF(4, 0), centre + QPointF(4, 0));
  p.drawLine(centre - QPointF(0, 4), centre + QPointF(0, 4));
}

// Fixed coordinates fill the 32-unit grid: a 27-unit disc whose gradient is brightest up and left
// of centre, with the mark in bold 20-pixel white text.
void roundSign(QPainter& p, const QString& mark, const QColor& colour) {
  QRadialGradient g(QPointF(12, 11), 16);
  g.setColorAt(0, colour.lighter(150));
  g.setColorAt(1, colour);
  p.setPen(QPen(colour.darker(130), 1));
  p.setBrush(g);
  p.drawEllipse(QRectF(2.5, 2.5, 27, 27));
  QFont f = p.font();
  f.setPixelSize(20);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRectF(2, 2, 28, 28), Qt::AlignCenter, mark);
}

// Every offset is multiplied by scale. The head is a circle of radius 8·scale centred at (-4,
// -13)·scale from at, and the body is a closed cubic between (-8, 8) and (8, 8).
void person(QPainter& p, QPointF at, qreal scale, const QColor& colour) {
  p.setPen(QPen(colour.darker(140), 1));
  p.setBrush(colour);
  p.drawEllipse(at + QPointF(-4 * scale, -13 * scale), 8 * scale, 8 * scale);
  QPainterPath body;
  body.moveTo(at + QPointF(-8 * scale, 8 * scale));
  body.cubicTo(at + QPointF(-8 * scale, -4 * scale), at + QPointF(8 * scale, -4 * scale),
               at + QPointF(8 * scale, 8 * scale));
  body.closeSubpath();
  p.drawPath(body);
}

// A gradient across the width shades the side, the top is a lighter ellipse, and two half-arcs
// mark bands at a third and two thirds of the height. arcTo takes degrees but drawArc takes
// sixteenths of a degree, hence 180 * 16.
void cylinder(QPainter& p, QRectF r, const QColor& colour) {
  const qreal cap = 6;
  QLinearGradient g(r.topLeft(), r.topRight());
  g.setColorAt(0, colour.darker(120));
  g.setColorAt(0.4, colour.lighter(130));
  g.setColorAt(1, colour.darker(130));
  QPainterPath body;
  body.moveTo(r.left(), r.top() + cap / 2);
  body.lineTo(r.left(), r.bottom() - cap / 2);
  body.arcTo(QRectF(r.left(), r.bottom() - cap, r.width(), cap), 180, 180);
  body.lineTo(r.right(), r.top() + cap / 2);
  body.closeSubpath();
  p.setPen(QPen(colour.darker(160), 1));
  p.setBrush(g);
  p.drawPath(body);
  p.setBrush(colour.lighter(140));
  p.drawEllipse(QRectF(r.left(), r.top(), r.width(), cap));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(r.left(), r.top() + r.height() / 3, r.width(), cap), 180 * 16, 180 * 16);
  p.drawArc(QRectF(r.left(), r.top() + 2 * r.height() / 3 - cap, r.width(), cap), 180 * 16, 180 * 16);
}

// The back with its tab is the same either way; open swaps the front for a slanted panel reaching
// to x 31.
void folder(QPainter& p, bool open) {
  p.setPen(QPen(QColor(150, 100, 20), 1));
  p.setBrush(QColor(240, 196, 80));
  QPainterPath back;
  back.moveTo(3, 8);
  back.lineTo(12, 8);
  back.lineTo(14, 11);
  back.lineTo(28, 11);
  back.lineTo(28, 27);
  back.lineTo(3, 27);
  back.closeSubpath();
  p.drawPath(back);
  p.setBrush(QColor(252, 220, 120));
  QPolygonF front;
  if (open) front << QPointF(7, 15) << QPointF(31, 15) << QPointF(27, 27) << QPointF(3, 27);
  else front << QPointF(3, 14) << QPointF(28, 14) << QPointF(28, 27) << QPointF(3, 27);
  p.drawPolygon(front);
}

// The outline alternates 2 * teeth corner pairs between outer and inner radius, each pair 0.35 of
// a step of pi / teeth either side of its angle; 8 teeth make a 22.5-degree step. The odd-even
// fill cuts the centre ellipse out as a hole.
void gear(QPainter& p, QPointF c, qreal outer, qreal inner, int teeth, const QColor& colour) {
  QPainterPath path;
  for (int i = 0; i < teeth * 2; ++i) {
    const qreal r = (i % 2 == 0) ? outer : inner;
    const qreal a0 = (i - 0.35) * M_PI / teeth;
    const qreal a1 = (i + 0.35) * M_PI / teeth;
    QPointF p0 = c + QPointF(std::cos(a0) * r, std::sin(a0) * r);
    QPointF p1 = c + QPointF(std::cos(a1) * r, std::sin(a1) * r);
    if (i == 0) path.moveTo(p0);
    else path.lineTo(p0);
    path.lineTo(p1);
  }
  path.closeSubpath();
  path.addEllipse(c, inner * 0.45, inner * 0.45);
  path.setFillRule(Qt::OddEvenFill);
  p.setPen(QPen(colour.darker(150), 1));
  p.setBrush(colour);
  p.drawPath(path);
}

// The pencil is drawn along x from the tip at the origin, then rotated; save and restore leave the
// caller's transform unchanged. With length 22, the cone covers 0 to 6, the body 6 to 18 and the
// eraser 18 to 22.
void pencil(QPainter& p, QPointF tip, qreal length, qreal angleDegrees) {
  p.save();
  p.translate(tip);
  p.rotate(angleDegrees);
  p.setPen(QPen(kInk, 0.8));
  p.setBrush(QColor(246, 206, 140));
  p.drawPolygon(QPolygonF() << QPointF(0, 0) << QPointF(6, -2.5) << QPointF(6, 2.5));
  p.setBrush(kOrange);
  p.drawRect(QRectF(6, -2.5, length - 10, 5));
  p.setBrush(QColor(236, 150, 160));
  p.drawRect(QRectF(length - 4, -2.5, 4, 5));
  p.setBrush(kInk);
  p.drawPolygon(QPolygonF() << QPointF(0, 0) << QPointF(2, -0.8) << QPointF(2, 0.8));
  p.restore();
}

// Ten corners alternate between r and 0.45 r, 36 degrees apart, starting straight up.
void star(QPainter& p, QPointF c, qreal r, const QColor& colour) {
  QPolygonF s;
  for (int i = 0; i < 10; ++i) {
    const qreal radius = (i % 2 == 0) ? r : r * 0.45;
    const qreal a = -M_PI / 2 + i * M_PI / 5;
    s << c + QPointF(std::cos(a) * radius, std::sin(a) * radius);
  }
  p.setPen(QPen(colour.darker(140), 0.8));
  p.setBrush(colour);
  p.drawPolygon(s);
}

// Indices without a case, such as 3, 5 and 9 to 11, draw nothing and leave the icon transparent.
void drawNavigationImage(QPainter& p, int index) {
  switch (index) {
    case 0:  // export
      sheet(p, QRectF(3, 3, 19, 25));
      arrow(p, QPointF(14, 20), QPointF(29, 20), kBlue);
      break;
    case 1:  // manual composition
      sheet(p, QRectF(4, 2, 20, 27));
      pencil(p, QPointF(14, 26), 22, -55);
      break;
    case 2:  // bank settings
      gear(p, QPointF(13, 13), 11, 8, 8, QColor(130, 140, 160));
      gear(p, QPointF(24, 24), 7, 5, 6, kOrange);
      break;
    case 4:  // add a question
      sheet(p, QRectF(4, 2, 20, 26));
      plusBadge(p, QPointF(23, 23));
      break;
    case 6:  // users
      person(p, QPointF(21, 18), 0.9, QColor(120, 160, 210));
      person(p, QPointF(12, 22), 1.0, kBlue);
      break;
    case 7:  // new bank
      cylinder(p, QRectF(4, 4, 20, 24), QColor(90, 140, 200));
      plusBadge(p, QPointF(23, 23));
      break;
    case 8:  // open bank
      folder(p, true);
      break;
    case 12:  // import
      sheet(p, QRectF(10, 3, 19, 25));
      arrow(p, QPointF(2, 20), QPointF(17, 20), kGreen);
      break;
    case 13:  // help
      roundSign(p, QStringLiteral("?"), kBlue);
      break;
    case 14:  // smart composition
      p.setPen(QPen(kInk, 3.2, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(5, 28), QPointF(20, 13));
      p.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(17, 16), QPointF(20, 13));
      star(p, QPointF(23, 9), 7, QColor(250, 200, 40));
      star(p, QPointF(9, 8), 3.5, QColor(250, 200, 40));
      star(p, QPointF(27, 22), 3, QColor(250, 200, 40));
      break;
    case 15:  // about
      roundSign(p, QStringLiteral("i"), QColor(40, 130, 120));
      break;
    default:
      break;
  }
}

// The 32-unit grid is scaled to the side, so on a 16-pixel icon each unit is half a pixel.
QPixmap navigationPixmap(int index, int side) {
  QPixmap pixmap(side, side);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(side / qreal(kGrid), side / qreal(kGrid));
  drawNavigationImage(p, index);
  return pixmap;
}

void skyBackground(QPainter& p, const QSize& size, const QColor& top, const QColor& bottom) {
  QLinearGradient g(0, 0, 0, size.height());
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  p.fillRect(QRect(QPoint(0, 0), size), g);
}

// A stack of books and an exam paper, drawn on a 448 x 296 stage.
void deskScene(QPainter& p) {
  const QColor covers[] = {QColor(180, 60, 60), QColor(60, 110, 170), QColor(70, 150, 90),
                           QColor(200, 150, 50)};
  // Four books are stacked upward 26 units apart, each 8 units shorter and 4 further right than
  // the one below. The top one, i = 3, sits at x 52, y 142 and is 146 wide.
  for (int i = 0; i < 4; ++i) {
    QRectF book(40 + i * 4, 220 - i * 26, 170 - i * 8, 24);
    p.setPen(QPen(covers[i].darker(150), 1));
    p.setBrush(covers[i]);
    p.drawRoundedRect(book, 3, 3);
    p.setBrush(QColor(250, 246, 232));
    p.drawRect(QRectF(book.right() - 10, book.top() + 3, 8, book.height() - 6));
    p.setPen(QPen(covers[i].lighter(160), 2));
    p.drawLine(QPointF(book.left() + 16, book.center().y()), QPointF(book.left() + 60, book.center().y()));
  }
  // The paper is rotated 6 degrees about its top-left corner at (300, 40). save and restore keep
  // that rotation off the pencil.
  p.save();
  p.translate(300, 40);
  p.rotate(6);
  p.setPen(QPen(QColor(120, 120, 130), 1));
  p.setBrush(kPaper);
  p.drawRect(QRectF(0, 0, 120, 170));
  p.setPen(QPen(kInk, 2));
  p.drawLine(QPointF(30, 18), QPointF(90, 18));
  p.setPen(QPen(QColor(150, 160, 175), 1));
  for (int row = 0; row < 11; ++row) {
    const qreal y = 38 + row * 12;
    p.drawLine(QPointF(12, y), QPointF(row % 4 == 0 ? 60 : 108, y));
  }
  p.setPen(QPen(kRed, 2));
  p.drawLine(QPointF(90, 60), QPointF(96, 68));
  p.drawLine(QPointF(96, 68), QPointF(108, 50));
  p.restore();
  pencil(p, QPointF(268, 250), 120, -28);
}

}  // namespace

// The image is rendered at four sizes, so Qt picks the nearest one rather than stretching a single
// pixmap.
QIcon navigationImage(int index) {
  QIcon icon;
  for (int side : {16, 24, 32, 48}) icon.addPixmap(navigationPixmap(index, side));
  return icon;
}

QPixmap mainPicture(const QSize& size) {
  QPixmap pixmap(size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  skyBackground(p, size, QColor(214, 230, 246), QColor(246, 248, 252));
  // The design stage is 448 by 296, so any other size stretches the scene to fit.
  p.scale(size.width() / 448.0, size.height() / 296.0);
  deskScene(p);
  QFont f = p.font();
  f.setPixelSize(22);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(40, 70, 120));
  p.drawText(QRectF(24, 14, 260, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quorlin题库管理系统"));
  return pixmap;
}

QPixmap splashPicture(const QSize& size) {
  QPixmap pixmap(size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  skyBackground(p, size, QColor(34, 70, 140), QColor(110, 160, 220));
  p.scale(size.width() / 407.0, size.height() / 270.0);
  p.setPen(Qt::NoPen);
  // Seven translucent circles follow one another, each 20 units left, 12 lower and 6 smaller than
  // the last, with alpha rising from 18 to 42.
  for (int i = 0; i < 7; ++i) {
    p.setBrush(QColor(255, 255, 255, 18 + i * 4));
    p.drawEllipse(QPointF(330 - i * 20, 40 + i * 12), 70 - i * 6, 70 - i * 6);
  }
  p.save();
  p.translate(-20, 40);
  p.scale(0.8, 0.8);
  deskScene(p);
  p.restore();
  QFont f = p.font();
  f.setPixelSize(28);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRectF(20, 20, 370, 44), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quorlin题库管理系统"));
  f.setPixelSize(14);
  f.setBold(false);
  p.setFont(f);
  p.drawText(QRectF(22, 62, 370, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("题库管理 · 手动组卷 · 智能组卷"));
  return pixmap;
}

QPixmap loginPicture(const QSize& size) {
  QPixmap pixmap(size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  skyBackground(p, size, QColor(232, 240, 250), QColor(200, 218, 240));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 90));
  // These circles are sized from the pixmap's height and placed by proportion, so they follow any
  // size without a fixed stage.
  p.drawEllipse(QPointF(size.width() * 0.9, size.height() * 0.1), size.height() * 0.6, size.height() * 0.6);
  p.setBrush(QColor(52, 110, 196, 40));
  p.drawEllipse(QPointF(size.width() * 0.05, size.height()), size.height() * 0.5, size.height() * 0.5);
  p.save();
  p.translate(size.width() - 64, size.height() - 60);
  p.scale(1.6, 1.6);
  person(p, QPointF(16, 20), 1.0, QColor(52, 110, 196, 120));
  p.restore();
  return pixmap;
}

QPixmap userManagerPicture(const QSize& size) {
  QPixmap pixmap(size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  skyBackground(p, size, QColor(236, 242, 250), QColor(210, 224, 242));
  p.setPen(QPen(QColor(255, 255, 255, 120), 1));
  for (int y = 6; y < size.height(); y += 12) p.drawLine(0, y, size.width(), y);
  return pixmap;
}

QPixmap userButtonFace(UserButton button, const QSize& size) {
  QPixmap pixmap(size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Add is green, Modify blue and any other button red; the caption follows the same choice.
  QColor colour = button == UserButton::Add ? kGreen : button == UserButton::Modify ? kBlue : kRed;
  QLinearGradient g(0, 0, 0, size.height());
  g.setColorAt(0, colour.lighter(140));
  g.setColorAt(1, colour);
  p.setPen(QPen(colour.darker(140), 1));
  p.setBrush(g);
  p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 4, 4);
  QFont f = p.font();
  // The text is half the face's height but never under 9 pixels: a 24-pixel face gets 12, a
  // 14-pixel face gets 9.
  f.setPixelSize(qMax(9, size.height() / 2));
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  const QString caption = button == UserButton::Add      ? QStringLiteral("添加")
                          : button == UserButton::Modify ? QStringLiteral("修改")
                                                         : QStringLiteral("删除");
  p.drawText(QRectF(0, 0, size.width(), size.height()), Qt::AlignCenter, caption);
  return pixmap;
}

}  // namespace quorlin::app::pictures
