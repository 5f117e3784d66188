// The window of the plane: drag and wheel zooms, pans, resizes and the
// history of views, each drawing the curve list again over the new window.
#include <cmath>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRubberBand>

#include "gui/plotter.h"
#include "gui/preferences.h"
#include "gui_support.h"
#include "scan/view.h"

// Drives the panel with mouse, wheel and key events on its plane, then checks the view, the edits
// and the pixels against a headless drawing of the same curves over the expected window. The view
// is already changed when the event returns, so it may be read at once, but the image is compared
// only after WaitIdle, since drawing goes on after the event. The expected numbers start from a
// window of -5 to 5 both ways on a 500 x 500 plane, where a pixel is 0.02 units and y grows
// upwards while rows grow down.
class ViewTest : public TPanelTest {
  Q_OBJECT

private slots:
  void DragZoomDrawsTheListOverTheRectangle() {
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    // Dragged from lower right to upper left, so the corners have to be put in order: columns 100
    // and 300 give x -3 and 1, rows 400 and 150 give y -3 and 2.
    Drag(&Panel->PlaneWindow(), {300, 400}, {100, 150}, Qt::LeftButton);
    QVERIFY(WaitIdle(*Panel));
    const TWindow zoomed{-3, 1, -3, 2};
    QVERIFY(Panel->Plotter().View() == zoomed);
    QVERIFY(EditsWindow(*Panel) == zoomed);
    QVERIFY(Pixels(Panel->Draw2D().Image1) == HeadlessList({DefaultCurve()}, zoomed));

    // A click zooms nothing.
    Drag(&Panel->PlaneWindow(), {10, 10}, {12, 13}, Qt::LeftButton);
    // A move of 2 by 3 pixels counts as a click: no drawing may have started, so there is nothing
    // to wait for.
    QVERIFY(!Panel->Plotter().Drawing());
    QVERIFY(Panel->Plotter().View() == zoomed);
  }

  // A zoom's window is rounded to short decimals within a tenth of a pixel;
  // the picture is drawn for it, the edits show it exactly, and each edit's
  // tooltip its whole text.
  void ZoomsRoundTheWindowToShortDecimals() {
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    QLineEdit* const edits[] = {Form(*Panel).EditX1, Form(*Panel).EditX2, Form(*Panel).EditY1, Form(*Panel).EditY2};
    const QSize sizes[] = {edits[0]->size(), edits[1]->size(), edits[2]->size(), edits[3]->size()};
    Drag(&Panel->PlaneWindow(), {210, 60}, {440, 420}, Qt::LeftButton); // x from is -0.7999999999999998 exactly
    QVERIFY(WaitIdle(*Panel));
    const TWindow zoomed{-0.8, 3.8, -3.4, 3.8};
    QVERIFY(Panel->Plotter().View() == zoomed);
    QCOMPARE(Form(*Panel).EditX1->text(), QStringLiteral("-0.8"));
    QVERIFY(Pixels(Panel->Draw2D().Image1) == HeadlessList({DefaultCurve()}, zoomed));

    for (int notch = 0; notch < 5; ++notch) {
      const TWindow before = Panel->Plotter().View();
      // The notches follow each other without a wait, so a zoom can arrive while the drawing for
      // the previous one is still running.
      Wheel(&Panel->PlaneWindow(), {137, 362}, 1);
      const TWindow exact = ZoomAbout(before, 500, 500, 137, 362, WheelZoomFactor);
      const TWindow& view = Panel->Plotter().View();
      // The plane is 500 pixels wide, so a 5000th of the window's width is a tenth of a pixel.
      const double tenth = (exact.XMax - exact.XMin) / 5000;
      QVERIFY(std::abs(view.XMin - exact.XMin) <= tenth && std::abs(view.XMax - exact.XMax) <= tenth);
      QVERIFY(EditsWindow(*Panel) == view);
    }
    QVERIFY(WaitIdle(*Panel));
    QVERIFY(Pixels(Panel->Draw2D().Image1) == HeadlessList({DefaultCurve()}, Panel->Plotter().View()));
    for (int i = 0; i < 4; ++i) {
      QVERIFY2(edits[i]->text().size() <= 8, qPrintable(edits[i]->text()));
      QCOMPARE(edits[i]->toolTip(), edits[i]->text());
      // The edits must not grow or shrink with the length of their text.
      QCOMPARE(edits[i]->size(), sizes[i]);
    }
  }

