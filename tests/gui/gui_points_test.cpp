// The points of the drawn curves: the Points section's list and its copy,
// the markers over the plane, Shift's trace of the nearest curve, Esc during
// the search, and Show points kept by sessions and drawn in SVG.
#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTemporaryDir>

#include "gui/plotter.h"
#include "gui/points_panel.h"
#include "gui_support.h"

namespace {

const QColor MarkColour(240, 120, 0);

// Starts each equation in turn over the square window -half..half.
void StartCurves(TControl_Panel& panel, const QStringList& equations, const QString& half) {
  for (QLineEdit* edit : {Form(panel).EditX1, Form(panel).EditY1}) edit->setText(u'-' + half);
  for (QLineEdit* edit : {Form(panel).EditX2, Form(panel).EditY2}) edit->setText(half);
  for (const QString& equation : equations) {
    Form(panel).ComboBoxEq->setEditText(equation);
    Form(panel).Button1->click();
    QVERIFY(WaitIdle(panel));
  }
}

// Runs the event loop until the condition holds (or a stuck test gives up).
bool WaitFor(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  return done();
}

bool PointsFound(TControl_Panel& panel) {
  return WaitFor([&panel] { return !panel.Plotter().SearchingPoints() && panel.Plotter().Points().has_value(); });
}

void ShiftMove(QWidget* widget, QPoint at) {
  QMouseEvent event(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                    Qt::ShiftModifier);
  QApplication::sendEvent(widget, &event);
}

} // namespace

class PointsTest : public TPanelTest {
  Q_OBJECT

private slots:
  // The circle and y = x cross at (±1/√2, ±1/√2); the list gives both, proven,
  // under their kind, and Ctrl+C copies the list's lines.
  void IntersectionsAreListedAndCopied() {
    StartCurves(*Panel, {QStringLiteral("x^2+y^2-1"), QStringLiteral("y-x")}, QStringLiteral("2"));
    QVERIFY(!Form(*Panel).Points->isVisible());
    Form(*Panel).ShowPoints->setChecked(true);
    QVERIFY(Form(*Panel).Points->isVisible());
    QVERIFY(Form(*Panel).Points->y() >= Form(*Panel).CurveScroll->geometry().bottom());
    QVERIFY(PointsFound(*Panel));

    const QString text = Form(*Panel).Points->Text();
    QVERIFY2(text.startsWith(QStringLiteral("Intersections\n")), qPrintable(text));
    for (const char* sign : {"-", ""}) {
      const QString number = QString::fromLatin1(sign) + QStringLiteral("0\\.7071067811\\d*");
      const QRegularExpression entry(QStringLiteral("^  curves 1 and 2: x = %1, y = %1, proven$").arg(number),
                                     QRegularExpression::MultilineOption);
      QVERIFY2(entry.match(text).hasMatch(), qPrintable(text));
    }
    QVERIFY(text.contains(QStringLiteral("\nAxis crossings\n  curve 1 on the x axis: x = -1, y = 0, proven\n")));
    QVERIFY(text.contains(QStringLiteral("\nExtremes\n")));

    QListWidget* list = Form(*Panel).Points->List;
    Activate(*Panel);
    list->setFocus();
    QTest::keySequence(list, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), text);

