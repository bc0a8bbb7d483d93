/*
 * Checks the month calendar control u_timebar_98: the grid of day numbers, the selected cell, the
 * date it names, the marker and the painted result. Some tests call the control's methods on a
 * widget that is never shown; the others show it and click at positions given in the control's own
 * units. A calendar that is shown takes its month from timebar.ini or from today, so file and
 * clock are set before it is made. Most tests are fed by a _data slot that fills a table, and the
 * slot of the same name runs once for each row of it.
 */
#include "CalendarPoints.h"
#include "TestWorkDir.h"
#include "calendar/u_timebar_98.h"
#include "platform/sys/Clock.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Units.h"

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <cstdlib>
#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

using calendar::cbBack;
using calendar::cbNext;
using calendar::cell;
using calendar::click;
using calendar::pixel;

// Passes the month through unchecked, so ini(2010, 13) writes month=13, which the tests of an
// impossible month rely on.
QByteArray ini(int year, int month)
{
    return "[timebar]\nyear=" + QByteArray::number(year) + "\nmonth=" + QByteArray::number(month) +
           "\n";
}

// placed at the size the main window gives it
std::unique_ptr<u_timebar_98> showCalendar()
{
    auto w = std::make_unique<u_timebar_98>();
    // Click positions and pixel scans are worked out from fixed unit coordinates, so the widget
    // needs this size before it is shown.
    rt::setUnitGeometry(w.get(), 0, 0, 1015, 784);
    w->show();
    // QVERIFY returns without a value and cannot stand in a function that returns a pointer. A
    // window that is not exposed therefore only warns, and the calling test goes on.
    if (!QTest::qWaitForWindowExposed(w.get()))
        qWarning("calendar not exposed");
    return w;
}

// Both ends are inclusive, since QRect's right() and bottom() name the last pixel inside. An empty
// area gives false.
bool anyPixel(const QImage &image, const QRect &area, const std::function<bool(QColor)> &test)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(image.pixelColor(x, y)))
                return true;
    return false;
}

// Converts both corners instead of the size, so that rounding follows the position on screen. The
// far corner is computed from width and height as the first point outside; after conversion one
// pixel is taken off, because a QRect built from two points contains both.
QRect pixelRect(const QRect &units)
{
    const QPoint tl = pixel(units.topLeft());
    const QPoint br = pixel(units.topLeft() + QPoint(units.width(), units.height()));
    return {tl, br - QPoint(1, 1)};
}

} // namespace

// Every test sees the date held in m_clock, not the real one. Qt Test calls init and cleanup
// around each data row as well, so a row that moves the date does not affect the next one.
class TestTimebar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { rt::installFontSubstitutes(); }
    void init() { rt::Clock::install(&m_clock); }
    // Runs after a failed test too, which is why the date is put back here and not at the end of
    // the tests that change it.
    void cleanup()
    {
        rt::Clock::install(nullptr);
        setToday(QDate(2010, 2, 5));
    }

    void monthLayout_data();
    void monthLayout();
    void lastDayAndValidity_data();
    void lastDayAndValidity();
    void title_data();
    void title();
    void startup_data();
    void startup();
    void outOfRangeMonth();
    void setfocusWithoutTodaysNumber();
    void monthStep_data();
    void monthStep();
    void clicks_data();
    void clicks();
    void markerForRowThreeWednesday();
    void selectedNumberWhiteOnNavy();

private:
    // Only the date varies between tests; the time of day stays at 10:30.
    void setToday(QDate d) { m_clock.set(QDateTime(d, QTime(10, 30))); }
    // The installed clock is this member, by address, so it has to live as long as it is
    // installed; cleanup takes it out again.
    rt::FixedClock m_clock{QDateTime(QDate(2010, 2, 5), QTime(10, 30))};
};

