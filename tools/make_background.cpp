// Paints the main window's background picture: a water mill by a river under an evening sky.
// Usage: make_background OUTPUT.bmp

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>

namespace {

// The sky, the hills' and river's outer edges follow these sizes. The sun, clouds, mill and trees
// stand at fixed pixel positions and would not move with them.
constexpr int kWidth = 1600;
constexpr int kHeight = 1000;

// Must be painted first: it fills the whole canvas, and a new QImage starts with undefined pixels.
// The gradient ends at y = 600, and below that its last colour carries on.
void PaintSky(QPainter& p) {
  QLinearGradient sky(0, 0, 0, kHeight * 0.6);
  sky.setColorAt(0.0, QColor(58, 88, 140));
  sky.setColorAt(0.55, QColor(196, 150, 120));
  sky.setColorAt(1.0, QColor(246, 206, 140));
  p.fillRect(0, 0, kWidth, kHeight, sky);
  QRadialGradient sun(1180, 470, 160);
  sun.setColorAt(0.0, QColor(255, 244, 210, 255));
  sun.setColorAt(0.25, QColor(255, 226, 160, 200));
  // Alpha reaches 0 at radius 160, the radius of the ellipse drawn with it, so the glow has no
  // visible rim.
  sun.setColorAt(1.0, QColor(255, 210, 140, 0));
  // Stays in force after the return; the hills and the river's body rely on it to have no
  // outlines.
  p.setPen(Qt::NoPen);
  p.setBrush(sun);
  p.drawEllipse(QPointF(1180, 470), 160, 160);
  p.setBrush(QColor(255, 250, 235, 120));
  for (int i = 0; i < 6; ++i) {
    const double x = 150 + i * 260;
    // Heights repeat every three clouds: 120, 165, 210.
    const double y = 120 + (i % 3) * 45;
    p.drawEllipse(QPointF(x, y), 120, 22);
    p.drawEllipse(QPointF(x + 70, y - 12), 80, 18);
  }
}

// Three ridges, far to near, with base lines at 520, 575 and 630. Each is filled down to the
// bottom edge, so a nearer one covers the lower part of those behind.
void PaintHills(QPainter& p) {
  const QColor shades[] = {QColor(112, 128, 120), QColor(86, 116, 82), QColor(64, 100, 58)};
  for (int layer = 0; layer < 3; ++layer) {
    QPainterPath hill;
    const double base = 520 + layer * 55;
    hill.moveTo(0, kHeight);
    hill.lineTo(0, base);
    // 1600 divides by 20, so the last point falls exactly on the right edge. A width that does not
    // divide would leave a slanted end.
    for (int x = 0; x <= kWidth; x += 20) {
      // The layer number shifts the phase and stretches the long wave, so ridges do not run
      // parallel. At x = 0 layer 0 gives y = 520 and layer 1 about 525, though their bases differ
      // by 55.
      const double y = base - 40 * std::sin(x / (220.0 + layer * 70) + layer) -
                       18 * std::sin(x / 90.0 + layer * 2);
      hill.lineTo(x, y);
    }
    hill.lineTo(kWidth, kHeight);
    hill.closeSubpath();
    p.setBrush(shades[layer]);
    p.drawPath(hill);
  }
}

void PaintRiver(QPainter& p) {
  QPainterPath river;
  river.moveTo(0, 800);
  river.cubicTo(400, 740, 900, 860, kWidth, 760);
  river.lineTo(kWidth, kHeight);
  river.lineTo(0, kHeight);
  river.closeSubpath();
  QLinearGradient water(0, 740, 0, kHeight);
  water.setColorAt(0.0, QColor(150, 170, 190));
  water.setColorAt(1.0, QColor(52, 78, 104));
  p.setBrush(water);
  p.drawPath(river);
  p.setPen(QPen(QColor(230, 230, 220, 110), 3));
  for (int i = 0; i < 14; ++i) {
    const double y = 830 + i * 11;
    // Spreads the ripples without a random source, so the picture is the same on each run: i = 10
    // gives 1370 % 1300 = 70, hence x = 130.
    const double x = 60 + (i * 137) % 1300;
    p.drawLine(QPointF(x, y), QPointF(x + 90 + (i % 4) * 30, y));
  }
  // Puts back the outline-free state that the trees and the mill's walls expect.
  p.setPen(Qt::NoPen);
}

void PaintMill(QPainter& p) {
  // Stone walls.
  p.setBrush(QColor(176, 160, 136));
  p.drawRect(QRectF(560, 470, 360, 320));
  p.setBrush(QColor(150, 134, 112));
  p.drawRect(QRectF(920, 540, 170, 250));
  // Roofs.
  p.setBrush(QColor(92, 56, 44));
  QPolygonF roof;
  // The eaves reach 20 pixels past the walls on both sides, and their line at 475 lies below the
  // wall top at 470, so no gap shows.
  roof << QPointF(540, 475) << QPointF(740, 330) << QPointF(940, 475);
  p.drawPolygon(roof);
  QPolygonF lowRoof;
  lowRoof << QPointF(905, 545) << QPointF(1005, 470) << QPointF(1105, 545);
  p.drawPolygon(lowRoof);
  // Chimney.
  p.setBrush(QColor(120, 96, 80));
  p.drawRect(QRectF(820, 350, 36, 80));
  // Windows and door.
  p.setBrush(QColor(250, 214, 130));
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 3; ++col) {
      p.drawRect(QRectF(600 + col * 100, 520 + row * 110, 48, 62));
    }
  }
  p.setBrush(QColor(70, 46, 30));
  p.drawRect(QRectF(960, 660, 60, 130));
  // Mill race and water wheel.
  p.setBrush(QColor(90, 70, 52));
  p.drawRect(QRectF(440, 560, 130, 18));
  const QPointF hub(500, 720);
  p.setPen(QPen(QColor(62, 44, 30), 10));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(hub, 120, 120);
  p.drawEllipse(hub, 80, 80);
  p.setPen(QPen(QColor(62, 44, 30), 7));
  for (int spoke = 0; spoke < 12; ++spoke) {
    // Steps of 30 degrees. y grows downward, so spoke 3 points straight down, to (500, 840).
    const double angle = spoke * M_PI / 6;
    p.drawLine(hub, hub + QPointF(120 * std::cos(angle), 120 * std::sin(angle)));
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(62, 44, 30));
  p.drawEllipse(hub, 16, 16);
}

