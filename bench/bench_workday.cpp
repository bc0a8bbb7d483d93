// Times the start of the assistant and the change of the working day on a large
// database, each beside its limit measured in the same run.
//   dz_bench_workday [--trades N] [--history M] [--dir DIR] [--shot FILE]
// Generates DIR/DIZuvurIrozDB.mdb with N trades (default 1,000,000) and M look-up
// history rows (default 100,000). The start is timed to the first paint of the
// main window, beside a bare Qt window that opens the same file; a working-day
// change is a click on a day of the calendar, beside the bare reads of that day;
// then, with the trade page in front, until the refilled grids are drawn, beside a
// bare window painting again.
// --shot saves a picture of the main window at the end.
#include "CalendarPoints.h"
#include "TradeData.h"
#include "app/dizuvuriroz.h"
#include "calendar/u_timebar_98.h"
#include "platform/browser/WebEngineSetup.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Globals.h"
#include "shell/w_rurezad_main.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Notes when the first paint reaches any widget after it is armed.
class FirstPaint : public QObject
{
public:
    void arm() { m_painted = false; }
    bool painted() const { return m_painted; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            m_painted = true;
        return false;
    }

private:
    bool m_painted = false;
};

// Milliseconds from calling `open` until the first paint of what it shows.
double toFirstPaint(FirstPaint &paint, const std::function<void()> &open)
{
    paint.arm();
    QElapsedTimer t;
    t.start();
    open();
    while (!paint.painted() && t.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return double(t.nsecsElapsed()) / 1e6;
}

bool addHistory(const QString &file, int count, QString &error)
{
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"bench-history"_s);
        db.setDatabaseName(file);
        ok = db.open() && db.transaction();
        QSqlQuery q(db);
        ok = ok && q.prepare(u"INSERT INTO RURezadRecord (stockcode, stockname) VALUES (?, ?)"_s);
        for (int i = 0; ok && i < count; ++i) {
            q.bindValue(0, QString::number(600000 + i % 2000));
            q.bindValue(1, QString(u"Stock "_s + QString::number(i % 2000)));
            ok = q.exec();
        }
        ok = ok && db.commit();
        if (!ok)
            error = q.lastError().text() + db.lastError().text();
    }
    QSqlDatabase::removeDatabase(u"bench-history"_s);
    return ok;
}

// The statements a working-day change runs, straight on the file, every row read.
double bareDayReads(const QString &file, const QDate &day)
{
    double ms = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"bench-bare"_s);
        db.setDatabaseName(file);
        db.open();
        const QString stored = day.toString(u"yyyy-MM-dd"_s) + u" 00:00:00"_s;
        QElapsedTimer t;
        t.start();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        const auto readAll = [&](const QString &sql, const QVariantList &args) {
            q.prepare(sql);
            for (int i = 0; i < args.size(); ++i)
                q.bindValue(i, args.at(i));
            q.exec();
            while (q.next())
                q.value(0);
        };
        readAll(u"SELECT BeforeMarketPlan, AfterMarketSummary, ExpLesson FROM QZOperationLog "
                u"WHERE StockDate = ?"_s,
                {stored});
        for (const QString &direction : {u"买进"_s, u"卖出"_s})
            readAll(u"SELECT id, stockcode, stockname, tradecount, memo, direction, tradetime, "
                    u"feerate, taxrate, tradeprice FROM RURezadTrade "
                    u"WHERE tradetime = ? AND direction = ?"_s,
                    {stored, direction});
        readAll(u"SELECT OperateRule FROM QZOperateRule"_s, {});
        ms = double(t.nsecsElapsed()) / 1e6;
    }
    QSqlDatabase::removeDatabase(u"bench-bare"_s);
    return ms;
}

void line(const char *what, double ours, const char *against, double theirs)
{
    std::printf("%-30s %10.1f ms  %-26s %10.1f ms  ratio %6.2f\n", what, ours, against, theirs,
                ours / theirs);
}

} // namespace

