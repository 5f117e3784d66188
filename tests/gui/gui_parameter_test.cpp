// The parameters' rows: the sliders, their values and their ranges.
#include <cmath>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>

#include "gui/curve_list_panel.h"
#include "gui/parameter_panel.h"
#include "gui/plotter.h"
#include "gui_support.h"
#include "session/session.h"

class ParameterTest : public TPanelTest {
  Q_OBJECT

private slots:
  void SliderSetsItsParameterAndRedrawsTheList() {
    const int height = Panel->height();
    Form(*Panel).ComboBoxEq->setEditText(QStringLiteral("x^2+y^2-r"));
    TParameterPanel& parameters = *Form(*Panel).Parameters;
    QCOMPARE(parameters.RowsShown(), 1);
    QVERIFY(parameters.Rows[1].Slider->isVisibleTo(Panel.get()));
    QCOMPARE(Panel->height(), height + TParameterPanel::RowHeight + 4);
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));

    parameters.Rows[1].Slider->setValue(700); // -5 + 700 steps of 0.01
    QCOMPARE(parameters.Rows[1].Value->text(), QStringLiteral("2.00"));
    QVERIFY(Panel->Plotter().Drawing());
    QVERIFY(WaitIdle(*Panel));
    TCurve circle = DefaultCurve();
    circle.Equation = "x^2+y^2-2";
    QVERIFY(Pixels(Panel->Draw2D().Image1) == HeadlessList({circle}, {-5, 5, -5, 5}));
    QCOMPARE(Panel->Plotter().Curves().back().Params[1], 2.0);

    // Each move stops the running redraw and starts the next.
    for (int position = 701; position < 720; ++position) parameters.Rows[1].Slider->setValue(position);
    QVERIFY(WaitIdle(*Panel));
    circle.Equation = "x^2+y^2-2.19";
    QVERIFY(Pixels(Panel->Draw2D().Image1) == HeadlessList({circle}, {-5, 5, -5, 5}));

    // The listed curve keeps its row whatever the box holds; Clear lets it go.
    Form(*Panel).ComboBoxEq->setEditText(QStringLiteral("x-y"));
    QCOMPARE(parameters.RowsShown(), 1);
    QCOMPARE(Panel->height(), height + TParameterPanel::RowHeight + 4 + Form(*Panel).CurveList->height() + 4);
    Form(*Panel).Button3->click();
    QCOMPARE(parameters.RowsShown(), 0);
    QCOMPARE(Panel->height(), height);
  }

  // An opened session shows the rows of every parameter its curves use.
  void RowsFollowEveryListedCurve() {
    TCurve first = DefaultCurve(), second = DefaultCurve();
    first.Equation = "x^2+y^2-r";
    second.Equation = "y-t*x";
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("two.json"));
    QVERIFY(SaveSession(path.toStdString(), {{-5, 5, -5, 5}, 500, 500, {first, second}}).empty());
    Panel->OpenSession(path);
    QVERIFY(WaitIdle(*Panel));
    TParameterPanel& parameters = *Form(*Panel).Parameters;
    QCOMPARE(parameters.RowsShown(), 2);
    QVERIFY(parameters.Rows[0].Slider->isVisibleTo(Panel.get())); // T
    QVERIFY(parameters.Rows[1].Slider->isVisibleTo(Panel.get())); // R
  }

  // While the slider is dragged its moves show a quick picture and start no
  // redraw; where it rests the list is drawn exactly: the renderer's picture.
  void DraggedSliderRestsOnTheExactPicture() {
    Form(*Panel).ComboBoxEq->setEditText(QStringLiteral("x^2+y^2-r"));
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    QSlider* slider = Form(*Panel).Parameters->Rows[1].Slider;
    TCurve circle = DefaultCurve();
    circle.Equation = "x^2+y^2-2.19";
    const TPixels exact = HeadlessList({circle}, {-5, 5, -5, 5});
    const TPixels before = Pixels(Panel->Draw2D().Image1);

    slider->setSliderDown(true);
    for (int position = 700; position < 720; ++position) slider->setValue(position);
    QVERIFY(!Panel->Plotter().Drawing());
    // The quick picture is drawn on a thread of its own: the moves return
    // having drawn nothing here, and it reaches the plane later.
    QVERIFY(Pixels(Panel->Draw2D().Image1) == before);
    QTRY_VERIFY_WITH_TIMEOUT(Pixels(Panel->Draw2D().Image1) != before, 20000);
    QTest::qWait(200); // the last values' picture, after the first
    const TPixels preview = Pixels(Panel->Draw2D().Image1);
    QVERIFY(preview != before);
    QVERIFY(preview != exact);
    QCOMPARE(Panel->Plotter().Curves().back().Params[1], 0.0);

    slider->setSliderDown(false);
    QVERIFY(WaitIdle(*Panel));
    QVERIFY(Pixels(Panel->Draw2D().Image1) == exact);
    QCOMPARE(Panel->Plotter().Curves().back().Params[1], 2.19);
  }

  // The slider steps only through a range it took; a range box that would
  // give a value beyond the numbers keeps its old text and says why.
  void RangeBoxesTakeOnlyRangesOfFiniteValues() {
    Form(*Panel).ComboBoxEq->setEditText(QStringLiteral("x^2+y^2-r"));
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    const TParameterPanel::TRow& row = Form(*Panel).Parameters->Rows[1];
    auto enter = [](QLineEdit* edit, const char* text) {
      edit->setText(QString::fromLatin1(text));
      QTest::keyClick(edit, Qt::Key_Return);
    };

    row.Low->setText(QStringLiteral("abc")); // typed, not yet entered
    row.Slider->setValue(700);
    QCOMPARE(row.Value->text(), QStringLiteral("2.00"));
    QTest::keyClick(row.Low, Qt::Key_Return);
    QCOMPARE(row.Low->text(), QStringLiteral("-5"));
    QCOMPARE(Form(*Panel).StatusLine->text(), QStringLiteral("R: low is not a finite number; low stays -5."));

    enter(row.Low, "0");
    enter(row.High, "1.7976931348623157e308");
    QCOMPARE(row.High->text(), QStringLiteral("1.7976931348623157e308"));
    enter(row.Step, "1e306");
    QCOMPARE(row.Step->text(), QStringLiteral("0.01"));
    QCOMPARE(Form(*Panel).StatusLine->text(),
             QStringLiteral("R: the slider's values leave the range of numbers; step stays 0.01."));
    enter(row.High, "1");
    enter(row.Step, "0");
    QCOMPARE(row.Step->text(), QStringLiteral("0.01"));
    QCOMPARE(Form(*Panel).StatusLine->text(), QStringLiteral("R: the step must be above 0; step stays 0.01."));
    enter(row.High, "-1");
    QCOMPARE(row.High->text(), QStringLiteral("1"));
    QCOMPARE(Form(*Panel).StatusLine->text(), QStringLiteral("R: low must be below high; high stays 1."));

    enter(row.High, "1.5e308");
    enter(row.Step, "5e307");
    QCOMPARE(row.Slider->maximum(), 3);
    row.Slider->setValue(3);
    QVERIFY(std::isfinite(Form(*Panel).Parameters->Values()[1]) && Form(*Panel).Parameters->Values()[1] > 1e308);
    QVERIFY(WaitIdle(*Panel));

    // What the panel holds is a session that reads back as it was.
    QTemporaryDir folder;
    Dialogs->SavePath = folder.filePath(QStringLiteral("r.json"));
    Panel->SaveSession();
    QVERIFY(Dialogs->Boxes.empty());
    const TSessionRead read = ReadSessionFile(QFile::encodeName(*Dialogs->SavePath).toStdString());
    QCOMPARE(QString::fromStdString(read.Problem), QString());
    QVERIFY(read.Session == Panel->Plotter().Session());
  }
};

namespace {
const bool Registered = RegisterTests<ParameterTest>("ParameterTest");
} // namespace

#include "gui_parameter_test.moc"
