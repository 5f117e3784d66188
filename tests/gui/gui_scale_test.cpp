// The plane on a screen of device pixel ratio 2 (run with QT_SCALE_FACTOR=2;
// skipped at any other ratio): one raster pixel per device pixel, the
// picture the renderer draws at twice the size, the session in logical
// pixels, and the mouse's positions taken to raster pixels.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

#include "draw2d.h"
#include "gui_support.h"
#include "plotter.h"
#include "session.h"
#include "view.h"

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
    Panel->CheckBox1->setChecked(false);
    Panel->Button1->click();
    QVERIFY(WaitIdle(*Panel));
    QVERIFY(Pixels(raster) == Rendered({"--size", "1000x1000", "--no-axes"}));
    const QImage shown = plane.grab().toImage().convertToFormat(QImage::Format_BGR888);
    QCOMPARE(shown.size(), QSize(1000, 1000));
    QVERIFY(memcmp(shown.constScanLine(617), raster.ScanLine(617), 3000) == 0);

    Panel->Button3->click(); // Clear
    Panel->CheckBox1->setChecked(true);
    Panel->Button1->click();
    QVERIFY(WaitIdle(*Panel));
    QVERIFY(Pixels(raster) == Rendered({"--size", "500x500", "--scale", "2"}));
    const TSession session = Panel->Plotter().Session();
    QCOMPARE(session.Width, 500);
    QCOMPARE(session.Height, 500);
  }

  // Positions in logical pixels reach the zooms as raster pixels.
  void MouseZoomsTakeRasterPixels() {
    if (Panel->PlaneWindow().devicePixelRatioF() != 2) QSKIP("needs a device pixel ratio of 2 (QT_SCALE_FACTOR=2)");
    QCOMPARE(Panel->Draw2D().Image1.Width(), 1000);
    Panel->Button1->click();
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