int main(int argc, char **argv)
{
    rt::prepareWebEngine();
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    rt::installFontSubstitutes();
    const QStringList args = app.arguments();
    const int trades = bench::option(args, u"--trades"_s, u"1000000"_s).toInt();
    const int history = bench::option(args, u"--history"_s, u"100000"_s).toInt();
    QTemporaryDir temp;
    const QString dir = bench::option(args, u"--dir"_s, temp.path());
    QDir::setCurrent(dir);
    const QString file = QDir(dir).filePath(u"DIZuvurIrozDB.mdb"_s);

    bench::TradeData data;
    QString error;
    if (!bench::generateTrades(file, trades, data, error) || !addHistory(file, history, error)) {
        std::fprintf(stderr, "generating failed: %s\n", qPrintable(error));
        return 1;
    }
    QFile config(u"Config.ini"_s);
    if (config.open(QIODevice::WriteOnly))
        config.write("[Settings]\nNewsPageAddress=about:blank\n");
    config.close();
    // a day in the middle of the trades, shown by the calendar at start
    const QDate today = data.firstDay.addDays(data.days / 2);
    rt::FixedClock clock(QDateTime(today, QTime(10, 0)));
    rt::Clock::install(&clock);
    std::printf("%d trades over %d days, %d history rows (%s)\n\n", trades, data.days, history,
                qPrintable(file));

    FirstPaint paint;
    app.installEventFilter(&paint);
    const auto bareWindow = [&] {
        rt::Transaction t;
        t.Database = u"DIZuvurIrozDB.mdb"_s;
        t.connect();
        auto *w = new QMainWindow;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->setCentralWidget(new QLabel(u"青鸾股票助手"_s));
        w->resize(1039, 919);
        w->show();
        return w;
    };
    // the first window of the process pays for what Qt sets up once
    QMainWindow *warm = nullptr;
    toFirstPaint(paint, [&] { warm = bareWindow(); });
    warm->close();
    QMainWindow *bare = nullptr;
    const double bareStart = toFirstPaint(paint, [&] { bare = bareWindow(); });
    bare->close();

    dizuvuriroz application;
    application.create();
    const double start = toFirstPaint(paint, [&] { application.open(); });
    line("start to the first paint", start, "bare Qt window, same file", bareStart);

    auto *win = qobject_cast<w_rurezad_main *>(dz::w_rurezad_main.data());
    if (!win) {
        std::fprintf(stderr, "the main window did not open\n");
        return 1;
    }
    // the day before and the day of the start, each clicked in turn; the best and
    // the median of the clicks
    u_timebar_98 *calendar = win->dw_timebar;
    QList<QPoint> cells;
    for (int row = 1; row <= calendar->RowCount(); ++row)
        for (int col = 1; col <= 7; ++col) {
            const auto n = calendar->GetItemNumber(row, col);
            if (n && (*n == today.day() || *n == today.addDays(-1).day()))
                cells << calendar::cell(row, col);
        }
    // with `painted`, each click is timed until what it changed has been drawn
    const auto clickDays = [&](bool painted) {
        QList<double> ms;
        for (int i = 0; i < 20 && cells.size() == 2; ++i) {
            const auto click = [&] { calendar::click(calendar, cells.at(i % 2)); };
            if (painted) {
                ms << toFirstPaint(paint, click);
            } else {
                QElapsedTimer t;
                t.start();
                click();
                ms << double(t.nsecsElapsed()) / 1e6;
            }
            if (dz::daworkdateglobal != (i % 2 ? today : today.addDays(-1)))
                std::fprintf(stderr, "the click did not change the day\n");
        }
        std::sort(ms.begin(), ms.end());
        return ms;
    };
    if (cells.size() != 2)
        std::fprintf(stderr, "the calendar does not show both days\n");
    const auto report = [](const char *what, const QList<double> &ms, const char *against,
                           const QList<double> &limit) {
        if (ms.isEmpty())
            return;
        line(QByteArray(what + QByteArray(", best")).constData(), ms.first(), against,
             limit.first());
        line(QByteArray(what + QByteArray(", median")).constData(), ms.at(ms.size() / 2), against,
             limit.at(limit.size() / 2));
        std::printf("%-30s goal < 50 ms: %s\n", "", ms.at(ms.size() / 2) < 50 ? "ok" : "MISSED");
    };
    QList<double> bareReads;
    for (int i = 0; i < 5; ++i)
        bareReads << bareDayReads(file, today);
    std::sort(bareReads.begin(), bareReads.end());
    report("working-day change", clickDays(false), "bare reads of the day", bareReads);

    // with the trade page in front, until the refilled grids are drawn, beside a
    // bare window asked to paint again
    win->tab_1->setCurrentIndex(1);
    QCoreApplication::processEvents();
    const QList<double> painted = clickDays(true);
    QMainWindow *still = bareWindow();
    QList<double> repaints;
    for (int i = 0; i < 20; ++i)
        repaints << toFirstPaint(paint, [&] { still->centralWidget()->update(); });
    std::sort(repaints.begin(), repaints.end());
    still->close();
    report("change on page 2, drawn", painted, "bare window repainted", repaints);
    // a look at the window after the clicks, for the eye
    const QString shot = bench::option(args, u"--shot"_s, QString());
    if (!shot.isEmpty())
        win->grab().save(shot);
    delete win;
    application.destroy();
    rt::Clock::install(nullptr);
    return 0;
}
