// The plane on a screen of device pixel ratio 2 (run with QT_SCALE_FACTOR=2;
// skipped at any other ratio): one raster pixel per device pixel, the
// picture the renderer draws at twice the size, the session in logical
// pixels, and the mouse's positions taken to raster pixels.
#include <limits>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

#include "gui/plotter.h"
#include "gui/raster_scale.h"
#include "gui_support.h"
#include "plane/draw2d.h"
#include "scan/view.h"
#include "session/session.h"

namespace {

// The renderer's picture for the arguments, as raster bytes.
TPixels Rendered(const QStringList& arguments) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("p.ppm"));
  const TChildResult run = RunToEnd(QStringLiteral(IMPLICURVE_RENDER), arguments + QStringList{"-o", path});
  if (run.Status != QProcess::NormalExit || run.Code != 0) return {};
  const QImage image = QImage(path).convertToFormat(QImage::Format_BGR888);
  TPixels pixels;
  for (int row = 0; row < image.height(); ++row)
    pixels.insert(pixels.end(), image.constScanLine(row), image.constScanLine(row) + 3 * image.width());
  return pixels;
}

} // namespace

class ScaleTest : public TPanelTest {
  Q_OBJECT

private slots:
  // Without axes the 500 x 500 plane holds exactly the renderer's 1000 x
  // 1000 picture; with them, the renderer's at --scale 2. The window shows
  // the raster one pixel per device pixel.
  void ThePlaneIsTheRenderersPictureAtTwiceTheSize() {
    if (Panel->PlaneWindow().devicePixelRatioF() != 2) QSKIP("needs a device pixel ratio of 2 (QT_SCALE_FACTOR=2)");
    TPlaneWindow& plane = Panel->PlaneWindow();
    QCOMPARE(plane.size(), QSize(500, 500));
    const TRaster& raster = Panel->Draw2D().Image1;
    QCOMPARE(raster.Width(), 1000);
    QCOMPARE(raster.Height(), 1000);
    Form(*Panel).CheckBox1->setChecked(false);
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    QVERIFY(Pixels(raster) == Rendered({"--size", "1000x1000", "--no-axes"}));
    const QImage shown = plane.grab().toImage().convertToFormat(QImage::Format_BGR888);
    QCOMPARE(shown.size(), QSize(1000, 1000));
    QVERIFY(memcmp(shown.constScanLine(617), raster.ScanLine(617), 3000) == 0);

    Form(*Panel).Button3->click(); // Clear
    Form(*Panel).CheckBox1->setChecked(true);
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    QVERIFY(Pixels(raster) == Rendered({"--size", "500x500", "--scale", "2"}));
    const TSession session = Panel->Plotter().Session();
    QCOMPARE(session.Width, 500);
    QCOMPARE(session.Height, 500);
  }

  // Run at every ratio: the raster for a plane and a ratio.
  void RasterSizeForEachRatio() {
    struct TCase {
      int Width, Height;
      double Ratio;
      TRasterScale Expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const TCase cases[] = {
        {500, 500, 1, {500, 500, 1, 1}},       {500, 500, 2, {1000, 1000, 2, 2}}, {500, 300, 1.5, {750, 450, 1.5, 2}},
        {500, 500, 1.25, {625, 625, 1.25, 1}}, {8192, 7, 2, {16384, 14, 2, 2}},   {8193, 7, 2, {8193, 7, 1, 1}},
        {7, 5462, 3, {7, 5462, 1, 1}},         {500, 500, 0, {500, 500, 1, 1}},   {500, 500, nan, {500, 500, 1, 1}},
        {501, 500, 1.5, {752, 750, 1.5, 2}},
    };
    for (const TCase& c : cases) {
      const TRasterScale scale = ScaleForRatio(c.Width, c.Height, c.Ratio);
      QCOMPARE(scale.Width, c.Expected.Width);
      QCOMPARE(scale.Height, c.Expected.Height);
      QCOMPARE(scale.Ratio, c.Expected.Ratio);
      QCOMPARE(scale.Marks, c.Expected.Marks);
      QCOMPARE(LogicalSide(scale.Width, scale.Ratio), c.Width);
    }
  }

  // A session opened at ratio 2 is drawn at twice its size and saved at it.
  void SessionsKeepLogicalPixels() {
    if (Panel->PlaneWindow().devicePixelRatioF() != 2) QSKIP("needs a device pixel ratio of 2 (QT_SCALE_FACTOR=2)");
    TSession session{{-3, 3, -2, 2}, 300, 200, {DefaultCurve()}};
    Panel->Plotter().Load(session);
    QVERIFY(WaitIdle(*Panel));
    QCOMPARE(Panel->Draw2D().Image1.Width(), 600);
    QCOMPARE(Panel->Draw2D().Image1.Height(), 400);
    const TSession saved = Panel->Plotter().Session();
    QCOMPARE(saved.Width, 300);
    QCOMPARE(saved.Height, 200);
  }

  // Positions in logical pixels reach the zooms as raster pixels.
  void MouseZoomsTakeRasterPixels() {
    if (Panel->PlaneWindow().devicePixelRatioF() != 2) QSKIP("needs a device pixel ratio of 2 (QT_SCALE_FACTOR=2)");
    QCOMPARE(Panel->Draw2D().Image1.Width(), 1000);
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    Drag(&Panel->PlaneWindow(), {300, 400}, {100, 150}, Qt::LeftButton);
    QVERIFY(Panel->Plotter().View() == TWindow({-3, 1, -3, 2}));
    QVERIFY(WaitIdle(*Panel));
    const TWindow before = Panel->Plotter().View();
    Wheel(&Panel->PlaneWindow(), {100, 50}, 1);
    QVERIFY(Panel->Plotter().View() ==
            RoundWindow(ZoomAbout(before, 1000, 1000, 200, 100, WheelZoomFactor), 1000, 1000));
    QVERIFY(WaitIdle(*Panel));
  }
};

namespace {
const bool Registered = RegisterTests<ScaleTest>("ScaleTest");
} // namespace

#include "gui_scale_test.moc"