void TestTimebar::monthLayout_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("firstColumn");
    QTest::addColumn<int>("rows");
    // every length of month with its 1st on every weekday
    const struct
    {
        // Column 1 is Sunday. The rows are the cells before the 1st plus the days, divided by 7
        // and rounded up: 30 days from column 7 take 6 + 30 = 36 cells, so 6 rows, while 28 days
        // from column 1 fill exactly 4. The days value serves only the row's name; the test counts
        // the days itself.
        int days, year, month, firstColumn, rows;
    } cases[] = {
        {28, 2009, 2, 1, 4}, {28, 2010, 2, 2, 5}, {28, 2011, 2, 3, 5},  {28, 2017, 2, 4, 5},
        {28, 2018, 2, 5, 5}, {28, 2013, 2, 6, 5}, {28, 2014, 2, 7, 5},  {29, 2032, 2, 1, 5},
        {29, 2016, 2, 2, 5}, {29, 2028, 2, 3, 5}, {29, 2012, 2, 4, 5},  {29, 2024, 2, 5, 5},
        {29, 2036, 2, 6, 5}, {29, 2020, 2, 7, 5}, {30, 2009, 11, 1, 5}, {30, 2009, 6, 2, 5},
        {30, 2009, 9, 3, 5}, {30, 2009, 4, 4, 5}, {30, 2010, 4, 5, 5},  {30, 2011, 4, 6, 5},
        {30, 2012, 9, 7, 6}, {31, 2009, 3, 1, 5}, {31, 2010, 3, 2, 5},  {31, 2009, 12, 3, 5},
        {31, 2009, 7, 4, 5}, {31, 2009, 1, 5, 5}, {31, 2009, 5, 6, 6},  {31, 2009, 8, 7, 6},
    };
    for (const auto &c : cases)
        QTest::addRow("%d days, 1st in column %d (%d-%02d)", c.days, c.firstColumn, c.year, c.month)
            << c.year << c.month << c.firstColumn << c.rows;
}

// Compares every cell of the grid with a day number worked out independently from the first
// column.
void TestTimebar::monthLayout()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, firstColumn);
    QFETCH(int, rows);
    TestWorkDir wd({}, false);
    u_timebar_98 w;
    w.uof_settimebar(year, month, &w);

    QCOMPARE(w.RowCount(), rows);
    const int days = QDate(year, month, 1).daysInMonth();
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= 7; ++c) {
            // For February 2010 the 1st is in column 2: row 1 column 1 gives 0 and is empty, row 1
            // column 2 gives 1, row 5 column 1 gives 28, and row 5 column 2 gives 29, past the end
            // and empty again.
            const int d = (r - 1) * 7 + c - firstColumn + 1;
            // -1 stands for an empty cell: no day number is negative
            const int expected = d >= 1 && d <= days ? d : -1;
            QVERIFY2(w.GetItemNumber(r, c).value_or(-1) == expected,
                     qPrintable(u"row %1 column %2"_s.arg(r).arg(c)));
        }
    // the last row always holds the last day, so no row is empty
    QVERIFY(w.GetItemNumber(rows, 1).has_value());
}

void TestTimebar::lastDayAndValidity_data()
{
    QTest::addColumn<QDate>("source");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QDate>("lastDay");
    QTest::newRow("leap February") << QDate(2012, 2, 10) << true << QDate(2012, 2, 29);
    QTest::newRow("leap century") << QDate(2000, 2, 1) << true << QDate(2000, 2, 29);
    QTest::newRow("1900 is no leap year") << QDate(1900, 2, 15) << true << QDate(1900, 2, 28);
    QTest::newRow("plain February") << QDate(2010, 2, 5) << true << QDate(2010, 2, 28);
    QTest::newRow("30 days") << QDate(2010, 4, 30) << true << QDate(2010, 4, 30);
    QTest::newRow("31 days") << QDate(2010, 12, 1) << true << QDate(2010, 12, 31);
    // 1900-01-01 stands for "no valid date" in this control, so this row and the one for that
    // value itself pin the boundary from both sides.
    QTest::newRow("the day after the invalid-date value")
        << QDate(1900, 1, 2) << true << QDate(1900, 1, 31);
    QTest::newRow("no date") << QDate() << false << QDate();
    QTest::newRow("invalid-date value returned as is")
        << QDate(1900, 1, 1) << false << QDate(1900, 1, 1);
    // QDate accepts negative years, so this date is not null; it is the control that must refuse
    // it and hand it back unchanged.
    QTest::newRow("year below 1 returned as is") << QDate(-1, 3, 3) << false << QDate(-1, 3, 3);
}

