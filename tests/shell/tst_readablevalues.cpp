/*
 * Checks that realistic values can be read in the grids and in the window's date caption, by
 * looking at what is painted and not only at what the model holds. The init slot stores one trade
 * and one rate with wide values, then opens the main window on that database. A paint device that
 * records text instead of drawing it supplies each string with its box, clip and font. The helper
 * shownIn picks out the strings of one cell, and the tests compare their extent with the cell's
 * rectangle.
 */
#include "TestWorkDir.h"
#include "WindowTestMain.h"
#include "ledger/TradePage.h"
#include "ledger/w_rurezad_rate.h"
#include "ledger/w_rurezad_tradequery.h"
#include "platform/db/Transaction.h"
#include "platform/grid/DataWindow.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridTotalsBand.h"
#include "platform/grid/GridView.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Globals.h"
#include "platform/ui/Window.h"
#include "shell/BasicDataPage.h"
#include "shell/w_rurezad_main.h"

#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// A text handed to the paint engine: where it went and what clipped it, in the
// pixels of the widget rendered.
struct DrawnText
{
    QString text;
    QRectF box;
    // Without clipping this is a huge rectangle, two million pixels wide, which shownIn recognises
    // by its width.
    QRectF clip;
    QFont font;
};

// Takes down the texts a widget paints, as the screen would get them.
class TextRecorder : public QPaintDevice
{
    // The drawing calls other than text are overridden with empty bodies, so nothing but strings
    // is kept. Claiming all features keeps QPainter from emulating missing ones by other drawing
    // calls.
    class Engine : public QPaintEngine
    {
    public:
        Engine()
            : QPaintEngine(QPaintEngine::AllFeatures)
        {
        }
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        // Nothing is stored on a state change, because drawTextItem asks the painter for the
        // transform and clip in force at that moment.
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawImage(const QRectF &, const QImage &, const QRectF &,
                       Qt::ImageConversionFlags) override
        {
        }
        void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
        void drawRects(const QRectF *, int) override {}
        void drawRects(const QRect *, int) override {}
        void drawLines(const QLineF *, int) override {}
        void drawLines(const QLine *, int) override {}
        void drawEllipse(const QRectF &) override {}
        void drawPoints(const QPointF *, int) override {}
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            // The point passed in is the left end of the baseline, so the box starts one ascent
            // above it: baseline 20, ascent 12 and descent 4 give 8 to 24. Box and clip are both
            // mapped by the same transform, which makes them comparable with each other and with
            // cell rectangles.
            const QTransform t = painter()->combinedTransform();
            const QRectF box(p.x(), p.y() - item.ascent(), item.width(),
                             item.ascent() + item.descent());
            QRectF clip = painter()->hasClipping() ? t.mapRect(painter()->clipBoundingRect())
                                                   : QRectF(-1e6, -1e6, 2e6, 2e6);
            drawn.push_back({item.text(), t.mapRect(box), clip, item.font()});
        }
        Type type() const override { return QPaintEngine::User; }

        std::vector<DrawnText> drawn;
    };

public:
    // Renders the widget into this device and returns a copy of the strings in painting order. The
    // list is cleared first, so one recorder can be used for several widgets.
    std::vector<DrawnText> texts(QWidget *w)
    {
        m_engine.drawn.clear();
        w->render(this);
        return m_engine.drawn;
    }
    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    // Describes a square device of 4000 pixels at 96 dpi with a pixel ratio of 1, so one recorded
    // unit is one widget pixel. The millimetres follow from that: 4000 * 254 / 960 is 1058 in
    // whole numbers.
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
        case PdmHeight:
            return 4000;
        case PdmWidthMM:
        case PdmHeightMM:
            return 4000 * 254 / 960;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return std::numeric_limits<int>::max();
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    // Mutable because paintEngine() is const in QPaintDevice but has to hand out an engine that
    // can be written to.
    mutable Engine m_engine;
};