  void BackForwardAndHomeWalkTheViews() {
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    TPlaneWindow& plane = Panel->PlaneWindow();
    const TWindow first = Panel->Plotter().View();
    Drag(&plane, {100, 100}, {400, 400}, Qt::LeftButton);
    const TWindow second = Panel->Plotter().View();
    Wheel(&plane, {250, 250}, 1);
    const TWindow third = Panel->Plotter().View();
    QVERIFY(second != first && third != second);

    // Backspace and Alt+Left both step back, here from third to second to first; Alt+Right then
    // returns to second, so Home has a view to leave.
    QTest::keyClick(&plane, Qt::Key_Backspace);
    QVERIFY(Panel->Plotter().View() == second);
    QTest::keyClick(&plane, Qt::Key_Left, Qt::AltModifier);
    QVERIFY(Panel->Plotter().View() == first);
    QTest::keyClick(&plane, Qt::Key_Right, Qt::AltModifier);
    QVERIFY(Panel->Plotter().View() == second);
    QTest::keyClick(&plane, Qt::Key_Home);
    QVERIFY(Panel->Plotter().View() == first);
    QVERIFY(EditsWindow(*Panel) == first);
    QVERIFY(WaitIdle(*Panel));
    QVERIFY(Pixels(Panel->Draw2D().Image1) == HeadlessList({DefaultCurve()}, first));
  }

  void WheelZoomKeepsTheWorldPointUnderTheCursor() {
    const QPoint at(137, 362);
    // Reads the view anew at each call, so the same pixel can be mapped before and after the zoom.
    // In the starting window it is x = -5 + 10 * 137 / 500 = -2.26 and y = 5 - 10 * 362 / 500 =
    // -2.24.
    auto world = [this, at] {
      const TWindow& w = Panel->Plotter().View();
      return QPointF(w.XMin + (w.XMax - w.XMin) * at.x() / 500, w.YMax - (w.YMax - w.YMin) * at.y() / 500);
    };
    const QPointF before = world();
    Wheel(&Panel->PlaneWindow(), at, 2);
    const QPointF after = world();
    // Within a tenth of a pixel: the window's bounds are rounded to short decimals.
    const double tenth = 10 / 1.5625 / 5000;
    QVERIFY(std::abs(after.x() - before.x()) <= tenth && std::abs(after.y() - before.y()) <= tenth);
    // Two notches divide the width by 1.25 twice, from 10 to 6.4. Both bounds may be rounded by a
    // tenth of a pixel, hence twice the tolerance.
    QVERIFY(std::abs(Panel->Plotter().View().XMax - Panel->Plotter().View().XMin - 10 / 1.5625) <= 2 * tenth);

    // Beyond what doubles resolve: refused with a note, nothing changes.
    const TWindow view = Panel->Plotter().View();
    // 200 notches would shrink the width to about 1e-19, far below the spacing of doubles near
    // -2.26, so the two bounds would coincide.
    Wheel(&Panel->PlaneWindow(), at, 200);
    QVERIFY(Panel->Plotter().View() == view);
    QVERIFY(!Panel->Plotter().Drawing());
    QVERIFY(Form(*Panel).StatusLine->text().startsWith(QStringLiteral("Not zoomed")));
    QVERIFY(Dialogs->Boxes.empty());
  }

  void PanAndResizeDrawTheListAgain() {
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    // The picture follows the mouse, so the window moves the other way: 50 pixels right take 1
    // from x, 20 pixels up take 0.4 from y.
    Drag(&Panel->PlaneWindow(), {200, 200}, {250, 180}, Qt::RightButton);
    const TWindow panned{-6, 4, -5.4, 4.6};
    QVERIFY(Panel->Plotter().View() == panned);
    // The key moves the window by a tenth of its width, 1 unit here, and leaves y alone.
    QTest::keyClick(&Panel->PlaneWindow(), Qt::Key_Right);
    const TWindow right{-5, 5, -5.4, 4.6};
    QVERIFY(Panel->Plotter().View() == right);
    QVERIFY(WaitIdle(*Panel));
    QVERIFY(Pixels(Panel->Draw2D().Image1) == HeadlessList({DefaultCurve()}, right));

    Panel->PlaneWindow().resize(600, 400);
    QVERIFY(WaitIdle(*Panel));
    QCOMPARE(Panel->Draw2D().Image1.Width(), 600);
    QCOMPARE(Panel->Draw2D().Image1.Height(), 400);
    // Without equal aspect a resize keeps the window and only stretches the pixels.
    QVERIFY(Panel->Plotter().View() == right);
    QVERIFY(Pixels(Panel->Draw2D().Image1) == HeadlessList({DefaultCurve()}, right, 600, 400));
  }

