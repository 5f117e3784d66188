// Starts the program's windows, presses Start with the defaults, and writes
// both windows as they stand on the screen into one PNG: the picture the
// README shows. Usage: implicurve_screenshot OUTPUT.png
#include <cstdio>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "gui/control_panel.h"
#include "gui/panel_probe.h"
#include "gui/plotter.h"
#include "gui/program.h"
#include "gui/qt_dialogs.h"

namespace {

constexpr int TitleHeight = 22;
constexpr int Margin = 16;

// The windows' client areas at their screen places on a plain desktop, each
// under a simple title bar with its caption (a bare X server draws no frames).
QImage Compose(std::initializer_list<QWidget*> windows) {
  QRect bounds;
  for (QWidget* window : windows) bounds |= window->geometry().adjusted(0, -TitleHeight, 0, 0);
  bounds.adjust(-Margin, -Margin, Margin, Margin);

  QImage shot(bounds.size(), QImage::Format_RGB32);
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

} // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: implicurve_screenshot OUTPUT.png\n");
    return 2;
  }
  const QString output = QString::fromLocal8Bit(argv[1]);
  TQtDialogs dialogs;
  // Closing the plane would end the process with 0 from inside: the loop is
  // left with the tool's own code instead.
  return RunProgram(dialogs, [&](TControl_Panel& panel) {
    QTimer::singleShot(0, &panel, [&] {
      Form(panel).Button1->click();
      while (panel.Plotter().Drawing()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
      QCoreApplication::processEvents();
      const bool written = Compose({&panel, &panel.PlaneWindow()}).save(output, "PNG");
      if (!written) std::fprintf(stderr, "implicurve_screenshot: cannot write %s\n", argv[1]);
      QCoreApplication::exit(written ? 0 : 1);
    });
  });
}
