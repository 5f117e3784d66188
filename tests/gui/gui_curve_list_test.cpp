// The curve list below the panel's controls, and the undoable changes it
// makes: each change redraws the list, and undo then redo gives the very
// same pictures.
#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUndoStack>

#include "gui/curve_list_panel.h"
#include "gui/parameter_panel.h"
#include "gui/plotter.h"
#include "gui_support.h"
#include "session/session.h"

namespace {

const TWindow StartWindow{-5, 5, -5, 5};

TCurve Circle() {
  TCurve circle = DefaultCurve();
  circle.Equation = "x^2+y^2-9";
  circle.Colour = {200, 0, 0};
  circle.Mode = TDrawMode::Certified;
  return circle;
}

// Two curves drawn from the panel: the first preset, then a red certified circle.
void StartTwo(TControl_Panel& panel, TFakeDialogs& dialogs) {
  Form(panel).Button1->click();
  QVERIFY(WaitIdle(panel));
  dialogs.ColorAnswers.push_back(QColor(200, 0, 0));
  panel.ColorChange();
  Form(panel).CertifiedBox->setChecked(true);
  Form(panel).ComboBoxEq->setEditText(QStringLiteral("x^2+y^2-9"));
  Form(panel).Button1->click();
  QVERIFY(WaitIdle(panel));
}

void DoubleClickAndEnter(TEquationCell* cell, const QString& text) {
  // Sent straight to the box: the cursor of the other tests stays where it is.
  const QPointF at(cell->rect().center());
  QMouseEvent click(QEvent::MouseButtonDblClick, at, cell->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(cell, &click);
  QVERIFY(cell->Editing());
  cell->selectAll();
  QTest::keyClicks(cell, text);
  QTest::keyClick(cell, Qt::Key_Return);
}

} // namespace

class CurveListTest : public TPanelTest {
  Q_OBJECT

private slots:
  // A row per remembered curve; the panel grows below its described
  // controls while it holds curves, and shrinks back on Clear.
  void RowsShowTheRememberedCurves() {
    const QSize size = Panel->size();
    const QRect status = Form(*Panel).StatusLine->geometry(), start = Form(*Panel).Button1->geometry();
    QVERIFY(!Form(*Panel).CurveList->isVisible());
    StartTwo(*Panel, *Dialogs);
    TCurveListPanel& list = *Form(*Panel).CurveList;
    QCOMPARE(list.RowCount(), 2);
    QVERIFY(list.isVisible());
    QCOMPARE(list.Rows[0].Equation->text(), QString::fromLatin1(PresetEquations[0]));
    QCOMPARE(list.Rows[1].Equation->text(), QStringLiteral("x^2+y^2-9"));
    QCOMPARE(list.Rows[0].Mode->text(), QStringLiteral("sign-change"));
    QCOMPARE(list.Rows[1].Mode->text(), QStringLiteral("certified"));
    QVERIFY(list.Rows[0].Visible->isChecked() && list.Rows[1].Visible->isChecked());
    QCOMPARE(list.Rows[1].Swatch->icon().pixmap(16, 12).toImage().pixelColor(4, 4), QColor(200, 0, 0));
    QVERIFY(list.mapTo(Panel.get(), QPoint()).y() >= size.height());
    QCOMPARE(Panel->height(), size.height() + list.height() + 4);
    QCOMPARE(Form(*Panel).StatusLine->geometry(), status);
    QCOMPARE(Form(*Panel).Button1->geometry(), start);

    Form(*Panel).ComboBoxEq->setEditText(QStringLiteral("x>2"));
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    QCOMPARE(list.Rows[2].Mode->text(), QStringLiteral("region"));

    Form(*Panel).Button3->click();
    QCOMPARE(list.RowCount(), 0);
    QVERIFY(!list.isVisible());
    QCOMPARE(Panel->size(), size);
  }

  // A list taller than the screen leaves for the panel scrolls; the panel
  // ends on the screen and the last row can be reached.
  void LongListScrolls() {
    TCurveList curves(60, DefaultCurve());
    Panel->Plotter().InsertCurves(0, curves);
    QVERIFY(WaitIdle(*Panel));
    TCurveListPanel& list = *Form(*Panel).CurveList;
    QCOMPARE(list.RowCount(), 60);
    const QRect screen = Panel->screen()->availableGeometry();
    QVERIFY(Panel->frameGeometry().bottom() <= screen.bottom());
    QScrollArea* scroll = Form(*Panel).CurveScroll;
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    scroll->ensureWidgetVisible(list.Rows.back().Remove);
    const QPoint last = list.Rows.back().Remove->mapTo(scroll->viewport(), QPoint());
    QVERIFY(scroll->viewport()->rect().contains(last));
  }

