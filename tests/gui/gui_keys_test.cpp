// The plane's keys and pan drag: + and - zoom about the centre, a right or
// middle drag moves the shown picture with the mouse, the menu shows every
// entry's key and F1 lists them all.
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

#include "gui/plotter.h"
#include "gui/shortcut_list.h"
#include "gui_support.h"
#include "plane/draw2d.h"
#include "scan/view.h"

namespace {

// The pixel of the shown window at a logical position, as the raster's bytes
// blue, green, red.
std::array<std::uint8_t, 3> Shown(const QImage& image, int x, int y) {
  const QRgb rgb = image.pixel(x, y);
  return {static_cast<std::uint8_t>(qBlue(rgb)), static_cast<std::uint8_t>(qGreen(rgb)),
          static_cast<std::uint8_t>(qRed(rgb))};
}

std::array<std::uint8_t, 3> RasterAt(const TRaster& raster, int x, int y) {
  const std::uint8_t* pixel = raster.ScanLine(y) + 3 * x;
  return {pixel[0], pixel[1], pixel[2]};
}

} // namespace

class KeysTest : public TPanelTest {
  Q_OBJECT

private slots:
  // Each press zooms 1.25 times about the centre through the zoom's
  // rounding; the picture is drawn over the new window.
  void PlusAndMinusZoomAboutTheCentre() {
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    TPlaneWindow& plane = Panel->PlaneWindow();
    QTest::keyClick(&plane, Qt::Key_Plus);
    QVERIFY(Panel->Plotter().View() == TWindow({-4, 4, -4, 4}));
    struct TCase {
      Qt::Key Key;
      Qt::KeyboardModifiers Modifiers;
      double Factor;
    };
    const TCase cases[] = {{Qt::Key_Equal, Qt::NoModifier, 1.25},     {Qt::Key_Plus, Qt::ControlModifier, 1.25},
                           {Qt::Key_Plus, Qt::ShiftModifier, 1.25},   {Qt::Key_Minus, Qt::NoModifier, 0.8},
                           {Qt::Key_Minus, Qt::ControlModifier, 0.8}, {Qt::Key_Minus, Qt::NoModifier, 0.8},
                           {Qt::Key_Minus, Qt::NoModifier, 0.8}};
    for (const TCase& c : cases) {
      const TWindow before = Panel->Plotter().View();
      QTest::keyClick(&plane, c.Key, c.Modifiers);
      const TWindow expected = RoundWindow(ZoomAbout(before, 500, 500, 250, 250, c.Factor), 500, 500);
      QVERIFY(Panel->Plotter().View() == expected);
      QVERIFY(EditsWindow(*Panel) == expected);
    }
    QVERIFY(WaitIdle(*Panel));
    QVERIFY(Pixels(Panel->Draw2D().Image1) == HeadlessList({DefaultCurve()}, Panel->Plotter().View()));
    QVERIFY(Panel->Plotter().View() == TWindow({-5, 5, -5, 5}));
  }

  // While the button is down the picture follows the mouse over white; the
  // release pans by the drag and draws the picture there.
  void PanDragMovesThePictureWithTheMouse() {
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    TPlaneWindow& plane = Panel->PlaneWindow();
    const TRaster& raster = Panel->Draw2D().Image1;
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
      const TWindow before = Panel->Plotter().View();
      Mouse(&plane, QEvent::MouseButtonPress, {100, 100}, button, button);
      Mouse(&plane, QEvent::MouseMove, {160, 70}, Qt::NoButton, button);
      const QImage moved = plane.grab().toImage();
      QVERIFY(!Panel->Plotter().Drawing());
      for (int y = 0; y < 500; y += 7)
        for (int x = 0; x < 500; x += 3) {
          const bool covered = x >= 60 && y < 470;
          const std::array<std::uint8_t, 3> expected =
              covered ? RasterAt(raster, x - 60, y + 30) : std::array<std::uint8_t, 3>{255, 255, 255};
          QVERIFY2(Shown(moved, x, y) == expected, qPrintable(QStringLiteral("at %1, %2").arg(x).arg(y)));
        }
      Mouse(&plane, QEvent::MouseButtonRelease, {160, 70}, button, Qt::NoButton);
      QVERIFY(Panel->Plotter().View() == PanBy(before, 500, 500, 60, -30));
      QVERIFY(WaitIdle(*Panel));
      QVERIFY(Pixels(raster) == HeadlessList({DefaultCurve()}, Panel->Plotter().View()));
      const QImage after = plane.grab().toImage();
      QVERIFY(Shown(after, 0, 499) == RasterAt(raster, 0, 499));
      QVERIFY(Shown(after, 321, 123) == RasterAt(raster, 321, 123));
    }
  }

  // Every entry of the menu shows a key, and the Keyboard Shortcuts box
  // (F1 or the menu) lists each of them with the entry.
  void MenuShowsEveryKeyAndF1ListsThem() {
    TPlaneWindow& plane = Panel->PlaneWindow();
    const QMenu* menu = plane.findChild<QMenu*>();
    QVERIFY(menu);
    const QString list = ShortcutListText();
    int entries = 0;
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      ++entries;
      const QString keys = action->shortcut().toString();
      QVERIFY2(!keys.isEmpty(), qPrintable(action->text()));
      QString entry = action->text();
      entry.remove(QChar(0x2026));
      QVERIFY2(list.contains(keys), qPrintable(keys));
      QVERIFY2(list.contains(entry), qPrintable(entry));
    }
    QCOMPARE(entries, 15);

    QTest::keyClick(&plane, Qt::Key_F1);
    QCOMPARE(Dialogs->Notes.size(), std::size_t(1));
    QCOMPARE(Dialogs->Notes[0].Caption, QStringLiteral("Keyboard Shortcuts"));
    QCOMPARE(Dialogs->Notes[0].Text, list);
    menu->actions().last()->trigger();
    QCOMPARE(Dialogs->Notes.size(), std::size_t(2));
    QVERIFY(Dialogs->Boxes.empty());
  }
};

namespace {
const bool Registered = RegisterTests<KeysTest>("KeysTest");
} // namespace

#include "gui_keys_test.moc"
