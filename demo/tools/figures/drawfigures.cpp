// Draws the figures used by the demo papers: a triangle-counting figure, a bar chart, a
// dot-rotation series with its four answer figures and a small square for an inline option.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

const QColor Ink(0x1f, 0x29, 0x37);
const QColor Accent(0x25, 0x63, 0xeb);

QImage canvas(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(Qt::white);
  return image;
}

bool save(const QImage &image, const QDir &dir, const char *name) {
  const bool ok = image.save(dir.filePath(QString::fromLatin1(name)), "PNG");
  std::printf("%s %s\n", ok ? "wrote" : "FAILED", name);
  return ok;
}

// A triangle with two lines from the apex to its base and one line across: 12 triangles.
QImage triangles() {
  QImage image = canvas(420, 320);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Ink, 3));
  const QPointF a(210, 30), b(40, 290), c(380, 290);
  const QPointF d(153.3, 290), e(266.7, 290);
  p.drawPolygon(QPolygonF({a, b, c}));
  p.drawLine(a, d);
  p.drawLine(a, e);
  // The line across joins the midpoints of the two sides.
  p.drawLine(QPointF((a.x() + b.x()) / 2, (a.y() + b.y()) / 2), QPointF((a.x() + c.x()) / 2, (a.y() + c.y()) / 2));
  QFont f = p.font();
  f.setPixelSize(18);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Ink);
  p.drawText(QPointF(203, 22), QStringLiteral("A"));
  p.drawText(QPointF(22, 305), QStringLiteral("B"));
  p.drawText(QPointF(386, 305), QStringLiteral("C"));
  return image;
}

// Applications received by a district office, in hundreds, 2019 to 2023.
QImage chart() {
  const int values[] = {24, 30, 27, 36, 33};
  const char *years[] = {"2019", "2020", "2021", "2022", "2023"};
  QImage image = canvas(560, 360);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QFont f = p.font();
  f.setPixelSize(17);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Ink);
  p.drawText(QRectF(0, 8, 560, 26), Qt::AlignCenter, QStringLiteral("Applications received (in hundreds)"));

  const QRectF plot(70, 50, 460, 250);
  f.setPixelSize(13);
  f.setBold(false);
  p.setFont(f);
  for (int v = 0; v <= 40; v += 10) {
    const double y = plot.bottom() - plot.height() * v / 40.0;
    p.setPen(QPen(QColor(0xd1, 0xd5, 0xdb), 1, v == 0 ? Qt::SolidLine : Qt::DashLine));
    p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    p.setPen(Ink);
    p.drawText(QRectF(20, y - 9, 42, 18), Qt::AlignRight | Qt::AlignVCenter, QString::number(v));
  }
  p.setPen(QPen(Ink, 2));
  p.drawLine(plot.bottomLeft(), plot.topLeft());
  p.drawLine(plot.bottomLeft(), plot.bottomRight());

  const double slot = plot.width() / 5;
  for (int i = 0; i < 5; ++i) {
    const double h = plot.height() * values[i] / 40.0;
    const QRectF bar(plot.left() + i * slot + slot * 0.22, plot.bottom() - h, slot * 0.56, h);
    p.fillRect(bar, Accent);
    p.setPen(Ink);
    p.drawText(QRectF(bar.left() - 10, bar.top() - 22, bar.width() + 20, 18), Qt::AlignCenter,
               QString::number(values[i]));
    p.drawText(QRectF(bar.left() - 10, plot.bottom() + 8, bar.width() + 20, 18), Qt::AlignCenter,
               QString::fromLatin1(years[i]));
  }
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRectF(0, 330, 560, 22), Qt::AlignCenter, QStringLiteral("Year"));
  return image;
}

// One square frame with its dot in a corner: 0 top-left, 1 top-right, 2 bottom-right,
// 3 bottom-left, 4 centre.
void frame(QPainter &p, const QRectF &box, int corner) {
  p.setPen(QPen(Ink, 3));
  p.setBrush(Qt::NoBrush);
  p.drawRect(box);
  const double inset = box.width() * 0.22;
  QPointF at;
  switch (corner) {
  case 0:
    at = box.topLeft() + QPointF(inset, inset);
    break;
  case 1:
    at = box.topRight() + QPointF(-inset, inset);
    break;
  case 2:
    at = box.bottomRight() + QPointF(-inset, -inset);
    break;
  case 3:
    at = box.bottomLeft() + QPointF(inset, -inset);
    break;
  default:
    at = box.center();
    break;
  }
  p.setPen(Qt::NoPen);
  p.setBrush(Accent);
  p.drawEllipse(at, box.width() * 0.1, box.width() * 0.1);
  // A short stroke that turns with the dot, so no two answer figures look alike.
  p.setPen(QPen(Ink, 3));
  p.drawLine(box.center(), at);
}

QImage series() {
  QImage image = canvas(520, 140);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < 3; ++i)
    frame(p, QRectF(20 + i * 125, 20, 100, 100), i);
  p.setPen(QPen(Ink, 3, Qt::DashLine));
  p.setBrush(Qt::NoBrush);
  const QRectF last(395, 20, 100, 100);
  p.drawRect(last);
  QFont f = p.font();
  f.setPixelSize(48);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Ink);
  p.drawText(last, Qt::AlignCenter, QStringLiteral("?"));
  return image;
}

QImage answerFigure(int corner) {
  QImage image = canvas(120, 120);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  frame(p, QRectF(10, 10, 100, 100), corner);
  return image;
}

// Kept tiny: it travels inline in the paper as a data address.
QImage square() {
  QImage image = canvas(48, 48);
  QPainter p(&image);
  p.setPen(QPen(Ink, 3));
  p.setBrush(QColor(0xbf, 0xdb, 0xfe));
  p.drawRect(QRectF(8.5, 8.5, 31, 31));
  return image;
}

} // namespace

int main(int argc, char *argv[]) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: drawfigures ASSETS_DIR\n");
    return 2;
  }
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  bool ok = save(triangles(), dir, "reasoning_triangles.png");
  ok = save(chart(), dir, "chart_applications.png") && ok;
  ok = save(series(), dir, "series_dot_rotation.png") && ok;
  ok = save(answerFigure(0), dir, "series_option_top_left.png") && ok;
  ok = save(answerFigure(3), dir, "series_option_bottom_left.png") && ok;
  ok = save(answerFigure(4), dir, "series_option_centre.png") && ok;
  ok = save(answerFigure(2), dir, "series_option_bottom_right.png") && ok;
  ok = save(square(), dir, "option_square.png") && ok;
  return ok ? 0 : 1;
}
