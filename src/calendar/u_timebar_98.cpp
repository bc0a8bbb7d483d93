/*
 * Keeps the month calendar's state and answers its clicks. A month is laid out as week rows of
 * optional day numbers, and the selected cell is held as a row and column counted from 1, with 0
 * for none. A mouse press is converted to layout units, matched to an object by objectAt and
 * handed to onClicked, which changes the month or the selection and then emits clicked. The date
 * is not stored but formed on request from the shown month and the selected cell, so month, rows
 * and selection have to be read together.
 */
#include "calendar/u_timebar_98.h"

#include "calendar/TimebarDefinition.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Convert.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Units.h"

#include <QMouseEvent>

#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

// Dates are formed as text and converted, so that whatever is no date (a month
// outside 1 to 12, a year the text form cannot hold) becomes 1900-01-01.
QDate formDate(int year, int month, int day)
{
    // Pads with zeros: 2024, 3, 5 becomes "2024/03/05".
    const auto twoDigits = [](int n) { return u"%1"_s.arg(n, 2, 10, QLatin1Char('0')); };
    return rt::Date(QString::number(year) + u'/' + twoDigits(month) + u'/' + twoDigits(day));
}

// Returns the number counted from 1, or 0 for a name that is no day column. The comparison is
// case-sensitive, so callers pass the name in lower case.
int columnNumber(const QString &name)
{
    for (std::size_t i = 0; i < timebar::dayColumns.size(); ++i)
        if (timebar::dayColumns[i].name == name)
            return int(i) + 1;
    return 0;
}

} // namespace

u_timebar_98::u_timebar_98(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Picture and ellipse start at the definition's positions; placeSelection moves them once a
    // cell is selected.
    m_focusPicture.load(rt::resolvePath(timebar::focusPicture.toString()));
    m_pFocus = timebar::p_focus.topLeft();
    m_oval1 = timebar::oval_1.topLeft();
    constructor();
}

QSize u_timebar_98::sizeHint() const
{
    return {rt::unitsToPixelsX(timebar::controlWidth), rt::unitsToPixelsY(timebar::controlHeight)};
}

void u_timebar_98::constructor()
{
    m_readOnly = true;
    const QString file = timebar::settingsFile.toString();
    const QString year = rt::ProfileString(file, u"timebar"_s, u"year"_s, QString());
    const QString month = rt::ProfileString(file, u"timebar"_s, u"month"_s, QString());
    // Year and month are taken from the settings only as a pair; if either is missing, both come
    // from today.
    if (year.isEmpty() || month.isEmpty()) {
        const QDate today = rt::Clock::today();
        ii_year = today.year();
        ii_month = today.month();
    } else {
        ii_year = int(rt::Integer(year));
        ii_month = int(rt::Integer(month));
    }
    uof_redraw_title(ii_year, ii_month);
    uof_settimebar(ii_year, ii_month, this);
    uof_setfocus();
    // uof_setfocus only records the cell, so the marker is placed here. If it found no cell, row
    // and column are still 0 and the marker stays hidden.
    placeSelection(ii_row, ii_col);
}

// Fills the rows of the calendar passed in, which need not be this one. It leaves that calendar's
// ii_year, ii_month, title and selection alone, so callers update those themselves.
void u_timebar_98::uof_settimebar(int ai_year, int ai_month, u_timebar_98 *adw_timebar)
{
    if (!adw_timebar)
        return;
    std::vector<Week> &rows = adw_timebar->m_rows;
    rows.clear();
    const QDate first = formDate(ai_year, ai_month, 1);
    rows.emplace_back();
    // The remainder turns Sunday's 7 into column 1 and Monday's 1 into column 2.
    const int begin = first.dayOfWeek() % 7 + 1; // Qt counts Monday 1 to Sunday 7
    // A month that could not be formed is laid out with 31 days. January 1900 takes the same
    // branch, since its first day equals the invalid date, and 31 is right for it too.
    const int days =
        !first.isNull() && first != rt::invalidDate() ? uof_lastdayofmonth(first).day() : 31;
    const int inFirstRow = 8 - begin;
    // Rounds up to whole weeks. March 2024 begins on a Friday, column 6, so 2 days fit in the
    // first row; the other 29 need 4 full rows and 1 partial one, 6 rows in all.
    const int further = (days - inFirstRow) / 7 + ((days - inFirstRow) % 7 ? 1 : 0);
    rows.resize(rows.size() + further);
    int row = 0;
    int column = begin;
    for (int d = 1; d <= days; ++d) {
        rows[row][column - 1] = d;
        if (++column > 7) {
            column = 1;
            ++row;
        }
    }
    adw_timebar->update();
}

