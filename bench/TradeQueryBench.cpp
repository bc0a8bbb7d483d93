#include "TradeQueryBench.h"

#include "ledger/TradeQueryDefinition.h"
#include "ledger/w_rurezad_tradequery.h"
#include "platform/db/Transaction.h"
#include "platform/grid/DataStore.h"
#include "platform/grid/DataWindow.h"
#include "platform/grid/GridView.h"
#include "platform/ui/Globals.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace bench {
namespace {

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// The time includes starting the shell process. Its output goes to the null device, so nothing
// here has to read the rows, and -1 waits without a time limit.
double shellBest(const QString &file, const QString &sql, int runs)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(u"sqlite3"_s, {u"-batch"_s, file, sql});
        if (!p.waitForFinished(-1) || p.exitCode() != 0)
            std::fprintf(stderr, "sqlite3 failed\n");
        best = std::min(best, msSince(t));
    }
    return best;
}

// Notes whether the lines of the grid were painted.
class PaintSpy : public QObject
{
public:
    explicit PaintSpy(QWidget *watched)
        : m_watched(watched)
    {
        watched->installEventFilter(this);
    }
    bool painted = false;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == m_watched && e->type() == QEvent::Paint)
            painted = true;
        return false;
    }

private:
    QWidget *m_watched;
};

// Brings what changed in the window to the screen now, as the event loop's next
// update request of the window does: every region marked dirty (the lines, the
// header, the totals row, the scroll bar) is painted and flushed. A repaint on
// screen draws only those; grab() would render every control of the window into
// a pixmap of its own, the frame, the buttons and the edits that did not change
// included, which no user waits for. Nothing else that is pending runs here
// (the rows a retrieval replaced are freed after this paint, as on screen).
void paintLines(w_rurezad_tradequery *w)
{
    PaintSpy spy(w->dw_tradequery->view()->viewport());
    QCoreApplication::sendPostedEvents(w, QEvent::UpdateRequest);
    // the first paint of a window waits for its exposure by the window system
    if (!spy.painted)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!spy.painted)
        std::fprintf(stderr, "the lines were not painted\n");
}

void report(const char *what, double ours, double theirs, double goal)
{
    const double ratio = ours / theirs;
    std::printf("%-34s %10.1f ms  %-20s %10.1f ms  ratio %5.2f  (goal <= %.1f) %s\n", what, ours,
                "sqlite3 shell", theirs, ratio, goal, ratio <= goal ? "ok" : "MISSED");
}

} // namespace

void benchTradeQuery(rt::Transaction &t, const QString &file, const QString &code, int runs)
{
    dz::sqlca = &t;
    const QString design = dw_stocktrade_report_list().select;
    const QString byCode =
        design + u" WHERE stockcode = '"_s + code + u"' ORDER BY tradetime DESC"_s;

    // the retrievals alone, to tell what the window adds to them; a query by code
    // from an empty list and from the list of every trade, which it drops first
    double retrieve = 1e300;
    double unsorted = 1e300;
    double codeFromEmpty = 1e300;
    double codeFromAll = 1e300;
    {
        rt::GridDefinition plain = dw_stocktrade_report_list();
        plain.sort.clear();
        rt::DataStore ds(plain);
        ds.SetTransObject(&t);
        ds.Retrieve(); // the file into the page cache
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer e;
            e.start();
            ds.Retrieve();
            unsorted = std::min(unsorted, msSince(e));
        }
    }
    {
        rt::DataStore ds(dw_stocktrade_report_list());
        ds.SetTransObject(&t);
        for (int i = 0; i < runs; ++i) {
            ds.SetSQLSelect(design);
            QElapsedTimer e;
            e.start();
            ds.Retrieve();
            retrieve = std::min(retrieve, msSince(e));
            ds.SetSQLSelect(byCode);
            e.restart();
            ds.Retrieve();
            codeFromAll = std::min(codeFromAll, msSince(e));
            e.restart();
            ds.Retrieve();
            codeFromEmpty = std::min(codeFromEmpty, msSince(e));
        }
    }

    // a query by code and one by name, each typed into the window and run with its button
    struct Query
    {
        const char *what;
        bool byName;
        QString text;
        QString sql;
        double ms = 1e300;
        long found = 0;
    };
    const QString name = u"Stock "_s + QString::number(code.toInt() - 600000);
    Query queries[] = {
        {"trade query: by code, first lines", false, code, byCode},
        {"trade query: by name, first lines", true, name,
         design + u" WHERE stockname = '"_s + name + u"' ORDER BY tradetime DESC"_s}};
    double open = 1e300;
    long all = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer e;
        e.start();
        w_rurezad_tradequery *w = rt::Open<w_rurezad_tradequery>(nullptr);
        paintLines(w);
        open = std::min(open, msSince(e));
        all = w->dw_tradequery->RowCount();

        for (Query &q : queries) {
            (q.byName ? w->rb_stockname : w->rb_stockcode)->setChecked(true);
            w->sle_codename->setText(q.text);
            // as while the user types: the text is on screen, and what the last
            // query left to do once painted is done
            QApplication::processEvents();
            e.restart();
            w->cb_query->click();
            paintLines(w);
            q.ms = std::min(q.ms, msSince(e));
            q.found = w->dw_tradequery->RowCount();
        }

        if (i + 1 == runs) {
            // back to every trade, then through the list
            w->sle_codename->clear();
            QApplication::processEvents();
            w->cb_query->click();
            paintLines(w);
            QApplication::processEvents();
            e.restart();
            const long n = w->dw_tradequery->RowCount();
            for (long r : {n / 4, n / 2, 3 * n / 4, n}) {
                w->dw_tradequery->ScrollToRow(r);
                paintLines(w);
            }
            std::printf("%-34s %10.1f ms each over %ld lines\n", "trade query: scroll and repaint",
                        msSince(e) / 4.0, n);
        }
        delete w;
        QApplication::processEvents();
    }

    std::printf("\n");
    report("trade query: open, first lines", open, shellBest(file, design, runs), 3.0);
    std::printf("%-34s %ld lines; retrieval alone %.1f ms (%.1f ms without the newest-first "
                "sort), the window adds %.1f ms\n",
                "", all, retrieve, unsorted, open - retrieve);
    // the code and the name are indexed: the goal is a time, the shell's is for comparison
    for (const Query &q : queries)
        std::printf("%-34s %10.1f ms  (goal <= 5.0 ms) %s  %ld lines; sqlite3 shell %.1f ms\n",
                    q.what, q.ms, q.ms <= 5.0 ? "ok" : "MISSED", q.found,
                    shellBest(file, q.sql, runs));
    std::printf("%-34s retrieval alone %.1f ms, of which dropping the %ld lines shown before "
                "%.1f ms\n",
                "", codeFromAll, all, codeFromAll - codeFromEmpty);
    dz::sqlca = nullptr;
}

} // namespace bench