void TestTimebar::lastDayAndValidity()
{
    QFETCH(QDate, source);
    QFETCH(bool, valid);
    QFETCH(QDate, lastDay);
    TestWorkDir wd({}, false);
    u_timebar_98 w;
    QCOMPARE(w.uof_isvalid(source), valid);
    QCOMPARE(w.uof_lastdayofmonth(source), lastDay);
    QCOMPARE(w.uof_lastdayofmonth(source).isNull(), lastDay.isNull());
}

void TestTimebar::title_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two-digit month") << 2010 << 12 << u"2010 年 12 月"_s;
    QTest::newRow("no leading zero") << 2010 << 3 << u"2010 年 3 月"_s;
    // The title is built from the numbers as given, without a check that they form a real month.
    QTest::newRow("out of range shown unchanged") << 2010 << 13 << u"2010 年 13 月"_s;
}

void TestTimebar::title()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QString, expected);
    TestWorkDir wd({}, false);
    u_timebar_98 w;
    // Called on its own, with no month laid out by the test first, so the text can depend only on
    // the two arguments.
    w.uof_redraw_title(year, month);
    QCOMPARE(w.titleText(), expected);
}

// Row and column are those of the cell that carries today's day number in the month shown, which
// need not be today's month. Row 0 and column 0 mean that nothing is selected.
void TestTimebar::startup_data()
{
    QTest::addColumn<QByteArray>("settings"); // empty: no timebar.ini
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QDate>("date");
    const QDate feb5(2010, 2, 5);
    // 1 February 2010 is a Monday, column 2, so the 5th is in row 1, column 6.
    QTest::newRow("no file: today's month") << QByteArray() << feb5 << 2010 << 2 << 1 << 6 << feb5;
    // The file counts only when it gives both values: the year 2008 is dropped along with the
    // missing month.
    QTest::newRow("only year: both from today")
        << QByteArray("[timebar]\nyear=2008\n") << feb5 << 2010 << 2 << 1 << 6 << feb5;
    QTest::newRow("empty month: both from today")
        << QByteArray("[timebar]\nyear=2008\nmonth=\n") << feb5 << 2010 << 2 << 1 << 6 << feb5;
    // December 2010 starts in column 4, so the 5th is the eighth cell: row 2, column 1.
    QTest::newRow("month from the file, today's number in it")
        << ini(2010, 12) << feb5 << 2010 << 12 << 2 << 1 << QDate(2010, 12, 5);
    // April has no 31st, so there is no cell to select and the date is null, which differs from
    // the invalid-date value of the next rows.
    QTest::newRow("month without today's number: nothing selected")
        << ini(2010, 4) << QDate(2010, 3, 31) << 2010 << 4 << 0 << 0 << QDate();
    // The grid falls back to that of January 1900, which also starts on a Monday, so the 5th is
    // again in row 1, column 6. The date named is 1900-01-01 whichever cell is selected.
    QTest::newRow("month out of range: the invalid-date value")
        << ini(2010, 13) << feb5 << 2010 << 13 << 1 << 6 << QDate(1900, 1, 1);
    // Text that is no number reads as year 0, while the month 3 is kept; together they form no
    // valid date.
    QTest::newRow("year that is no number") << QByteArray("[timebar]\nyear=abc\nmonth=3\n") << feb5
                                            << 0 << 3 << 1 << 6 << QDate(1900, 1, 1);
}