  // A wider panel widens the box, the bounds, the slider and the status
  // line; at its first size everything stays where it was.
  void PanelGrowsWithItsWidth() {
    Form(*Panel).ComboBoxEq->setEditText(QStringLiteral("x^2+y^2-r"));
    const QRect box = Form(*Panel).ComboBoxEq->geometry(), status = Form(*Panel).StatusLine->geometry();
    const QRect x2 = Form(*Panel).EditX2->geometry(), slider = Form(*Panel).Parameters->Rows[1].Slider->geometry();
    Panel->resize(Panel->width() + 200, Panel->height());
    QCOMPARE(Form(*Panel).ComboBoxEq->width(), box.width() + 200);
    QCOMPARE(Form(*Panel).StatusLine->width(), status.width() + 200);
    QCOMPARE(Form(*Panel).EditX2->width(), x2.width() + 50);
    QVERIFY(Form(*Panel).EditY1->x() > Form(*Panel).EditX2->geometry().right());
    QCOMPARE(Form(*Panel).Parameters->Rows[1].Slider->width(), slider.width() + 200);
    const QFontMetrics metrics(Form(*Panel).EditX1->font());
    QVERIFY(Form(*Panel).EditX1->width() > metrics.horizontalAdvance(QStringLiteral("-0.123456789")));
    Panel->resize(Panel->width() - 200, Panel->height());
    QCOMPARE(Form(*Panel).ComboBoxEq->geometry(), box);
    QCOMPARE(Form(*Panel).EditX2->geometry(), x2);
  }

  // At the panel's first size the bound edit being typed in shows a
  // 12-character number whole, over its neighbour; left, it has its place again.
  void BoundEditWidensWhileTypedIn() {
    Activate(*Panel);
    QLineEdit* edits[] = {Form(*Panel).EditX1, Form(*Panel).EditX2, Form(*Panel).EditY1, Form(*Panel).EditY2};
    QRect places[4];
    for (int i = 0; i < 4; ++i) places[i] = edits[i]->geometry();
    const int twelve = QFontMetrics(edits[0]->font()).horizontalAdvance(QStringLiteral("-0.123456789"));
    for (int typed = 0; typed < 4; ++typed) {
      edits[typed]->setFocus();
      for (int i = 0; i < 4; ++i) {
        if (i != typed) {
          QCOMPARE(edits[i]->geometry(), places[i]);
          continue;
        }
        QCOMPARE(edits[i]->pos(), places[i].topLeft());
        QVERIFY(edits[i]->width() > twelve);
        if (i < 3)
          QCOMPARE(Panel->childAt(places[i + 1].topLeft() + QPoint(2, 4)), edits[i]); // in front of its neighbour
      }
    }
    Form(*Panel).ComboBoxEq->setFocus();
    for (int i = 0; i < 4; ++i) QCOMPARE(edits[i]->geometry(), places[i]);
    edits[3]->setFocus(); // the panel goes with the focus in an edit
  }