// What a line of a grid shows in a column: the texts painted in the cell, side by side.
struct ShownCell
{
    QString text;
    QRectF box;
    QRectF clip;
    QFont font;
};

// Gives what is painted in one cell; row counts from 1, while the model counts from 0. Boxes are
// in viewport coordinates, as visualRect is, so the cell has to be scrolled into view beforehand.
// If nothing is painted there, the text is empty and the rectangles are null.
ShownCell shownIn(rt::DataWindow *dw, long row, const QString &column)
{
    TextRecorder recorder;
    const QModelIndex index = dw->model()->index(int(row - 1), dw->definition().shownIndex(column));
    const QRect cell = dw->view()->visualRect(index);
    ShownCell shown;
    for (const DrawnText &t : recorder.texts(dw->view()->viewport())) {
        // a text belongs to the cell it is clipped to, or else where it starts
        const bool clipped = t.clip.width() < 1e5;
        // A clipped text may start or end outside its cell, so the centre of its clip is the
        // better witness. For an unclipped one the start is moved a pixel to the right, so that a
        // start slightly left of the border still counts.
        const QPointF at = clipped ? t.clip.center() : t.box.topLeft() + QPointF(1, 0);
        // The vertical centre picks the line, the horizontal position the column; both have to
        // match.
        if (t.box.center().y() < cell.top() || t.box.center().y() > cell.bottom() ||
            at.x() < cell.left() || at.x() > cell.right())
            continue;
        // A cell may be painted in several pieces. The strings are joined and the boxes united,
        // while clip and font are those of the last piece.
        shown.text += t.text;
        shown.box = shown.box.isNull() ? t.box : shown.box.united(t.box);
        shown.clip = t.clip;
        shown.font = t.font;
    }
    return shown;
}

} // namespace

class TestReadableValues : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestWorkDir> wd;
    // Owns the connection; dz::sqlca is only a plain pointer to it and has to be cleared before
    // this is released.
    std::unique_ptr<rt::Transaction> sqlca;
    QPointer<w_rurezad_main> win;
    rt::FixedClock clock{QDateTime(QDate(2026, 12, 29), QTime(9, 30))};

    // Runs a statement with bound values and expects the result 0, which stands for success here.
    void exec(const QString &sql, const QVariantList &args)
    {
        QCOMPARE(sqlca->execute(sql, args), 0);
    }

