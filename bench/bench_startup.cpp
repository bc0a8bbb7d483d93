// Times the start-up, from starting the process to the first paint of the main
// window with the day loaded, against a bare Qt window that opens the same
// SQLite file, each in fresh processes, best of several runs; then how long after
// that paint the news page starts loading (its request reaching a local server).
//   dz_bench_startup [--runs N] [--rows N] [--dir DIR]
// Run it where the assistant runs: under a display (xvfb-run -a), with a window
// manager or without.
#include "TradeData.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Timing
{
    double paint = 1e300; // to the first paint
    double view = 1e300;  // from the paint to the page view (the child's own clock)
    double news = 1e300;  // from the paint to the news page's request
};

// Ends the child and every process it started (the browser engine's), which share
// its process group, and waits until none of them is left: the next child is timed
// on a machine as quiet as this one's.
void endGroup(QProcess &p, pid_t group)
{
    if (group > 1)
        ::kill(-group, SIGKILL);
    p.waitForFinished(5000);
    if (group <= 1)
        return;
    // the orphans of the group come to this process (a subreaper) and end here
    for (;;) {
        const pid_t reaped = ::waitpid(-group, nullptr, 0);
        if (reaped < 0 && errno != EINTR)
            break; // none left
    }
}

// One fresh process of `program` in `mode`, in a process group of its own. With a
// server, the process is let run after its paint until the news page has asked the
// server for itself.
Timing timeChild(const QString &program, const QString &mode, const QString &dir,
                 QTcpServer *news = nullptr)
{
    Timing timing;
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setChildProcessModifier([] { ::setpgid(0, 0); });
    QElapsedTimer t;
    t.start();
    p.start(program, {u"--child"_s, mode});
    const pid_t group = p.waitForStarted(5000) ? pid_t(p.processId()) : 0;
    const auto done = [&] {
        return timing.paint < 1e300 && (!news || (timing.view < 1e300 && timing.news < 1e300));
    };
    while ((p.state() != QProcess::NotRunning || p.bytesAvailable()) && t.elapsed() < 60000 &&
           !done()) {
        while (p.canReadLine()) {
            const QByteArray line = p.readLine();
            if (line.startsWith("painted"))
                timing.paint = double(t.nsecsElapsed()) / 1e6;
            else if (line.startsWith("view "))
                timing.view = line.mid(5).trimmed().toDouble();
        }
        if (news && timing.paint < 1e300 && news->waitForNewConnection(1)) {
            timing.news = double(t.nsecsElapsed()) / 1e6 - timing.paint;
            delete news->nextPendingConnection();
        }
        if (!done())
            p.waitForReadyRead(news && timing.paint < 1e300 ? 1 : 20);
    }
    endGroup(p, group);
    if (timing.paint >= 1e300)
        std::fprintf(stderr, "%s start-up did not paint (exit %d)\n", qPrintable(mode),
                     p.exitCode());
    else if (news && !done())
        std::fprintf(stderr, "the news page did not ask for itself in time\n");
    return timing;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // what a timed child leaves behind comes back here to be waited for
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    const QString assistant = QStringLiteral(DZ_ASSISTANT);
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
    // the assistant reads its icon and pictures from there, as it does where it is used
    if (!bench::prepareWorkDir(dir, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // the news page comes from a server of this program
    QTcpServer news;
    if (!news.listen(QHostAddress::LocalHost)) {
        std::fprintf(stderr, "no local server for the news page\n");
        return 1;
    }
    QFile config(QDir(dir).filePath(u"Config.ini"_s));
    if (!config.open(QIODevice::WriteOnly) ||
        config.write("[Settings]\nNewsPageAddress=http://127.0.0.1:" +
                     QByteArray::number(news.serverPort()) + "/news\n") < 0)
        return 1;
    config.close();

    double bare = 1e300, ours = 1e300, alone = 1e300, view = 1e300, asked = 1e300, text = 1e300;
    // each run starts with the next of the four, so that no line is always timed
    // first (or right after the assistant)
    const std::array<std::function<void()>, 4> lines = {
        [&] { bare = std::min(bare, timeChild(assistant, u"bare"_s, dir).paint); },
        [&] {
            const Timing t = timeChild(assistant, u"assistant"_s, dir, &news);
            ours = std::min(ours, t.paint);
            view = std::min(view, t.view);
            asked = std::min(asked, t.news);
        },
        [&] {
            alone =
                std::min(alone, timeChild(QStringLiteral(DZ_BARE_WINDOW), u"bare"_s, dir).paint);
        },
        [&] { text = std::min(text, timeChild(assistant, u"text"_s, dir).paint); },
    };
    for (int i = 0; i < runs; ++i)
        for (std::size_t k = 0; k < lines.size(); ++k)
            lines[(std::size_t(i) + k) % lines.size()]();
    const double ratio = ours / bare;
    std::printf("%-34s %10.1f ms  %-20s %10.1f ms  ratio %5.2f  (goal <= 1.3) %s\n",
                "start-up to the painted window", ours, "bare Qt window", bare, ratio,
                ratio <= 1.3 ? "ok" : "MISSED");
    std::printf("%-34s %d trades in the file, best of %d runs each\n", "", rows, runs);
    // loaded after the paint: the module with Qt WebEngine, the view, the page asked for
    std::printf("%-34s %10.1f ms after the first paint (goal <= 100) %s; the page view there "
                "after %.1f ms\n",
                "news page starts loading", asked, asked <= 100 ? "ok" : "MISSED", view);
    // the bare window above runs in the assistant's benchmark program, which links
    // what the assistant links; the same window in a program of its own loads Qt
    // Widgets and SQL only
    const double aloneRatio = ours / alone;
    std::printf("%-34s %10.1f ms  ratio %5.2f  (goal <= 1.3) %s\n",
                "bare window, a program of its own", alone, aloneRatio,
                aloneRatio <= 1.3 ? "ok" : "MISSED");
    // for comparison: the bare window with one line of the assistant's text, in its
    // 宋体 stand-in, the fonts set up as the assistant's are
    std::printf("%-34s %10.1f ms  ratio to the bare window %5.2f; the assistant %5.2f of it\n",
                "bare window, one line of text", text, text / bare, ours / text);
    return 0;
}