  // Each change from the list or the Clear button, undone and redone from
  // either window's keys: the list and the picture follow every step.
  void EachChangeUndoesAndRedoes() {
    struct TCase {
      const char* Name;
      std::function<void(TControl_Panel&, TFakeDialogs&)> Change;
      std::function<TCurveList()> After;
    };
    const TCurve first = DefaultCurve(), circle = Circle();
    TCurve green = circle, hidden = first, edited = circle;
    green.Colour = {0, 160, 0};
    hidden.Visible = false;
    edited.Equation = "x^2+y^2<4";
    edited.Mode = TDrawMode::Region;
    const TCase cases[] = {
        {"recolour",
         [](TControl_Panel& panel, TFakeDialogs& dialogs) {
           dialogs.ColorAnswers.push_back(QColor(0, 160, 0));
           Form(panel).CurveList->Rows[1].Swatch->click();
         },
         [=] {
           return TCurveList{first, green};
         }},
        {"hide", [](TControl_Panel& panel, TFakeDialogs&) { Form(panel).CurveList->Rows[0].Visible->click(); },
         [=] {
           return TCurveList{hidden, circle};
         }},
        {"edit",
         [](TControl_Panel& panel, TFakeDialogs&) {
           DoubleClickAndEnter(Form(panel).CurveList->Rows[1].Equation, QStringLiteral("x^2+y^2<4"));
         },
         [=] {
           return TCurveList{first, edited};
         }},
        {"remove", [](TControl_Panel& panel, TFakeDialogs&) { Form(panel).CurveList->Rows[0].Remove->click(); },
         [=] { return TCurveList{circle}; }},
        {"clear", [](TControl_Panel& panel, TFakeDialogs&) { Form(panel).Button3->click(); },
         [] { return TCurveList{}; }},
    };
    for (const TCase& c : cases) {
      // A panel of its own for each case; the fixture's stays unused.
      auto dialogs = std::make_unique<TFakeDialogs>();
      auto panel = std::make_unique<TControl_Panel>(*dialogs);
      panel->ShowPanel();
      StartTwo(*panel, *dialogs);
      const TCurveList before = panel->Plotter().Curves();
      QVERIFY(before == (TCurveList{first, circle}));
      const TPixels drawn = Pixels(panel->Draw2D().Image1);
      QVERIFY(drawn == HeadlessList(before, StartWindow));

      c.Change(*panel, *dialogs);
      QVERIFY2(WaitIdle(*panel), c.Name);
      QVERIFY2(panel->Plotter().Curves() == c.After(), c.Name);
      const TPixels changed = Pixels(panel->Draw2D().Image1);
      QVERIFY2(changed == HeadlessList(c.After(), StartWindow), c.Name);
      QCOMPARE(Form(*panel).CurveList->RowCount(), static_cast<int>(c.After().size()));

      Activate(panel->PlaneWindow());
      QTest::keyClick(&panel->PlaneWindow(), Qt::Key_Z, Qt::ControlModifier);
      QVERIFY2(WaitIdle(*panel), c.Name);
      QVERIFY2(panel->Plotter().Curves() == before, c.Name);
      QVERIFY2(Pixels(panel->Draw2D().Image1) == drawn, c.Name);
      QCOMPARE(Form(*panel).CurveList->RowCount(), 2);

      Activate(*panel);
      QTest::keyClick(Form(*panel).CurveList, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
      QVERIFY2(WaitIdle(*panel), c.Name);
      QVERIFY2(panel->Plotter().Curves() == c.After(), c.Name);
      QVERIFY2(Pixels(panel->Draw2D().Image1) == changed, c.Name);

      Form(*panel).Undo->undo();
      QVERIFY(WaitIdle(*panel));
      Activate(panel->PlaneWindow());
      QTest::keyClick(&panel->PlaneWindow(), Qt::Key_Y, Qt::ControlModifier);
      QVERIFY2(WaitIdle(*panel), c.Name);
      QVERIFY2(Pixels(panel->Draw2D().Image1) == changed, c.Name);
    }
  }

  // Clear during a Start forgets the curve being drawn; its undo draws that
  // curve whole with the others.
  void UndoOfClearDrawsTheStoppedCurveWhole() {
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    Form(*Panel).ComboBoxEq->setEditText(QStringLiteral("x*y-1"));
    AtRow(*Panel, 20, [this] { Form(*Panel).Button3->click(); });
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    QVERIFY(Panel->Plotter().Curves().empty());
    QCOMPARE(Form(*Panel).Undo->undoText(), QStringLiteral("Clear"));

    Form(*Panel).Undo->undo();
    QVERIFY(WaitIdle(*Panel));
    TCurve hyperbola = DefaultCurve();
    hyperbola.Equation = "x*y-1";
    const TCurveList both{DefaultCurve(), hyperbola};
    QVERIFY(Panel->Plotter().Curves() == both);
    QVERIFY(Pixels(Panel->Draw2D().Image1) == HeadlessList(both, StartWindow));
  }

  // A Start over a new window first draws the list again, its curve listed
  // at once; a Clear then forgets the new curve waiting behind it, and its
  // undo brings it back.
  void UndoOfClearBringsBackAWaitingStart() {
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    Form(*Panel).ComboBoxEq->setEditText(QStringLiteral("x*y-1"));
    Form(*Panel).EditX2->setText(QStringLiteral("6"));
    AtRow(*Panel, 20, [this] {
      QCOMPARE(Panel->Plotter().Curves().size(), std::size_t(2)); // still redrawing the first
      Form(*Panel).Button3->click();
    });
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    QVERIFY(Panel->Plotter().Curves().empty());
    Form(*Panel).Undo->undo();
    QVERIFY(WaitIdle(*Panel));
    TCurve hyperbola = DefaultCurve();
    hyperbola.Equation = "x*y-1";
    const TCurveList both{DefaultCurve(), hyperbola};
    QVERIFY(Panel->Plotter().Curves() == both);
    QVERIFY(Pixels(Panel->Draw2D().Image1) == HeadlessList(both, {-5, 6, -5, 5}));
  }

  // Ctrl+Z in an edit box undoes its text, not the list; an equation that
  // does not read is refused and the row keeps its curve.
  void EditBoxesKeepTheirOwnUndo() {
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    Form(*Panel).CurveList->Rows[0].Visible->click();
    QVERIFY(WaitIdle(*Panel));
    QLineEdit* equation = Form(*Panel).ComboBoxEq->lineEdit();
    Activate(*Panel);
    equation->setFocus();
    equation->end(false);
    QTest::keyClicks(equation, QStringLiteral("+1"));
    QTest::keyClick(equation, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(equation->text(), QString::fromLatin1(PresetEquations[0]));
    QVERIFY(!Panel->Plotter().Curves()[0].Visible);
    QTest::keyClick(equation, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(equation->text(), QString::fromLatin1(PresetEquations[0]) + QStringLiteral("+1"));
    QVERIFY(!Panel->Plotter().Curves()[0].Visible);

    TEquationCell* cell = Form(*Panel).CurveList->Rows[0].Equation;
    DoubleClickAndEnter(cell, QStringLiteral("x+*"));
    QCOMPARE(cell->text(), QString::fromLatin1(PresetEquations[0]));
    QVERIFY(!cell->Editing());
    QCOMPARE(Form(*Panel).Undo->undoText(), QStringLiteral("Hide Curve 1"));

    // The plane's menu offers the same undo.
    const QList<QAction*> menu = Panel->PlaneWindow().findChild<QMenu*>()->actions();
    QCOMPARE(menu.at(0)->text(), QStringLiteral("Undo Hide Curve 1"));
    QCOMPARE(menu.at(0)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    menu.at(0)->trigger();
    QVERIFY(WaitIdle(*Panel));
    QVERIFY(Panel->Plotter().Curves()[0].Visible);
  }

  // A hidden curve is saved hidden and opens hidden, drawn by neither program.
  void VisibleFlagRoundTripsInASession() {
    StartTwo(*Panel, *Dialogs);
    Form(*Panel).CurveList->Rows[1].Visible->click();
    QVERIFY(WaitIdle(*Panel));
    QTemporaryDir folder;
    Dialogs->SavePath = folder.filePath(QStringLiteral("hidden.json"));
    Panel->SaveSession();
    QVERIFY(Dialogs->Boxes.empty());
    const TSessionRead read = ReadSessionFile(QFile::encodeName(*Dialogs->SavePath).toStdString());
    QCOMPARE(QString::fromStdString(read.Problem), QString());
    QVERIFY(read.Session.Curves.size() == 2 && !read.Session.Curves[1].Visible);

    const QString session = *Dialogs->SavePath;
    const QString picture = folder.filePath(QStringLiteral("hidden.ppm"));
    const QString vector = folder.filePath(QStringLiteral("hidden.svg"));
    for (const QString& output : {picture, vector})
      QCOMPARE(RunToEnd(QStringLiteral(IMPLICURVE_RENDER),
                        {QStringLiteral("--session"), session, QStringLiteral("-o"), output})
                   .Code,
               0);
    // The plane's own vector picture leaves the hidden curve out too.
    Dialogs->SavePath = folder.filePath(QStringLiteral("plane.svg"));
    Panel->SavePicture();
    QVERIFY(WaitIdle(*Panel));
    const auto svgOf = [](const QString& path) {
      QFile file(path);
      file.open(QIODevice::ReadOnly);
      // Cairo numbers its surfaces through the process.
      return QString::fromUtf8(file.readAll()).replace(QRegularExpression(QStringLiteral("surface[0-9]+")), QString());
    };
    QVERIFY(svgOf(vector).startsWith(QStringLiteral("<?xml")));
    QVERIFY(svgOf(vector) == svgOf(*Dialogs->SavePath));

    Form(*Panel).Button3->click();
    Panel->OpenSession(session);
    QVERIFY(WaitIdle(*Panel));
    QVERIFY(!Form(*Panel).Undo->canUndo());
    QCOMPARE(Form(*Panel).CurveList->RowCount(), 2);
    QVERIFY(!Form(*Panel).CurveList->Rows[1].Visible->isChecked());
    const TPixels shown = Pixels(Panel->Draw2D().Image1);
    QVERIFY(shown == HeadlessList({DefaultCurve()}, StartWindow));
    QImage rendered(picture);
    rendered = rendered.convertToFormat(QImage::Format_BGR888); // the raster's byte order
    TPixels file;
    for (int row = 0; row < rendered.height(); ++row)
      file.insert(file.end(), rendered.constScanLine(row), rendered.constScanLine(row) + 3 * rendered.width());
    QVERIFY(file == shown);
  }
};

namespace {
const bool Registered = RegisterTests<CurveListTest>("CurveListTest");
} // namespace

#include "gui_curve_list_test.moc"