void TestTimebar::startup()
{
    QFETCH(QByteArray, settings);
    QFETCH(QDate, today);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QDate, date);
    TestWorkDir wd({}, false);
    if (!settings.isEmpty())
        TestWorkDir::writeFile(wd.file(u"timebar.ini"_s), settings);
    // Has to come before showCalendar, because the control picks today's number while it starts.
    setToday(today);

    const auto w = showCalendar();
    QVERIFY(w->isReadOnly());
    QCOMPARE(w->ii_year, year);
    QCOMPARE(w->ii_month, month);
    QCOMPARE(w->titleText(), u"%1 年 %2 月"_s.arg(year).arg(month));
    QCOMPARE(w->ii_row, row);
    QCOMPARE(w->ii_col, column);
    QCOMPARE(w->cmptRow(), row);
    QCOMPARE(w->cmptCol(), column);
    QCOMPARE(w->uof_getdate(), date);
    QCOMPARE(w->uof_getdate().isNull(), date.isNull());
    QCOMPARE(w->markerVisible(), column != 0);
    // Without a selection there is no position to compare, and column - 1 would index before the
    // array.
    if (column != 0) {
        QCOMPARE(w->GetRow(), row);
        QCOMPARE(w->GetColumn(), column);
        // Left edges of the seven columns, in units. Rows are 64 apart and row 1 starts at 160, so
        // row 1, column 6 puts the marker at (754, 160) and the ellipse, 10 further right and 5
        // lower, at (764, 165).
        const int x[] = {9, 160, 315, 466, 622, 754, 873};
        QCOMPARE(w->pFocusPosition(), QPoint(x[column - 1], 96 + 64 * row));
        QCOMPARE(w->oval1Position(), QPoint(x[column - 1] + 10, 101 + 64 * row));
    }
    // Starting must neither rewrite an existing file nor create a missing one.
    if (!settings.isEmpty())
        QCOMPARE(TestWorkDir::readFile(wd.file(u"timebar.ini"_s)), settings);
    else
        QVERIFY(!QFile::exists(wd.file(u"timebar.ini"_s)));
}

void TestTimebar::outOfRangeMonth()
{
    TestWorkDir wd({}, false);
    TestWorkDir::writeFile(wd.file(u"timebar.ini"_s), ini(2010, 13));
    const auto w = showCalendar();

    // 31 days from the Monday column, as for 1900-01-01
    QCOMPARE(w->RowCount(), 5);
    QVERIFY(!w->GetItemNumber(1, 1));
    QCOMPARE(w->GetItemNumber(1, 2).value_or(0), 1);
    // With the 1st in column 2, row 5 column 4 holds (5 - 1) * 7 + 4 - 2 + 1 = 31.
    QCOMPARE(w->GetItemNumber(5, 4).value_or(0), 31);
    click(w.get(), cell(5, 4));
    QCOMPARE(w->uof_getdate(), QDate(1900, 1, 1));

    // From month 13 a step only counts on to 14; the year does not roll over. Two steps back then
    // reach 12 in the same year.
    click(w.get(), cbNext);
    QCOMPARE(w->ii_month, 14);
    QCOMPARE(w->titleText(), u"2010 年 14 月"_s);
    QCOMPARE(w->RowCount(), 5);
    click(w.get(), cbBack);
    click(w.get(), cbBack);
    QCOMPARE(w->ii_year, 2010);
    QCOMPARE(w->ii_month, 12);
    QCOMPARE(w->GetItemNumber(1, 4).value_or(0), 1); // a real December again
    // The cell clicked earlier, row 5 column 4, is still selected. December starts in column 4, so
    // it now names 28 + 4 - 4 + 1 = 29.
    QCOMPARE(w->uof_getdate(), QDate(2010, 12, 29));
}

