// The end of a start-up benchmark's child process: the first paint of a window.
#pragma once

#include <QApplication>
#include <QMainWindow>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace bench {

// Reports the moment the first paint of the window is done (drawn and flushed
// to the screen), then ends the process without tearing anything down: what
// follows the paint, such as the browser engine starting, is not measured.
// With `afterPaint` set the process goes on and calls it once instead. Base is
// the application class of the program timed.
template <class Base = QApplication> class Application : public Base
{
public:
    Application(int &argc, char **argv)
        : Base(argc, argv)
    {
    }
    // the window to watch; it is known once it is shown
    std::function<bool(QObject *)> isWindow;
    std::function<void()> afterPaint;

    bool notify(QObject *receiver, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        const bool watched = isWindow && isWindow(receiver);
        if (watched && type == QEvent::Paint)
            m_painted = true;
        // the update request of the window (the widget's or its native window's)
        // draws every widget on it and flushes
        const bool drawing = watched && (type == QEvent::Expose || type == QEvent::UpdateRequest);
        const bool result = Base::notify(receiver, event);
        if (drawing && m_painted && !m_reported) {
            std::printf("painted\n");
            std::fflush(stdout);
            if (!afterPaint)
                std::_Exit(0);
            m_reported = true;
            afterPaint();
        }
        return result;
    }

private:
    bool m_painted = false;
    bool m_reported = false;
};

// A bare Qt window that opens the database file in the working directory.
// `furnish` may give it something to show before it is shown.
template <class Base = QApplication>
int bareWindow(int argc, char **argv, const std::function<void(QMainWindow &)> &furnish = {})
{
    Application<Base> app(argc, argv);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(QStringLiteral("DIZuvurIrozDB.mdb"));
    QSqlQuery q(db);
    if (!db.open() || !q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        return 1;
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("bare"));
    if (furnish)
        furnish(w);
    app.isWindow = [&w](QObject *o) { return o == &w || o == w.windowHandle(); };
    w.showMaximized();
    return app.exec();
}

} // namespace bench
