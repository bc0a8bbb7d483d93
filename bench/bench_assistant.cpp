// The child processes of dz_bench_startup, in a program that links what the
// assistant links and nothing more (the benchmark's own server is not loaded into
// the process it times): the assistant started on the database in the working
// directory as the program starts it, or the bare window, each ended at its first
// paint; or the bare window showing one line of the assistant's text, its fonts set
// up as the assistant's are: what drawing any text at all adds to a bare window.
//   dz_bench_assistant --child assistant|bare|text
#include "FirstPaint.h"
#include "app/Run.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Globals.h"
#include "shell/w_rurezad_main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

using TimedApplication = bench::Application<GuardedApplication>;

int assistant(int argc, char **argv)
{
    // after the paint: when the browser's page view is there (the engine loaded
    // and the news page asked for); the parent ends the process
    QElapsedTimer sincePaint;
    return dz::run<TimedApplication>(argc, argv, [&sincePaint](TimedApplication &app) {
        // the window is shown inside open()
        app.isWindow = [](QObject *o) {
            if (auto *window = qobject_cast<QWindow *>(o); window && window->handle())
                o = QWidget::find(window->winId());
            return qobject_cast<w_rurezad_main *>(o) != nullptr;
        };
        auto *poll = new QTimer(&app);
        poll->setInterval(1);
        QObject::connect(poll, &QTimer::timeout, [poll, &sincePaint] {
            auto *main = qobject_cast<w_rurezad_main *>(dz::w_rurezad_main.data());
            if (main && main->findChild<QWidget *>(u"view"_s)) {
                std::printf("view %.1f\n", double(sincePaint.nsecsElapsed()) / 1e6);
                std::fflush(stdout);
                poll->stop();
            }
        });
        app.afterPaint = [poll, &sincePaint] {
            sincePaint.start();
            poll->start();
        };
    });
}

int textWindow(int argc, char **argv)
{
    dz::prepareApplication();
    return bench::bareWindow<GuardedApplication>(argc, argv, [](QMainWindow &w) {
        dz::completeApplication();
        auto *line = new QLabel(u"青鸾股票助手V3.0 ---股民炒股的好帮手！"_s);
        line->setFont(rt::makeFont(u"宋体"_s, 10));
        w.setCentralWidget(line);
    });
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && qstrcmp(argv[1], "--child") == 0 && qstrcmp(argv[2], "bare") == 0)
        return bench::bareWindow(argc, argv);
    if (argc >= 3 && qstrcmp(argv[1], "--child") == 0 && qstrcmp(argv[2], "text") == 0)
        return textWindow(argc, argv);
    return assistant(argc, argv);
}