// Each spot is the top of a trunk. The crown is drawn after it and hangs lower: at (150, 640) it
// reaches y = 680 and hides the top 40 pixels of the trunk.
void PaintTrees(QPainter& p) {
  const QPointF spots[] = {{150, 640}, {260, 670}, {1300, 620}, {1420, 650}, {1520, 630}};
  for (const QPointF& spot : spots) {
    p.setBrush(QColor(76, 56, 40));
    p.drawRect(QRectF(spot.x() - 8, spot.y(), 16, 90));
    p.setBrush(QColor(44, 84, 46));
    p.drawEllipse(spot + QPointF(0, -40), 70, 80);
    p.setBrush(QColor(58, 104, 56));
    p.drawEllipse(spot + QPointF(-20, -60), 45, 50);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_background OUTPUT.bmp\n");
    return 2;
  }
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  {
    // The inner block ends the painter before the image is saved.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Back to front: later calls cover earlier ones, so the mill and its wheel stand before the
    // river.
    PaintSky(painter);
    PaintHills(painter);
    PaintRiver(painter);
    PaintTrees(painter);
    PaintMill(painter);
  }
  // The format is named, so the output is a BMP whatever extension the path has.
  if (!image.save(QString::fromLocal8Bit(argv[1]), "BMP")) {
    std::fprintf(stderr, "make_background: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