    // A click on the second intersection rings its marker.
    const int entry = Form(*Panel).Points->EntryOf(1);
    QCOMPARE(entry, 2);
    const QRect place = list->visualItemRect(list->item(entry));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
    QCOMPARE(Panel->PlaneWindow().SelectedMark(), 1);
  }

  // Over 2..4 the folium's tangent x + y = 6 touches it at (3, 3): one hollow
  // marker there; its highest and rightmost points are filled ones.
  void MarkersAreFilledWhenProven() {
    Form(*Panel).ShowPoints->setChecked(true);
    for (QLineEdit* edit : {Form(*Panel).EditX1, Form(*Panel).EditY1}) edit->setText(QStringLiteral("2"));
    for (QLineEdit* edit : {Form(*Panel).EditX2, Form(*Panel).EditY2}) edit->setText(QStringLiteral("4"));
    for (const char* equation : {"x^3+y^3-6*x*y", "x+y-6"}) {
      Form(*Panel).ComboBoxEq->setEditText(QString::fromLatin1(equation));
      Form(*Panel).Button1->click();
      QVERIFY(WaitIdle(*Panel));
    }
    QVERIFY(PointsFound(*Panel));
    QCOMPARE(Panel->Plotter().Points()->Points.size(), std::size_t(3));
    const QImage shown = Panel->PlaneWindow().grab().toImage();
    // The pixels of the points (2∛2, 2∛4), (2∛4, 2∛2) and (3, 3) on 500 pixels over 2..4.
    const struct {
      QPoint Centre;
      bool Proven;
    } marks[] = {{{129, 206}, true}, {{293, 370}, true}, {{250, 250}, false}};
    for (const auto& mark : marks) {
      for (const QPoint edge : {QPoint(3, 0), QPoint(-3, 3), QPoint(0, -3)})
        QCOMPARE(shown.pixelColor(mark.Centre + edge), MarkColour);
      QCOMPARE(shown.pixelColor(mark.Centre) == MarkColour, mark.Proven);
      QCOMPARE(shown.pixelColor(mark.Centre + QPoint(4, 4)) == MarkColour, false);
    }
  }

  // Shift over the plane snaps to the circle x^2 + y^2 = 1 within 8 pixels of
  // it (1 is at column 375 of 500 over -2..2), and to nothing beyond.
  void TraceSnapsWithinEightPixels() {
    StartCurves(*Panel, {QStringLiteral("x^2+y^2-1")}, QStringLiteral("2"));
    const struct {
      int Column; // the cursor's, on row 250; its centre is half a pixel right
      bool Snaps;
    } cases[] = {{382, true}, {368, true}, {384, false}, {365, false}};
    QLabel* status = Form(*Panel).StatusLine;
    for (const auto& test : cases) {
      status->clear();
      ShiftMove(&Panel->PlaneWindow(), {test.Column, 250});
      QVERIFY(WaitFor([status] { return !status->text().isEmpty(); }));
      if (!test.Snaps) {
        QCOMPARE(status->text(), QStringLiteral("No curve within 8 pixels."));
        continue;
      }
      QVERIFY2(status->text().startsWith(QStringLiteral("Curve 1, x^2+y^2-1: x = 0.99999")),
               qPrintable(status->text()));
      const QImage shown = Panel->PlaneWindow().grab().toImage();
      QCOMPARE(shown.pixelColor(374, 245), QColor(Qt::black)); // the cross over the point at (374, 250)
      QCOMPARE(shown.pixelColor(369, 250), QColor(Qt::black));
    }
    QTest::keyRelease(&Panel->PlaneWindow(), Qt::Key_Shift);
    QVERIFY(Panel->PlaneWindow().grab().toImage().pixelColor(374, 245) != QColor(Qt::black));
  }

  // Esc while the points are searched ends the search: nothing is found,
  // and the render thread is free again.
  void EscapeStopsTheSearch() {
    StartCurves(*Panel, {QStringLiteral("sin(x*y)-cos(x+y^2)"), QStringLiteral("sin(3*x)-y")}, QStringLiteral("20"));
    Form(*Panel).ShowPoints->setChecked(true);
    QVERIFY(Panel->Plotter().SearchingPoints());
    QTest::qWait(200); // the search is under way on the render thread
    QVERIFY(Panel->Plotter().SearchingPoints());
    Activate(Panel->PlaneWindow());
    QTest::keyClick(&Panel->PlaneWindow(), Qt::Key_Escape);
    QVERIFY(!Panel->Plotter().SearchingPoints());
    QCOMPARE(Form(*Panel).StatusLine->text(), QStringLiteral("Points search stopped."));
    QVERIFY(WaitFor([this] { return Panel->Plotter().Settled(); }));
    QCoreApplication::processEvents();
    QVERIFY(!Panel->Plotter().Points());
    QVERIFY(Form(*Panel).Points->Text().isEmpty());
  }

  // Show points goes into the session and comes back from it; a session
  // without the field leaves it off. An SVG saved with it holds the markers
  // as the renderer's --mark-points draws them.
  void SessionsKeepShowPoints() {
    StartCurves(*Panel, {QStringLiteral("x^2+y^2-1"), QStringLiteral("y-x")}, QStringLiteral("2"));
    Form(*Panel).ShowPoints->setChecked(true);
    QTemporaryDir folder;
    const QString session = folder.filePath(QStringLiteral("s.json"));
    Dialogs->SavePath = session;
    Panel->SaveSession();
    Dialogs->SavePath = folder.filePath(QStringLiteral("a.svg"));
    Panel->SavePicture();
    QVERIFY(WaitIdle(*Panel));
    QVERIFY(Dialogs->Boxes.empty());
    const QString rendered = folder.filePath(QStringLiteral("r.svg"));
    QCOMPARE(QProcess::execute(QStringLiteral(IMPLICURVE_RENDER),
                               {QStringLiteral("--session"), session, QStringLiteral("--mark-points"),
                                QStringLiteral("-o"), rendered}),
             0);
    const auto svgOf = [](const QString& path) {
      QFile file(path);
      file.open(QIODevice::ReadOnly);
      return QString::fromUtf8(file.readAll()).replace(QRegularExpression(QStringLiteral("surface[0-9]+")), QString());
    };
    QVERIFY(svgOf(folder.filePath(QStringLiteral("a.svg"))) == svgOf(rendered));
    // Asked for, each marker has its coordinates beside it: more glyphs.
    TPreferences preferences = Panel->Preferences();
    preferences.PointCoordinates = true;
    Panel->ApplyPreferences(preferences);
    Dialogs->SavePath = folder.filePath(QStringLiteral("b.svg"));
    Panel->SavePicture();
    QVERIFY(WaitIdle(*Panel));
    QVERIFY(Dialogs->Boxes.empty());
    const QString labelled = svgOf(folder.filePath(QStringLiteral("b.svg")));
    QVERIFY(labelled.count(QStringLiteral("<use")) > svgOf(rendered).count(QStringLiteral("<use")));

    Form(*Panel).ShowPoints->setChecked(false);
    Dialogs->OpenPath = session;
    Panel->OpenSession();
    QVERIFY(WaitIdle(*Panel));
    QVERIFY(Form(*Panel).ShowPoints->isChecked());
    QVERIFY(PointsFound(*Panel));
    QCOMPARE(Panel->Plotter().Points()->Points.size(), std::size_t(12));

    QFile file(session);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    const QRegularExpression field(QStringLiteral(",\\s*\"points\": true"));
    QVERIFY(text.contains(field));
    const QString old = folder.filePath(QStringLiteral("old.json"));
    QFile oldFile(old);
    QVERIFY(oldFile.open(QIODevice::WriteOnly));
    oldFile.write(text.remove(field).toUtf8());
    oldFile.close();
    Dialogs->OpenPath = old;
    Panel->OpenSession();
    QVERIFY(WaitIdle(*Panel));
    QVERIFY(Dialogs->Boxes.empty());
    QVERIFY(!Form(*Panel).ShowPoints->isChecked());
    QVERIFY(!Panel->Plotter().SearchingPoints());
  }
};

namespace {
const bool Registered = RegisterTests<PointsTest>("PointsTest");
} // namespace

#include "gui_points_test.moc"
