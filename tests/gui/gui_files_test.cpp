// What leaves the program and comes back: the picture copied and saved,
// sessions saved and opened, and what opening refuses.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <future>
#include <string>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>
#include <QThread>

#include "gui/file_commands.h"
#include "gui/parameter_panel.h"
#include "gui/picture_file.h"
#include "gui/plotter.h"
#include "gui_support.h"
#include "session/session.h"

class FilesTest : public TPanelTest {
  Q_OBJECT

private slots:
  void CopyAndSaveGiveTheRaster() {
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    const QImage raster = RasterImage(Panel->Draw2D().Image1);
    QCOMPARE(raster.size(), QSize(500, 500));
    Activate(Panel->PlaneWindow());
    QTest::keySequence(&Panel->PlaneWindow(), QKeySequence::Copy);
    QVERIFY(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB888) == raster);

    QTemporaryDir folder;
    for (const char* name : {"a.png", "b.PPM", "c.bmp", "d.jpg"}) {
      const QString path = folder.filePath(QString::fromLatin1(name));
      Dialogs->SavePath = path;
      // The shortcut once; the same command from the menu after.
      if (path.endsWith(u"a.png"))
        QTest::keySequence(&Panel->PlaneWindow(), QKeySequence::Save);
      else
        Panel->SavePicture();
      QImageReader reader(path);
      reader.setDecideFormatFromContent(true);
      const QImage saved = reader.read().convertToFormat(QImage::Format_RGB888);
      QVERIFY2(saved.size() == raster.size(), name);
      if (!path.endsWith(u".jpg")) QVERIFY2(saved == raster, name);
    }
    Dialogs->SavePath = folder.filePath(QStringLiteral("e.gif"));
    Activate(*Panel);
    QTest::keySequence(Panel.get(), QKeySequence::Save);
    QCOMPARE(Dialogs->Boxes.size(), std::size_t(1));
    QVERIFY(!QFile::exists(*Dialogs->SavePath));
  }

  // A name without an extension gets the selected filter's; sessions get
  // ".json" whichever filter was selected.
  void SaveDialogsAddTheSelectedFiltersExtension() {
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    QTemporaryDir folder;
    const struct {
      bool Session;
      const char* Typed;
      const char* Filter; // empty: the dialog's first
      const char* Written;
    } cases[] = {
        {false, "pic1", "", "pic1.png"},
        {false, "pic2", "PPM picture (*.ppm)", "pic2.ppm"},
        {false, "pic3.", "JPEG picture (*.jpg *.jpeg)", "pic3.jpg"},
        {false, "pic4.bmp", "PNG picture (*.png)", "pic4.bmp"},
        {true, "sess1", "", "sess1.json"},
        {true, "sess2", "All files (*)", "sess2.json"},
        {true, "sess3.txt", "", "sess3.txt"},
    };
    for (const auto& c : cases) {
      Dialogs->SavePath = folder.filePath(QString::fromLatin1(c.Typed));
      Dialogs->SaveFilter = QString::fromLatin1(c.Filter);
      c.Session ? Panel->SaveSession() : Panel->SavePicture();
      const QString written = folder.filePath(QString::fromLatin1(c.Written));
      QVERIFY2(QFile::exists(written), c.Written);
      QCOMPARE(Form(*Panel).StatusLine->text(), QStringLiteral("Saved %1.").arg(written));
    }
    QVERIFY(Dialogs->Boxes.empty());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), qsizetype(std::size(cases)));
  }

  // A session saved here draws the same picture in the renderer, and opened
  // again here after Clear.
  void SessionsKeepThePicture() {
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    Dialogs->ColorAnswers = {QColor(0, 140, 0)};
    Form(*Panel).Button4->click();
    Form(*Panel).ComboBoxEq->setEditText(QStringLiteral("y-sin(x*t)"));
    Form(*Panel).Parameters->Rows[0].Slider->setValue(650); // t = 1.50
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    Drag(&Panel->PlaneWindow(), {50, 60}, {430, 410}, Qt::LeftButton);
    QVERIFY(WaitIdle(*Panel));
    const TPixels shown = Pixels(Panel->Draw2D().Image1);

    QTemporaryDir folder;
    const QString session = folder.filePath(QStringLiteral("s.json"));
    Dialogs->SavePath = session;
    Panel->SaveSession();
    const QString picture = folder.filePath(QStringLiteral("r.ppm"));
    QCOMPARE(QProcess::execute(QStringLiteral(IMPLICURVE_RENDER),
                               {QStringLiteral("--session"), session, QStringLiteral("-o"), picture}),
             0);
    const QImage rendered = QImage(picture).convertToFormat(QImage::Format_RGB888);
    QVERIFY(rendered == RasterImage(Panel->Draw2D().Image1));

    Form(*Panel).Button3->click();
    Dialogs->OpenPath = session;
    Activate(*Panel);
    QTest::keySequence(Panel.get(), QKeySequence::Open);
    QVERIFY(WaitIdle(*Panel));
    QCOMPARE(Panel->Plotter().Curves().size(), std::size_t(2));
    QVERIFY(Pixels(Panel->Draw2D().Image1) == shown);
    QCOMPARE(Form(*Panel).ComboBoxEq->currentText(), QStringLiteral("y-sin(x*t)"));
    QCOMPARE(Form(*Panel).Parameters->Rows[0].Value->text(), QStringLiteral("1.5"));

    Dialogs->OpenPath = folder.filePath(QStringLiteral("missing.json"));
    Panel->OpenSession();
    QVERIFY(WaitIdle(*Panel));
    QCOMPARE(Dialogs->Boxes.size(), std::size_t(1));
    QVERIFY(Pixels(Panel->Draw2D().Image1) == shown);
  }

  // SVG and PDF come from the curve list over the view, as the renderer draws
  // the same session; a path that cannot be written shows a box.
  void SaveVectorPictures() {
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    Form(*Panel).CertifiedBox->setChecked(true);
    Form(*Panel).ComboBoxEq->setEditText(QStringLiteral("x^2+y^2-4"));
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    Drag(&Panel->PlaneWindow(), {50, 60}, {430, 410}, Qt::LeftButton);
    QVERIFY(WaitIdle(*Panel));

    QTemporaryDir folder;
    const QString session = folder.filePath(QStringLiteral("s.json"));
    Dialogs->SavePath = session;
    Panel->SaveSession();
    for (const char* name : {"a.svg", "b.PDF"}) {
      Dialogs->SavePath = folder.filePath(QString::fromLatin1(name));
      Panel->SavePicture();
      QVERIFY(WaitIdle(*Panel));
    }
    QVERIFY(Dialogs->Boxes.empty());
    const QString rendered = folder.filePath(QStringLiteral("r.svg"));
    QCOMPARE(QProcess::execute(QStringLiteral(IMPLICURVE_RENDER),
                               {QStringLiteral("--session"), session, QStringLiteral("-o"), rendered}),
             0);
    // Cairo numbers its surfaces through the process.
    const auto svgOf = [](const QString& path) {
      QFile file(path);
      file.open(QIODevice::ReadOnly);
      return QString::fromUtf8(file.readAll()).replace(QRegularExpression(QStringLiteral("surface[0-9]+")), QString());
    };
    QVERIFY(svgOf(rendered).startsWith(QStringLiteral("<?xml")));
    QVERIFY(svgOf(folder.filePath(QStringLiteral("a.svg"))) == svgOf(rendered));
    QFile pdf(folder.filePath(QStringLiteral("b.PDF")));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.readAll().startsWith("%PDF-"));

    Dialogs->SavePath = folder.filePath(QStringLiteral("missing/c.svg"));
    Panel->SavePicture();
    QVERIFY(WaitIdle(*Panel));
    QCOMPARE(Dialogs->Boxes.size(), std::size_t(1));
  }

  void CertifiedCurvesStayCertifiedThroughZoomAndSessions() {
    Form(*Panel).CertifiedBox->setChecked(true);
    Form(*Panel).ComboBoxEq->setEditText(QStringLiteral("y-1/x"));
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    QVERIFY(Dialogs->Boxes.empty());
    Drag(&Panel->PlaneWindow(), {100, 100}, {400, 300}, Qt::LeftButton);
    QVERIFY(WaitIdle(*Panel));
    TCurve hyperbola = DefaultCurve();
    hyperbola.Equation = "y-1/x";
    hyperbola.Mode = TDrawMode::Certified;
    QVERIFY(Panel->Plotter().Curves() == TCurveList{hyperbola});
    QVERIFY(Pixels(Panel->Draw2D().Image1) == HeadlessList({hyperbola}, Panel->Plotter().View()));

    QTemporaryDir folder;
    const QString session = folder.filePath(QStringLiteral("c.json"));
    Dialogs->SavePath = session;
    Panel->SaveSession();
    const QString picture = folder.filePath(QStringLiteral("c.ppm"));
    QCOMPARE(QProcess::execute(QStringLiteral(IMPLICURVE_RENDER),
                               {QStringLiteral("--session"), session, QStringLiteral("-o"), picture}),
             0);
    QVERIFY(QImage(picture).convertToFormat(QImage::Format_RGB888) == RasterImage(Panel->Draw2D().Image1));
  }

  // A FIFO (or a directory) is refused on the status line at once, without
  // a box and without waiting for a writer.
  void OpeningAFifoRefusesItWithoutWaiting() {
    QTemporaryDir folder;
    const QByteArray fifo = QFile::encodeName(folder.filePath(QStringLiteral("f.json")));
    QCOMPARE(mkfifo(fifo.constData(), 0600), 0);
    // A writer that waits for a reader: a panel that opened the FIFO as a
    // file would read this session and draw it.
    TSession session;
    session.Curves = {DefaultCurve()};
    const std::string text = WriteSession(session);
    // The writer never blocks: it tries until some reader has the FIFO open
    // (a reader waiting in a blocking open counts), or until the test is done.
    std::atomic<bool> done{false};
    std::thread writer([&] {
      sigset_t pipeSignal;
      sigemptyset(&pipeSignal);
      sigaddset(&pipeSignal, SIGPIPE); // a reader gone again: EPIPE, not the end of the tests
      pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
      while (!done) {
        const int fd = open(fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          continue;
        }
        [[maybe_unused]] const ssize_t written = write(fd, text.data(), text.size());
        close(fd);
        return;
      }
    });
    Panel->OpenSession(QString::fromLocal8Bit(fifo));
    QVERIFY(WaitIdle(*Panel));
    const QString status = Form(*Panel).StatusLine->text();
    const bool drawing = Panel->Plotter().Drawing();
    const std::size_t curves = Panel->Plotter().Curves().size();
    done = true;
    writer.join();

    QVERIFY(Dialogs->Boxes.empty());
    QCOMPARE(status,
             QStringLiteral("Not opened: '%1' is a FIFO, not a regular file.").arg(QString::fromLocal8Bit(fifo)));
    QVERIFY(!drawing);
    QCOMPARE(curves, std::size_t(0));

    Panel->OpenSession(folder.path());
    QVERIFY(WaitIdle(*Panel));
    QCOMPARE(Form(*Panel).StatusLine->text(),
             QStringLiteral("Not opened: '%1' is a directory, not a regular file.").arg(folder.path()));
    QVERIFY(Dialogs->Boxes.empty());
  }

  // A session whose raster memory cannot hold is refused with a box; the
  // picture, the curves, the view and the window stay.
  void SessionTooLargeForMemoryKeepsThePicture() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the sanitizer's allocator ends the process instead of failing an allocation");