void TestTimebar::setfocusWithoutTodaysNumber()
{
    TestWorkDir wd({}, false);
    TestWorkDir::writeFile(wd.file(u"timebar.ini"_s), ini(2010, 3));
    setToday(QDate(2010, 3, 31));
    // The window is on the stack and owns the edit, the calendar and the layout, so they go with
    // it.
    QWidget window;
    auto *edit = new QLineEdit(&window);
    auto *w = new u_timebar_98(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(edit);
    layout->addWidget(w);
    window.show();
    window.activateWindow();
    // A widget has the keyboard focus only in an active window, so being exposed is not enough
    // here.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // March starts in column 2, so the 31st is cell 32: row 5, column 4.
    QCOMPARE(w->ii_row, 5);
    QCOMPARE(w->ii_col, 4);

    // April has no 31st: the position is kept and names the 28th
    w->onClicked(0, 0, 0, {u"cb_next"_s, u"button"_s});
    // 1 April is in column 5, so row 5 column 4 holds 28 + 4 - 5 + 1 = 28.
    QCOMPARE(w->uof_getdate(), QDate(2010, 4, 28));
    w->onClicked(0, 0, 2, {u"mon"_s, u"column"_s});
    // Moves the focus away first, so that the check after uof_setfocus shows that the call brought
    // it back.
    edit->setFocus();
    QVERIFY(edit->hasFocus());
    w->uof_setfocus();
    QVERIFY(w->hasFocus());
    // Today is still 31 March and April lacks that number, so the cell clicked last stays
    // selected.
    QCOMPARE(w->ii_row, 2);
    QCOMPARE(w->ii_col, 2);
    QCOMPARE(w->uof_getdate(), QDate(2010, 4, 5));

    // in another month the cell with today's number is taken
    setToday(QDate(2010, 3, 15));
    w->uof_setfocus();
    QCOMPARE(w->ii_row, 3);
    QCOMPARE(w->ii_col, 5);
    QCOMPARE(w->uof_getdate(), QDate(2010, 4, 15));
}

void TestTimebar::monthStep_data()
{
    QTest::addColumn<QByteArray>("settings");
    // In these points x is the row and y the column; the points in the buttons column are
    // positions to click.
    QTest::addColumn<QPoint>("select"); // row, column clicked first
    QTest::addColumn<QList<QPoint>>("buttons");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QDate>("date");
    // The selection is a cell, not a day: row 2 column 1 is 5 December, but as January starts in
    // column 7 the same cell holds the 2nd.
    QTest::newRow("December to January")
        << ini(2010, 12) << QPoint(2, 1) << QList{cbNext} << 2011 << 1 << 6 << QDate(2011, 1, 2);
    QTest::newRow("January to December")
        << ini(2011, 1) << QPoint(2, 1) << QList{cbBack} << 2010 << 12 << 5 << QDate(2010, 12, 5);
    QTest::newRow("December, January, December")
        << ini(2010, 12) << QPoint(2, 1) << QList{cbNext, cbBack} << 2010 << 12 << 5
        << QDate(2010, 12, 5);
    QTest::newRow("same weekday keeps the day")
        << ini(2010, 2) << QPoint(3, 2) << QList{cbNext} << 2010 << 3 << 5 << QDate(2010, 3, 15);
    // Row 6 column 1 is 30 January. February 2011 has only 5 rows, so the selection points outside
    // the grid and the date is null.
    QTest::newRow("row 6 in a month of 5 rows")
        << ini(2011, 1) << QPoint(6, 1) << QList{cbNext} << 2011 << 2 << 5 << QDate();
    // Row 1 column 1 holds 1 August, but September starts in column 4 and leaves that cell empty.
    QTest::newRow("the 1st on Sunday, then a month from Wednesday")
        << ini(2010, 8) << QPoint(1, 1) << QList{cbNext} << 2010 << 9 << 5 << QDate();
}

void TestTimebar::monthStep()
{
    QFETCH(QByteArray, settings);
    QFETCH(QPoint, select);
    QFETCH(QList<QPoint>, buttons);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, rows);
    QFETCH(QDate, date);
    TestWorkDir wd({}, false);
    TestWorkDir::writeFile(wd.file(u"timebar.ini"_s), settings);
    const auto w = showCalendar();
    click(w.get(), cell(select.x(), select.y()));
    // Taken after the selecting click and before the steps, as the position the marker has to
    // keep.
    const QPoint marker = w->pFocusPosition();

    for (const QPoint &b : buttons)
        click(w.get(), b);
    QCOMPARE(w->ii_year, year);
    QCOMPARE(w->ii_month, month);
    QCOMPARE(w->titleText(), u"%1 年 %2 月"_s.arg(year).arg(month));
    QCOMPARE(w->RowCount(), rows);
    QCOMPARE(w->uof_getdate(), date);
    QCOMPARE(w->uof_getdate().isNull(), date.isNull());
    // a month step leaves the selection where it was
    QCOMPARE(QPoint(w->ii_row, w->ii_col), select);
    QCOMPARE(QPoint(w->cmptRow(), w->cmptCol()), select);
    QCOMPARE(w->pFocusPosition(), marker);
    // The marker stays visible even when its cell has become empty or its row is gone.
    QVERIFY(w->markerVisible());
}

