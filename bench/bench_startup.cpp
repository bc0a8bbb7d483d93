// Times the start-up, from starting the process to the first paint of the main
// window with the day loaded, against a bare Qt window that opens the same
// SQLite file, each in fresh processes, best of several runs.
//   dz_bench_startup [--runs N] [--rows N] [--dir DIR]
// Run it where the assistant runs: under a display (xvfb-run -a) or with
// QT_QPA_PLATFORM=offscreen.
#include "FirstPaint.h"
#include "TradeData.h"
#include "app/dizuvuriroz.h"
#include "platform/browser/WebEngineSetup.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Globals.h"
#include "shell/w_rurezad_main.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

int assistant(int argc, char **argv)
{
    rt::prepareWebEngine();
    bench::Application app(argc, argv);
    rt::installFontSubstitutes();
    dizuvuriroz application;
    application.create();
    // the window is shown inside open()
    app.isWindow = [](QObject *o) {
        if (auto *window = qobject_cast<QWindow *>(o); window && window->handle())
            o = QWidget::find(window->winId());
        return qobject_cast<w_rurezad_main *>(o) != nullptr;
    };
    if (!application.open())
        return 1;
    return app.exec();
}

double timeChild(const QString &program, const QString &mode, const QString &dir)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(program, {u"--child"_s, mode});
    while ((p.state() != QProcess::NotRunning || p.bytesAvailable()) && t.elapsed() < 60000) {
        if (p.canReadLine() && p.readLine().startsWith("painted")) {
            const double ms = double(t.nsecsElapsed()) / 1e6;
            p.waitForFinished(5000);
            return ms;
        }
        p.waitForReadyRead(50);
    }
    p.kill();
    p.waitForFinished(5000);
    std::fprintf(stderr, "%s start-up did not paint (exit %d)\n", qPrintable(mode), p.exitCode());
    return 1e300;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && qstrcmp(argv[1], "--child") == 0)
        return qstrcmp(argv[2], "bare") == 0 ? bench::bareWindow(argc, argv)
                                             : assistant(argc, argv);

    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = bench::option(args, u"--runs"_s, u"5"_s).toInt();
    const int rows = bench::option(args, u"--rows"_s, u"100000"_s).toInt();
    QTemporaryDir temp;
    const QString dir = bench::option(args, u"--dir"_s, temp.path());
    bench::TradeData data;
    QString error;
    if (!bench::generateTrades(QDir(dir).filePath(u"DIZuvurIrozDB.mdb"_s), rows, data, error)) {
        std::fprintf(stderr, "generating failed: %s\n", qPrintable(error));
        return 1;
    }
    double bare = 1e300, ours = 1e300, alone = 1e300;
    for (int i = 0; i < runs; ++i) {
        bare = std::min(bare, timeChild(app.applicationFilePath(), u"bare"_s, dir));
        ours = std::min(ours, timeChild(app.applicationFilePath(), u"assistant"_s, dir));
        alone = std::min(alone, timeChild(QStringLiteral(DZ_BARE_WINDOW), u"bare"_s, dir));
    }
    const double ratio = ours / bare;
    std::printf("%-34s %10.1f ms  %-20s %10.1f ms  ratio %5.2f  (goal <= 1.3) %s\n",
                "start-up to the painted window", ours, "bare Qt window", bare, ratio,
                ratio <= 1.3 ? "ok" : "MISSED");
    std::printf("%-34s %d trades in the file, best of %d runs each\n", "", rows, runs);
    // the bare window above runs in this program, so it loads every library the
    // assistant links; the same window in a program of its own loads Qt Widgets and SQL only
    std::printf("%-34s %10.1f ms  (the assistant takes %.2f times as long)\n",
                "bare window, a program of its own", alone, ours / alone);
    return 0;
}
