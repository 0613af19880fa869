// Writes the suite's icon at build time:
//   make_icons <folder>
// makes <folder>/tavolin.svg and <folder>/<N>x<N>/tavolin.png for the sizes
// the desktop's icon themes look up. Both are drawn from one list of shapes,
// so the pictures cannot drift apart.
//   make_icons --dedication <file>
// draws the picture of the dedication screen from the same shapes.
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QString>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The icon on a 64 by 64 grid: a scatter of points with its fitted line.
struct Shape {
  enum Kind { RoundedSquare, Stroke, Dot } kind;
  std::vector<QPointF> points;  // square: top-left and bottom-right; stroke: the path; dot: the centre
  double size;                  // square: corner radius; stroke: width; dot: radius
  const char* color;
};

const std::vector<Shape>& IconShapes() {
  static const std::vector<Shape> shapes = {
      {Shape::RoundedSquare, {{4, 4}, {60, 60}}, 11, "#1f4e79"},
      {Shape::Stroke, {{14, 12}, {14, 50}, {52, 50}}, 3.5, "#ffffff"},
      {Shape::Stroke, {{18, 45}, {50, 19}}, 2.5, "#9fd3ff"},
      {Shape::Dot, {{21, 40}}, 3.4, "#ffc93c"},
      {Shape::Dot, {{27, 41}}, 3.4, "#ffc93c"},
      {Shape::Dot, {{31, 33}}, 3.4, "#ffc93c"},
      {Shape::Dot, {{38, 32}}, 3.4, "#ffc93c"},
      {Shape::Dot, {{42, 24}}, 3.4, "#ffc93c"},
      {Shape::Dot, {{48, 23}}, 3.4, "#ffc93c"},
  };
  return shapes;
}

std::string Svg() {
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">\n"
      "  <title>Tavolin</title>\n";
  auto num = [](double v) { return QString::number(v, 'g', 6).toStdString(); };
  for (const Shape& sh : IconShapes()) {
    switch (sh.kind) {
      case Shape::RoundedSquare: {
        const QPointF a = sh.points[0], b = sh.points[1];
        s += "  <rect x=\"" + num(a.x()) + "\" y=\"" + num(a.y()) + "\" width=\"" + num(b.x() - a.x()) +
             "\" height=\"" + num(b.y() - a.y()) + "\" rx=\"" + num(sh.size) + "\" fill=\"" + sh.color + "\"/>\n";
        break;
      }
      case Shape::Stroke: {
        std::string points;
        for (const QPointF& p : sh.points) points += (points.empty() ? "" : " ") + num(p.x()) + "," + num(p.y());
        s += "  <polyline points=\"" + points + "\" fill=\"none\" stroke=\"" + sh.color + "\" stroke-width=\"" +
             num(sh.size) + "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
        break;
      }
      case Shape::Dot:
        s += "  <circle cx=\"" + num(sh.points[0].x()) + "\" cy=\"" + num(sh.points[0].y()) + "\" r=\"" + num(sh.size) +
             "\" fill=\"" + sh.color + "\"/>\n";
        break;
    }
  }
  return s + "</svg>\n";
}

QImage Png(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 64.0, size / 64.0);
  for (const Shape& sh : IconShapes()) {
    const QColor color(sh.color);
    switch (sh.kind) {
      case Shape::RoundedSquare:
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawRoundedRect(QRectF(sh.points[0], sh.points[1]), sh.size, sh.size);
        break;
      case Shape::Stroke: {
        QPainterPath path(sh.points[0]);
        for (size_t i = 1; i < sh.points.size(); ++i) path.lineTo(sh.points[i]);
        p.setPen(QPen(color, sh.size, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        break;
      }
      case Shape::Dot:
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(sh.points[0], sh.size, sh.size);
        break;
    }
  }
  return image;
}

// The dedication picture: the icon's plot on a card, under a sky with a
// rising sun, as the suite's other pictures are drawn (plain shapes, the
// icon's colours).
QImage DedicationPicture() {
  QImage image(204, 254, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, 254);
  sky.setColorAt(0, QColor("#9fd3ff"));
  sky.setColorAt(1, QColor("#ffffff"));
  p.fillRect(image.rect(), sky);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor("#ffc93c"));
  p.drawEllipse(QPointF(150, 62), 30, 30);
  p.setPen(QPen(QColor("#ffc93c"), 4, Qt::SolidLine, Qt::RoundCap));
  for (int k = 0; k < 8; ++k) {
    const double a = k * 3.14159265358979 / 4;
    p.drawLine(QPointF(150 + 38 * std::cos(a), 62 + 38 * std::sin(a)),
               QPointF(150 + 50 * std::cos(a), 62 + 50 * std::sin(a)));
  }
  p.drawImage(QRectF(22, 110, 128, 128), Png(128));
  p.setPen(QPen(QColor("#1f4e79"), 3));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(1.5, 1.5, 201, 251));
  return image;
}

bool Write(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: make_icons <folder> | make_icons --dedication <file>\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (std::string(argv[1]) == "--dedication") {
    if (argc != 3) return 2;
    QSaveFile file(QString::fromLocal8Bit(argv[2]));
    if (file.open(QIODevice::WriteOnly) && DedicationPicture().save(&file, "BMP") && file.commit()) return 0;
    std::fprintf(stderr, "make_icons: cannot write %s\n", argv[2]);
    return 1;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  bool ok = QDir().mkpath(folder) && Write(folder + "/tavolin.svg", QByteArray::fromStdString(Svg()));
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    const QString sub = folder + QString("/%1x%1").arg(size);
    QSaveFile file(sub + "/tavolin.png");
    ok = QDir().mkpath(sub) && file.open(QIODevice::WriteOnly) && Png(size).save(&file, "PNG") && file.commit() && ok;
    if (!ok) std::fprintf(stderr, "make_icons: cannot write %s/tavolin.png\n", qPrintable(sub));
  }
  return ok ? 0 : 1;
}