void TestTimebar::clicks_data()
{
    // February 2010: the 1st a Monday, 5 rows, the today line from y 480
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    // Row 0 is expected for clicks outside the day rows. Only a click on a column's cell moves the
    // selection; the other rows expect today's cell to stay selected.
    QTest::addColumn<int>("row");
    QTest::addColumn<QPoint>("selection");
    QTest::addColumn<QDate>("date");
    const QPoint today(1, 6);
    const QDate feb5(2010, 2, 5);
    QTest::newRow("title") << QPoint(500, 40) << u"st_title"_s << u"text"_s << 0 << today << feb5;
    QTest::newRow("weekday title")
        << QPoint(530, 120) << u"wed_t"_s << u"text"_s << 0 << today << feb5;
    QTest::newRow("line under the titles")
        << QPoint(500, 157) << u"l_1"_s << u"line"_s << 0 << today << feb5;
    QTest::newRow("day cell") << cell(3, 4) << u"wed"_s << u"column"_s << 3 << QPoint(3, 4)
                              << QDate(2010, 2, 17);
    // An empty cell can be selected as well; it then names no date.
    QTest::newRow("empty cell") << cell(1, 1) << u"sun"_s << u"column"_s << 1 << QPoint(1, 1)
                                << QDate();
    // Row 2 covers y 224 to 288, and x 155 lies between the first two columns. The row is
    // reported, but no column is hit, so the selection stays.
    QTest::newRow("beside the cells")
        << QPoint(155, 254) << u"datawindow"_s << u"datawindow"_s << 2 << today << feb5;
    QTest::newRow("today line text")
        << QPoint(200, 576) << u"st_today"_s << u"text"_s << 0 << today << feb5;
    QTest::newRow("today's date") << QPoint(520, 576) << u"compute_2"_s << u"compute"_s << 0
                                  << today << feb5;
    QTest::newRow("today line picture")
        << QPoint(100, 576) << u"p_1"_s << u"bitmap"_s << 0 << today << feb5;
    QTest::newRow("below the today line")
        << QPoint(500, 700) << u"datawindow"_s << u"datawindow"_s << 0 << today << feb5;
}

void TestTimebar::clicks()
{
    QFETCH(QPoint, at);
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(int, row);
    QFETCH(QPoint, selection);
    QFETCH(QDate, date);
    TestWorkDir wd({}, false);
    TestWorkDir::writeFile(wd.file(u"timebar.ini"_s), ini(2010, 2));
    const auto w = showCalendar();
    QSignalSpy spy(w.get(), &u_timebar_98::clicked);
    // A date that no data row expects, not even as a null date, so a slot that never ran would
    // fail the last comparison.
    QDate seenByExtension(1, 1, 1);
    connect(w.get(), &u_timebar_98::clicked, this, [&] { seenByExtension = w->uof_getdate(); });

    click(w.get(), at);
    QCOMPARE(spy.count(), 1);
    const QList<QVariant> args = spy.takeFirst();
    // A position goes from units to whole pixels and back, so it may return a few units off.
    QVERIFY(std::abs(args.at(0).toInt() - at.x()) <= 3);
    QVERIFY(std::abs(args.at(1).toInt() - at.y()) <= 3);
    QCOMPARE(args.at(2).toInt(), row);
    QCOMPARE(args.at(3).toString(), name);
    QCOMPARE(args.at(4).toString(), type);

    QCOMPARE(w->ii_year, 2010);
    QCOMPARE(w->ii_month, 2);
    QCOMPARE(QPoint(w->ii_row, w->ii_col), selection);
    QCOMPARE(QPoint(w->cmptRow(), w->cmptCol()), selection);
    QCOMPARE(w->uof_getdate(), date);
    // the window's extension runs after the control's own handling
    QCOMPARE(seenByExtension, date);
}

