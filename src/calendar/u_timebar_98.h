#pragma once

#include <QColor>
#include <QDate>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <array>
#include <optional>
#include <vector>

// The month calendar: seven day columns, Sunday first, one row per week of the
// shown month, a title between two month buttons and a line with today's date.
// A painted grid: every position is in layout units, converted when drawn.
class u_timebar_98 : public QWidget
{
    Q_OBJECT

public:
    // The object of the grid definition under the pointer, as the runtime names it.
    struct Dwo
    {
        QString name;
        QString type; // "column", "text", "button", "line", "bitmap", "compute", "ellipse",
                      // "datawindow"
    };
    struct Hit
    {
        long row = 0; // week row under the pointer, 0 outside the week rows
        Dwo dwo;
    };

    // Runs the start-up: reads timebar.ini, lays out the first month, selects today.
    explicit u_timebar_98(QWidget *parent = nullptr);

    void uof_settimebar(int ai_year, int ai_month, u_timebar_98 *adw_timebar);
    QDate uof_lastdayofmonth(const QDate &ad_source) const;
    bool uof_isvalid(const QDate &ad_source) const;
    void uof_setfocus();
    void uof_redraw_title(int ai_year, int ai_month);
    // Null when no cell is selected, the cell is empty or the month has no such row.
    QDate uof_getdate() const;

    // The control's own click handling; emits clicked() when done, so the
    // window holding the calendar extends it. Positions in layout units.
    void onClicked(int xpos, int ypos, long row, const Dwo &dwo);
    Hit objectAt(int xpos, int ypos) const;

    // grid operations, rows and columns counted from 1
    int RowCount() const { return int(m_rows.size()); }
    std::optional<int> GetItemNumber(int row, int column) const;
    int GetRow() const { return m_currentRow; }
    int GetColumn() const { return m_currentColumn; }
    bool isReadOnly() const { return m_readOnly; }

    QString titleText() const { return m_title; }
    int cmptRow() const { return m_cmptRow; }
    int cmptCol() const { return m_cmptCol; }
    QColor numberColor(int row, int column) const;
    bool markerVisible() const { return m_markerVisible; }
    QPoint pFocusPosition() const { return m_pFocus; }
    QPoint oval1Position() const { return m_oval1; }

    QSize sizeHint() const override;

    int ii_year = 0;
    int ii_month = 0;
    int ii_row = 0;
    int ii_col = 0;

signals:
    void clicked(int xpos, int ypos, int row, const QString &dwoName, const QString &dwoType);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    using Week = std::array<std::optional<int>, 7>;

    void constructor();
    void placeSelection(int row, int column);
    int todayLineTop() const;

    std::vector<Week> m_rows;
    int m_currentRow = 0;
    int m_currentColumn = 0;
    bool m_readOnly = false;
    QString m_title;
    int m_cmptRow = 0;
    int m_cmptCol = 0;
    bool m_markerVisible = false;
    QPoint m_pFocus;
    QPoint m_oval1;
    QPixmap m_focusPicture;
};