// The date that stands for a failed conversion is itself a well-formed QDate, so it has to be
// rejected separately.
bool u_timebar_98::uof_isvalid(const QDate &ad_source) const
{
    if (!ad_source.isValid())
        return false;
    if (ad_source.year() < 1 || ad_source.month() < 1 || ad_source.day() < 1)
        return false;
    return ad_source != rt::invalidDate();
}

QDate u_timebar_98::uof_lastdayofmonth(const QDate &ad_source) const
{
    if (ad_source.isNull())
        return {};
    if (!uof_isvalid(ad_source))
        return ad_source;
    // Tries days downwards until one converts to a valid date: for February 2024, 31 and 30 are
    // rejected and 29 is returned.
    for (int day = 31; day >= 1; --day) {
        const QDate candidate = rt::Date(ad_source.year(), ad_source.month(), day);
        if (uof_isvalid(candidate))
            return candidate;
    }
    return ad_source;
}

// Looks for today's day number in whatever month is shown, so on the 5th the 5 is selected in a
// stored month as well. If the month has no such day, say 31 in April, the earlier selection is
// kept. The marker is not moved here.
void u_timebar_98::uof_setfocus()
{
    setFocus();
    const int today = rt::Clock::today().day();
    for (int r = 1; r <= RowCount(); ++r)
        for (int c = 1; c <= 7; ++c)
            if (GetItemNumber(r, c) == today) {
                m_currentRow = r;
                m_currentColumn = c;
                ii_row = r;
                ii_col = c;
                return;
            }
}

void u_timebar_98::uof_redraw_title(int ai_year, int ai_month)
{
    m_title = QString::number(ai_year) + u" 年 "_s + QString::number(ai_month) + u" 月"_s;
    update();
}

QDate u_timebar_98::uof_getdate() const
{
    // The selection stays on its cell when the month changes. Row 2, column 3 is 5 March 2024 and,
    // one month on, 9 April 2024.
    const std::optional<int> day = GetItemNumber(ii_row, ii_col);
    return day ? formDate(ii_year, ii_month, *day) : QDate();
}

// An empty cell and a position outside the grid give the same empty result, so callers may pass 0
// for no selection.
std::optional<int> u_timebar_98::GetItemNumber(int row, int column) const
{
    if (row < 1 || row > RowCount() || column < 1 || column > 7)
        return std::nullopt;
    return m_rows[std::size_t(row - 1)][std::size_t(column - 1)];
}

QColor u_timebar_98::numberColor(int row, int column) const
{
    return row == m_cmptRow && column == m_cmptCol ? timebar::selectedNumber : timebar::number;
}

void u_timebar_98::placeSelection(int row, int column)
{
    m_cmptCol = column;
    m_cmptRow = row;
    // with no cell selected there is no column to stand under: no marker
    m_markerVisible = column >= 1 && column <= 7;
    if (m_markerVisible) {
        // the header is two and a half rows high, so this is the top of the row
        const int x = timebar::dayColumns[std::size_t(column - 1)].x;
        // Row 1 gives 64 + 96 = 160, the header height, and row 2 gives 224.
        const int y = timebar::cellY + timebar::rowHeight * row + timebar::rowHeight * 3 / 2;
        m_oval1 = {x + timebar::oval_1_dx, y + timebar::oval_1_dy};
        m_pFocus = {x, y};
    }
    update();
}