private slots:
    void init()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        wd = TestWorkDir::forMainWindow();
        // Connection, rows and commit all come before the window opens, so its grids can find the
        // data from the start.
        sqlca = std::make_unique<rt::Transaction>();
        QCOMPARE(TestWorkDir::connect(*sqlca), 0);
        dz::sqlca = sqlca.get();
        // the widest values a line of a real ledger holds: the longest day of the
        // year, a ten-digit code, a thousand shares at 1700.55
        const QDateTime day(QDate(2026, 12, 29), QTime(0, 0));
        exec(u"INSERT INTO RURezadTrade (stockcode, stockname, tradecount, direction, tradetime, "
             u"feerate, taxrate, tradeprice) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
             {u"6000001234"_s, u"浦发银行"_s, 1000, u"买进"_s, day, 0.003, 0.001, 1700.55});
        exec(u"INSERT INTO RURezadRate (class, rate, usetime, direction) VALUES (?, ?, ?, ?)"_s,
             {u"手续费"_s, 0.003, day, u"买进"_s});
        QCOMPARE(sqlca->commit(), 0);
        rt::Clock::install(&clock);
        win = rt::Open<w_rurezad_main>(nullptr, &dz::w_rurezad_main);
        QVERIFY(win);
        // Positions and widths are measured later on, so the window has to be on screen and laid
        // out.
        QVERIFY(QTest::qWaitForWindowExposed(win));
    }
    void cleanup()
    {
        // Takes things down in dependency order: the window before the global pointer it may use,
        // the pointer before the connection, the connection before the directory.
        delete win.data();
        rt::Clock::install(nullptr);
        dz::sqlca = nullptr;
        sqlca.reset();
        wd.reset();
    }

    void aRealisticLineShowsWhole_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        // what must be seen of it; a time of day may be cut off
        QTest::addColumn<QString>("whole");
        // The painted text includes the time, but only the date is required to fit; the two
        // columns text and whole keep these demands apart.
        const QString time = u"2026/12/29 0:00:00"_s;
        const QString day = u"2026/12/29"_s;
        // Six columns in two grids give twelve rows, and three more follow, fifteen in all. The
        // row name joins grid and column, so a failure names the cell.
        for (const QString &grid : {u"dw_stockbuy"_s, u"dw_tradequery"_s}) {
            const auto row = [&](const char *column, const QString &text, const QString &whole) {
                QTest::addRow("%s %s", qPrintable(grid), column)
                    << grid << QString::fromLatin1(column) << text << whole;
            };
            row("stockcode", u"6000001234"_s, u"6000001234"_s);
            row("tradecount", u"1000"_s, u"1000"_s);
            row("tradeprice", u"1700.55"_s, u"1700.55"_s);
            row("tradetime", time, day);
            // The expected amounts follow from the stored trade: 1000 * 1700.55 is 1700550, of
            // which 0.003 is 5101.65 and 0.001 is 1700.55.
            row("compute_1", u"5,101.65"_s, u"5,101.65"_s);
            row("compute_2", u"1,700.55"_s, u"1,700.55"_s);
        }
        // Price times count plus both charges: 1700550 + 5101.65 + 1700.55 is 1707352.20. Unlike
        // the two charges, it is shown without a thousands separator.
        QTest::newRow("dw_stockbuy compute_4")
            << u"dw_stockbuy"_s << u"compute_4"_s << u"1707352.20"_s << u"1707352.20"_s;
        QTest::newRow("dw_stockrate rate")
            << u"dw_stockrate"_s << u"rate"_s << u"0.003"_s << u"0.003"_s;
        QTest::newRow("dw_stockrate usetime") << u"dw_stockrate"_s << u"usetime"_s << time << day;
    }
    void aRealisticLineShowsWhole()
    {
        QFETCH(QString, grid);
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(QString, whole);
        // The page and both windows are opened for each row, whichever grid it names. The grid can
        // then be found by name, since findChild also searches windows that are children of the
        // main one.
        win->tab_1->setCurrentIndex(1);
        win->tabpage_2->cb_tradequery->click();
        win->tabpage_5->cb_radeset->click();
        auto *dw = win->findChild<rt::DataWindow *>(grid);
        QVERIFY(dw);
        QVERIFY(QTest::qWaitForWindowExposed(dw->window()));
        QCOMPARE(dw->RowCount(), 1L);
        QCOMPARE(dw->cellText(1, column), text);
        // Scrolling moves the cell within the viewport, so its rectangle is asked for only
        // afterwards.
        dw->view()->scrollTo(dw->model()->index(0, dw->definition().shownIndex(column)));

        const ShownCell shown = shownIn(dw, 1, column);
        const QRect cell =
            dw->view()->visualRect(dw->model()->index(0, dw->definition().shownIndex(column)));
        // all of the text goes to the screen, shortened by nothing
        QCOMPARE(shown.text, text);
        // it starts inside its cell and is clipped at the cell's edge
        QVERIFY2(shown.box.left() >= cell.left(), qPrintable(QString::number(shown.box.left())));
        // QRect::right() is the last pixel inside, so the edge is one further: a cell from 0 with
        // width 80 has right() 79 and its edge at 80.
        QVERIFY(shown.clip.right() <= cell.right() + 1);
        // and what must be read lies whole inside both
        const qreal end = shown.box.left() + QFontMetricsF(shown.font).horizontalAdvance(whole);
        QVERIFY2(end <= cell.right() + 1 && end <= shown.clip.right(),
                 qPrintable(u"%1 ends at %2 in a cell to %3 (%4)"_s.arg(whole)
                                .arg(end)
                                .arg(cell.right() + 1)
                                .arg(shown.font.family())));
    }

    void draggingAHeaderBorderWidensTheColumn()
    {
        // Widens the time column by 50 pixels with the mouse and checks the grid, the columns to
        // its right and the totals line together.
        rt::DataWindow *dw = win->tabpage_2->dw_stockbuy;
        win->tab_1->setCurrentIndex(1);
        QVERIFY(QTest::qWaitForWindowExposed(dw->window()));
        QHeaderView *header = dw->view()->horizontalHeader();
        const int time = dw->definition().shownIndex(u"tradetime"_s);
        const int fee = dw->definition().shownIndex(u"compute_1"_s);
        const int width = header->sectionSize(time);
        const int feeAt = header->sectionPosition(fee);
        int feeTotal = -1;
        // Totals are addressed by their index in the summary, so the one named compute_3 is looked
        // up; -1 means it was not found and stops the test before itemRect is called.
        for (int i = 0; i < int(dw->definition().summary.size()); ++i)
            if (dw->definition().summary.at(i).name == u"compute_3"_s)
                feeTotal = i;
        QVERIFY(feeTotal >= 0);
        const int feeTotalAt = dw->totalsBand()->itemRect(feeTotal).left();
        // Beforehand the time has to run past its cell; if it already fitted, the last check would
        // prove nothing about the drag.
        QVERIFY(shownIn(dw, 1, u"tradetime"_s).box.right() >
                dw->view()->visualRect(dw->model()->index(0, time)).right());

        // The last pixel of the section, halfway down the header, is where the border can be
        // gripped. The viewport position is used because mouse events are sent to the viewport and
        // it allows for scrolling.
        const QPoint border(header->sectionViewportPosition(time) + width - 1,
                            header->height() / 2);
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, border);
        // The button is held during the move, which is what makes it a drag; the release at the
        // same point then leaves the width at 50 more.
        QTest::mouseMove(header->viewport(), border + QPoint(50, 0));
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, border + QPoint(50, 0));
        QCOMPARE(header->sectionSize(time), width + 50);
        // the columns to its right move over, and so do their totals
        QCOMPARE(header->sectionPosition(fee), feeAt + 50);
        QCOMPARE(dw->totalsBand()->itemRect(feeTotal).left(), feeTotalAt + 50);
        // now the time of day fits as well
        const ShownCell shown = shownIn(dw, 1, u"tradetime"_s);
        QCOMPARE(shown.text, u"2026/12/29 0:00:00"_s);
        QVERIFY(shown.box.right() <= dw->view()->visualRect(dw->model()->index(0, time)).right());
    }

    void theWorkingDayIsNotCoveredByTheTabControl()
    {
        QGroupBox *gb = win->gb_1;
        QCOMPARE(gb->title(), u"2026/12/29"_s);
        // Filled by hand because the group box's own initStyleOption is protected. Text, alignment
        // and the label flag are needed for the style to place the caption.
        QStyleOptionGroupBox option;
        option.initFrom(gb);
        option.text = gb->title();
        option.lineWidth = 1;
        option.textAlignment = gb->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect label =
            gb->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, gb);
        // The style answers in the group box's coordinates; mapping to client puts the caption in
        // the same system as the geometries of tab_1 and gb_1.
        const QRect title(gb->mapTo(win->client, label.topLeft()), label.size());
        // A label squeezed to a few pixels would pass the overlap check below, so it must first be
        // tall enough for a line of text.
        QVERIFY(title.height() >= QFontMetrics(gb->font()).height());
        QVERIFY2(title.bottom() < win->tab_1->geometry().top(),
                 qPrintable(
                     u"the caption reaches y %1, the tab control starts at %2"_s.arg(title.bottom())
                         .arg(win->tab_1->geometry().top())));
        // its whole width is free too: the caption lies within the group box
        QVERIFY(gb->geometry().contains(title));
    }
};

DZ_WINDOW_TEST_MAIN(TestReadableValues)
#include "tst_readablevalues.moc"