#endif
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    const TPixels shown = Pixels(Panel->Draw2D().Image1);
    const TWindow view = Panel->Plotter().View();

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("huge.json"));
    TSession huge;
    huge.Width = huge.Height = MaxRasterSide; // 805 MB of pixels
    huge.Window = {-1, 1, -1, 1};
    huge.Curves = {TCurve{"x-y"}};
    QVERIFY(SaveSession(QFile::encodeName(path).toStdString(), huge).empty());

    // The address space now in use, and 256 MiB more.
    QFile statm(QStringLiteral("/proc/self/statm"));
    QVERIFY(statm.open(QIODevice::ReadOnly));
    const rlim_t used = statm.readAll().split(' ').value(0).toULongLong() * rlim_t(sysconf(_SC_PAGESIZE));
    rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_AS, &old), 0);
    rlimit tight = old;
    tight.rlim_cur = std::min<rlim_t>(old.rlim_max, used + (rlim_t(256) << 20));
    QCOMPARE(setrlimit(RLIMIT_AS, &tight), 0);
    Panel->OpenSession(path);
    const bool idle = WaitIdle(*Panel);
    QCOMPARE(setrlimit(RLIMIT_AS, &old), 0);
    QVERIFY(idle);

    QCOMPARE(Dialogs->Boxes.size(), std::size_t(1));
    const QString text =
        QStringLiteral("Cannot open %1: not enough memory for a picture of 16384 x 16384 pixels.").arg(path);
    QCOMPARE(Dialogs->Boxes[0].Text, text);
    QCOMPARE(Form(*Panel).StatusLine->text(), text);
    QVERIFY(Panel->Plotter().Curves() == TCurveList{DefaultCurve()});
    QVERIFY(Panel->Plotter().View() == view);
    QCOMPARE(Panel->PlaneWindow().size(), QSize(500, 500));
    QVERIFY(Pixels(Panel->Draw2D().Image1) == shown);
    QVERIFY(Panel->PlaneWindow().isVisible());
  }

  // A session is read on a worker while the windows answer; Esc drops it and
  // the list and the picture stay. Opening again is refused while the read
  // runs, and a read left alone opens the session.
  void EscDropsASessionBeingRead() {
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    const TPixels shown = Pixels(Panel->Draw2D().Image1);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("two.json"));
    TCurve line = DefaultCurve();
    line.Equation = "x-y";
    QVERIFY(SaveSession(QFile::encodeName(path).toStdString(), {{-5, 5, -5, 5}, 500, 500, {line, line}}).empty());

    TFileCommands& files = TPanelProbe::Files(*Panel);
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> onWindowThread{false};
    files.ReadSession = [&, released](const std::string& name) {
      // Read at once on the window's thread, so that a wrong answer fails and does not hang.
      if (QThread::currentThread() == QCoreApplication::instance()->thread())
        onWindowThread = true;
      else
        released.wait();
      return ReadRegularSessionFile(name);
    };
    Panel->OpenSession(path);
    QVERIFY(!onWindowThread);
    QVERIFY(files.Busy());
    QCOMPARE(Form(*Panel).StatusLine->text(), QStringLiteral("Opening %1; Esc stops it.").arg(path));
    Dialogs->OpenPath = path;
    Panel->OpenSession();
    QCOMPARE(Form(*Panel).StatusLine->text(), QStringLiteral("Still opening %1; Esc stops it.").arg(path));
    Activate(*Panel);
    QTest::keyClick(Panel.get(), Qt::Key_Escape);
    QCOMPARE(Form(*Panel).StatusLine->text(), QStringLiteral("No session opened."));
    release.set_value();
    QVERIFY(WaitIdle(*Panel));
    QCOMPARE(Form(*Panel).StatusLine->text(), QStringLiteral("No session opened."));
    QVERIFY(Panel->Plotter().Curves() == TCurveList{DefaultCurve()});
    QVERIFY(Pixels(Panel->Draw2D().Image1) == shown);

    Panel->OpenSession(path);
    QVERIFY(WaitIdle(*Panel));
    QVERIFY(!onWindowThread);
    QVERIFY((Panel->Plotter().Curves() == TCurveList{line, line}));
    QVERIFY(Dialogs->Boxes.empty());
  }

  // An SVG picture is recorded on a worker, its progress on the status line;
  // Esc stops it, and the old file stays whole with nothing left beside it.
  void EscStopsAVectorPictureAndKeepsTheOldFile() {
    TCurve slow = DefaultCurve();
    slow.Equation = SlowEquation().toStdString();
    Panel->Plotter().InsertCurves(0, {slow});
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("slow.svg"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();

    TFileCommands& files = TPanelProbe::Files(*Panel);
    Dialogs->SavePath = path;
    Panel->SavePicture();
    QVERIFY(files.Busy());
    const QString rows = QStringLiteral("Saving %1: curve 1 of 1, row ").arg(path);
    QTRY_VERIFY_WITH_TIMEOUT(Form(*Panel).StatusLine->text().startsWith(rows), 20000);
    Activate(*Panel);
    QTest::keyClick(Panel.get(), Qt::Key_Escape);
    QCOMPARE(Form(*Panel).StatusLine->text(), QStringLiteral("Picture not saved."));
    QVERIFY(Panel->Plotter().Drawing()); // the first Esc stops the file's work alone
    QTest::keyClick(Panel.get(), Qt::Key_Escape);
    QVERIFY(WaitIdle(*Panel));
    QCOMPARE(Form(*Panel).StatusLine->text(), QStringLiteral("Stopped."));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("slow.svg")});
    QVERIFY(Dialogs->Boxes.empty());
  }
};

namespace {
const bool Registered = RegisterTests<FilesTest>("FilesTest");
} // namespace

#include "gui_files_test.moc"