void TestTimebar::markerForRowThreeWednesday()
{
    TestWorkDir wd({}, false);
    TestWorkDir::writeFile(wd.file(u"timebar.ini"_s), ini(2010, 2));
    const auto w = showCalendar();
    QCOMPARE(w->objectAt(cell(3, 4).x(), cell(3, 4).y()).row, 3);
    click(w.get(), cell(3, 4));
    // Column 4 starts at x 466 and row 3 at y 96 + 64 * 3 = 288.
    QCOMPARE(w->pFocusPosition(), QPoint(466, 288));
    QCOMPARE(w->oval1Position(), QPoint(476, 293));
    QCOMPARE(w->GetColumn(), 4);
    // the marker lies behind the cell: a click on it still reaches the column
    QCOMPARE(w->objectAt(480, 300).dwo.name, u"wed"_s);
    // x 616 is past the right edge of the cell but still on the marker, so here the marker itself
    // is found.
    QCOMPARE(w->objectAt(616, 300).dwo.name, u"p_focus"_s);
}

void TestTimebar::selectedNumberWhiteOnNavy()
{
    TestWorkDir wd({}, false);
    // The picture has to be in the working directory before the calendar is shown. Plain red
    // occurs in neither the numbers nor the ellipse, so red pixels can be traced to it.
    QImage bmp(16, 8, QImage::Format_RGB32);
    bmp.fill(Qt::red);
    QVERIFY(bmp.save(wd.file(u"focus.bmp"_s), "BMP"));
    TestWorkDir::writeFile(wd.file(u"timebar.ini"_s), ini(2010, 4));
    // April shown on a 31st starts with nothing selected, so the count of white numbers begins at
    // 0 and the click alone accounts for the 1 that follows.
    setToday(QDate(2010, 3, 31));
    const auto w = showCalendar();

    const auto whiteCells = [&w] {
        int n = 0;
        for (int r = 1; r <= w->RowCount(); ++r)
            for (int c = 1; c <= 7; ++c)
                n += w->numberColor(r, c) == QColor(255, 255, 255);
        return n;
    };
    QCOMPARE(whiteCells(), 0);
    QVERIFY(!w->markerVisible());

    click(w.get(), cell(3, 4));
    QCOMPARE(whiteCells(), 1);
    QCOMPARE(w->numberColor(3, 4), QColor(255, 255, 255));
    QCOMPARE(w->numberColor(3, 3), QColor(0, 0, 0));

    const QImage image = w->grab().toImage();
    // Ranges instead of exact colours, since smoothed edges blend neighbouring colours.
    const auto navy = [](QColor c) { return c.red() < 40 && c.green() < 40 && c.blue() > 100; };
    const auto white = [](QColor c) { return c.red() > 230 && c.green() > 230 && c.blue() > 230; };
    const auto red = [](QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
    const auto dark = [](QColor c) { return c.red() < 80 && c.green() < 80 && c.blue() < 80; };
    // the number inside the ellipse: white on navy
    const QRect oval = pixelRect(QRect(476, 293, 119, 60)).adjusted(4, 2, -4, -2);
    // The area is drawn in by 4 and 2 pixels on each side, which keeps most of the ellipse's edge
    // out of the scan.
    QVERIFY(anyPixel(image, oval, navy));
    QVERIFY(anyPixel(image, oval, white));
    // a neighbouring day: black on the plain background, no marker
    const QRect tuesday = pixelRect(QRect(315, 288, 142, 60));
    QVERIFY(anyPixel(image, tuesday, dark));
    // The scanned area ends at x 315 + 142 = 457, short of the marker at 466, so navy here would
    // mean that the marker reaches into the neighbouring day.
    QVERIFY(!anyPixel(image, tuesday, navy));
    // the picture of the working directory under the marker and in the today line
    QVERIFY(anyPixel(image, pixelRect(QRect(466, 288, 8, 60)), red));
    // April fills 5 rows, so the grid ends at 160 + 5 * 64 = 480, and the scanned strip starts one
    // row height below that.
    QVERIFY(anyPixel(image, pixelRect(QRect(23, 160 + 5 * 64 + 64, 197, 64)), red));
}

// The test class is declared in this source file, so its moc output has to be included below,
// after the class is complete.
QTEST_MAIN(TestTimebar)
#include "tst_timebar.moc"