void u_timebar_98::onClicked(int xpos, int ypos, long row, const Dwo &dwo)
{
    const QString name = dwo.name.toLower();
    if (name == u"cb_back"_s) {
        // Stepping back from January 2024 shows December 2023. Neither month button touches the
        // selected cell or the marker.
        if (ii_month == 1) {
            ii_month = 12;
            --ii_year;
        } else {
            --ii_month;
        }
        uof_settimebar(ii_year, ii_month, this);
        uof_redraw_title(ii_year, ii_month);
    } else if (name == u"cb_next"_s) {
        if (ii_month == 12) {
            ii_month = 1;
            ++ii_year;
        } else {
            ++ii_month;
        }
        uof_settimebar(ii_year, ii_month, this);
        uof_redraw_title(ii_year, ii_month);
    } else if (dwo.type.toLower() == u"column"_s) {
        // A click on an empty cell is selected like any other; uof_getdate then returns a null
        // date.
        const int column = columnNumber(name);
        m_currentColumn = column;
        placeSelection(int(row), column);
        ii_row = int(row);
        ii_col = column;
    }
    // Emitted last and for every object, so a connected handler already sees the new month or
    // selection.
    emit clicked(xpos, ypos, int(row), dwo.name, dwo.type);
}

int u_timebar_98::todayLineTop() const
{
    // The line follows the last week row and moves with the month: 5 rows put it at 480, 6 rows at
    // 544.
    return timebar::headerHeight + timebar::rowHeight * RowCount();
}

// Tests the objects from front to back, so the first match is the one on top; the order has to
// agree with the painting. The row is worked out first and is returned with whatever object is
// found: y 230 gives (230 - 160) / 64 + 1 = 2.
u_timebar_98::Hit u_timebar_98::objectAt(int xpos, int ypos) const
{
    using namespace timebar;
    Hit hit;
    const QPoint p(xpos, ypos);
    const int rowsBottom = todayLineTop();
    if (ypos >= headerHeight && ypos < rowsBottom)
        hit.row = (ypos - headerHeight) / rowHeight + 1;
    const auto found = [&hit](QStringView name, const QString &type) {
        hit.dwo = {name.toString(), type};
        return hit;
    };

    // the bands lie in front of the background layer
    if (cb_back.contains(p))
        return found(u"cb_back", u"button"_s);
    if (cb_next.contains(p))
        return found(u"cb_next", u"button"_s);
    for (const DayColumn &c : dayColumns)
        if (QRect(c.x, weekdayTitleY, c.width, weekdayTitleHeight).contains(p))
            return found(QString(c.name.toString() + u"_t"_s), u"text"_s);
    if (xpos >= l_1_x1 && xpos <= l_1_x2 && std::abs(ypos - l_1_y) <= l_1_width / 2)
        return found(u"l_1", u"line"_s);
    if (hit.row > 0) {
        const int top = headerHeight + rowHeight * int(hit.row - 1);
        // Cells do not touch: Sunday ends at 151 and Monday starts at 160, and 4 units stay free
        // below each row. A point in a gap falls through to the layers behind but keeps its row.
        for (const DayColumn &c : dayColumns)
            if (QRect(c.x, top + cellY, c.width, cellHeight).contains(p))
                return found(c.name, u"column"_s);
    }
    // the text lies over the right end of the picture: later objects on top
    const QPoint band(0, rowsBottom);
    if (compute_2.translated(band).contains(p))
        return found(u"compute_2", u"compute"_s);
    if (compute_1.translated(band).contains(p))
        return found(u"compute_1", u"compute"_s);
    if (st_today.translated(band).contains(p))
        return found(u"st_today", u"text"_s);
    if (p_1.translated(band).contains(p))
        return found(u"p_1", u"bitmap"_s);

    // The ellipse is matched by its bounding rectangle and before the picture it is drawn over.
    if (m_markerVisible && QRect(m_oval1, oval_1.size()).contains(p))
        return found(u"oval_1", u"ellipse"_s);
    if (m_markerVisible && QRect(m_pFocus, p_focus.size()).contains(p))
        return found(u"p_focus", u"bitmap"_s);
    if (st_title.contains(p))
        return found(u"st_title", u"text"_s);
    return found(u"datawindow", u"datawindow"_s);
}

void u_timebar_98::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    const int x = rt::pixelsToUnitsX(pos.x());
    const int y = rt::pixelsToUnitsY(pos.y());
    const Hit hit = objectAt(x, y);
    // Set before onClicked so that handlers of clicked read the new row. A press outside the week
    // rows leaves the current row as it was.
    if (hit.row > 0)
        m_currentRow = int(hit.row);
    onClicked(x, y, hit.row, hit.dwo);
}
