// Starts the program's windows, draws a picture and writes both windows as
// they stand on the screen into one PNG: the pictures the README shows.
// Usage: implicurve_screenshot [--paper] OUTPUT.png
//   without --paper: Start with the defaults;
//   --paper: graph paper, and three curves in three colours in the list.
// Under QT_SCALE_FACTOR=2 the PNG has the screen's device pixels.
#include <cstdio>
#include <cstring>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "gui/control_panel.h"
#include "gui/panel_probe.h"
#include "gui/plotter.h"
#include "gui/preferences.h"
#include "gui/program.h"
#include "gui/qt_dialogs.h"

namespace {

constexpr int TitleHeight = 22;
constexpr int Margin = 16;

// The colour dialog answered by the tool instead of the user.
class TShotDialogs : public TQtDialogs {
public:
  QColor Next;
  std::optional<QColor> PickColor(const QColor&) override { return Next; }
};

// The windows' client areas at their screen places on a plain desktop, each
// under a simple title bar with its caption (a bare X server draws no frames),
// at the screen's device pixels.
QImage Compose(std::initializer_list<QWidget*> windows) {
  QRect bounds;
  for (QWidget* window : windows) bounds |= window->geometry().adjusted(0, -TitleHeight, 0, 0);
  bounds.adjust(-Margin, -Margin, Margin, Margin);

  const qreal ratio = (*windows.begin())->devicePixelRatioF();
  QImage shot((QSizeF(bounds.size()) * ratio).toSize(), QImage::Format_RGB32);
  shot.setDevicePixelRatio(ratio);
  shot.fill(QColor(58, 110, 165));
  QPainter painter(&shot);
  painter.translate(-bounds.topLeft());
  for (QWidget* window : windows) {
    const QRect client = window->geometry();
    const QRect title(client.left(), client.top() - TitleHeight, client.width(), TitleHeight);
    painter.fillRect(title, QColor(32, 52, 96));
    painter.setPen(Qt::white);
    painter.drawText(title.adjusted(8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, window->windowTitle());
    painter.drawPixmap(client.topLeft(), window->grab());
  }
  return shot;
}

void StartAndWait(TControl_Panel& panel) {
  Form(panel).Button1->click();
  while (panel.Plotter().Drawing()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Graph paper over a window off the origin's centre, three curves listed.
void DrawPaperList(TControl_Panel& panel, TShotDialogs& dialogs) {
  TPreferences preferences = panel.Preferences();
  preferences.Axes = TAxesStyle::Paper;
  panel.ApplyPreferences(preferences);
  Form(panel).EditX1->setText(QStringLiteral("-2"));
  Form(panel).EditX2->setText(QStringLiteral("4"));
  Form(panel).EditY1->setText(QStringLiteral("-2"));
  Form(panel).EditY2->setText(QStringLiteral("4"));
  const struct {
    const char* Equation;
    QColor Colour;
  } curves[] = {
      {"x^3+y^3-6*x*y", QColor(0, 0, 200)}, {"(x-1)^2+(y-1)^2-4", QColor(200, 0, 0)}, {"y-sin(x)", QColor(0, 140, 0)}};
  for (const auto& curve : curves) {
    dialogs.Next = curve.Colour;
    Form(panel).Button4->click();
    Form(panel).ComboBoxEq->setEditText(QString::fromLatin1(curve.Equation));
    StartAndWait(panel);
  }
}

} // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  const bool paper = argc == 3 && std::strcmp(argv[1], "--paper") == 0;
  if (argc != 2 && !paper) {
    std::fprintf(stderr, "usage: implicurve_screenshot [--paper] OUTPUT.png\n");
    return 2;
  }
  const char* name = argv[argc - 1];
  const QString output = QString::fromLocal8Bit(name);
  TShotDialogs dialogs;
  // Closing the plane would end the process with 0 from inside: the loop is
  // left with the tool's own code instead.
  return RunProgram(dialogs, [&](TControl_Panel& panel) {
    QTimer::singleShot(0, &panel, [&] {
      if (paper)
        DrawPaperList(panel, dialogs);
      else
        StartAndWait(panel);
      QCoreApplication::processEvents();
      const bool written = Compose({&panel, &panel.PlaneWindow()}).save(output, "PNG");
      if (!written) std::fprintf(stderr, "implicurve_screenshot: cannot write %s\n", name);
      QCoreApplication::exit(written ? 0 : 1);
    });
  });
}