  // Equal aspect on a 600 x 400 plane: the resize widens the drawn window
  // for the new raster, in place of the old one in the history.
  void ResizeUnderEqualAspectWidensTheWindow() {
    Panel->ApplyPreferences({TAxesStyle::Described, TAspect::Equal, TMessageLanguage::Czech, false});
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    Panel->PlaneWindow().resize(600, 400);
    QVERIFY(WaitIdle(*Panel));
    // The height of 10 stays and the width becomes 10 * 600 / 400 = 15, about the same centre.
    const TWindow widened{-7.5, 7.5, -5, 5};
    QVERIFY(Panel->Plotter().View() == widened);
    QVERIFY(EditsWindow(*Panel) == widened);
    QVERIFY(Pixels(Panel->Draw2D().Image1) == HeadlessList({DefaultCurve()}, widened, 600, 400));
    // Had the resize recorded a view of its own, this step would bring back -5 to 5.
    QTest::keyClick(&Panel->PlaneWindow(), Qt::Key_Backspace);
    QCOMPARE(Form(*Panel).StatusLine->text(), QStringLiteral("No earlier view."));
  }

  // While dragged, the rectangle spans the larger of the mouse's moves as
  // fractions of the sides, in the raster's ratio; the zoom takes it.
  void ZoomRectangleUnderEqualAspectKeepsTheRatio() {
    Panel->ApplyPreferences({TAxesStyle::Described, TAspect::Equal, TMessageLanguage::Czech, false});
    TPlaneWindow& plane = Panel->PlaneWindow();
    plane.resize(600, 400);
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    QVERIFY(Panel->Plotter().View() == TWindow({-7.5, 7.5, -5, 5}));
    const QRubberBand* band = plane.findChild<QRubberBand*>();
    const struct {
      QPoint From, To, Corner;
      TWindow Zoomed;
    } drags[] = {
        {{100, 100}, {250, 350}, {475, 350}, {-5, 4.375, -3.75, 2.5}},
        // Up and to the left: 96 of 600 across outweighs 14 of 400 down.
        {{472, 344}, {376, 330}, {376, 280}, {0.875, 2.375, -2.875, -1.875}},
    };
    // The order matters, as the second drag starts in the window the first one left. In the first,
    // 250 of 400 down outweighs 150 of 600 across, so the width becomes 0.625 * 600 = 375 pixels
    // and the corner's column 100 + 375 = 475.
    for (const auto& drag : drags) {
      Mouse(&plane, QEvent::MouseButtonPress, drag.From, Qt::LeftButton, Qt::LeftButton);
      // As in Qt's own events, a move names no button and lists the left one as held. The band is
      // checked before the release, while the drag is still on.
      Mouse(&plane, QEvent::MouseMove, drag.To, Qt::NoButton, Qt::LeftButton);
      QCOMPARE(band->geometry(), QRect(drag.From, drag.Corner).normalized());
      Mouse(&plane, QEvent::MouseButtonRelease, drag.To, Qt::LeftButton, Qt::NoButton);
      QVERIFY(WaitIdle(*Panel));
      QVERIFY(Panel->Plotter().View() == drag.Zoomed);
    }
  }

  void StartWithAnotherWindowDrawsTheListOverItFirst() {
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    Form(*Panel).EditX1->setText(QStringLiteral("-2"));
    Form(*Panel).EditY2->setText(QStringLiteral("3"));
    Form(*Panel).ComboBoxEq->setEditText(QStringLiteral("x-y"));
    // The second start adds its curve to the list, and takes the two changed bounds from the edits
    // with the other two as they were.
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    TCurve line;
    line.Equation = "x-y";
    QCOMPARE(Panel->Plotter().Curves().size(), std::size_t(2));
    // The first curve must appear over the new window too, drawn before the line.
    QVERIFY(Pixels(Panel->Draw2D().Image1) == HeadlessList({DefaultCurve(), line}, {-2, 5, -5, 3}));
  }
};

namespace {
// Nothing reads the constant; its initialiser registers the class at program start.
const bool Registered = RegisterTests<ViewTest>("ViewTest");
} // namespace

#include "gui_view_test.moc"
