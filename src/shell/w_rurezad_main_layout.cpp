#include "calendar/u_timebar_98.h"
#include "platform/browser/WebBrowser.h"
#include "platform/grid/DataWindow.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/Units.h"
#include "shell/w_rurezad_main.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QResizeEvent>
#include <QTabWidget>

using namespace Qt::Literals::StringLiterals;

bool w_rurezad_main::event(QEvent *event)
{
    // the status line shows what SetMicroHelp wrote; the menu items and the tool
    // bar have no hints of their own, and pointing at them must not empty it
    if (event->type() == QEvent::StatusTip)
        return true;
    return QMainWindow::event(event);
}

bool w_rurezad_main::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == client && event->type() == QEvent::Resize) {
        const QSize s = static_cast<QResizeEvent *>(event)->size();
        ue_resize(isMinimized() ? 1 : 0, rt::pixelsToUnitsX(s.width()),
                  rt::pixelsToUnitsY(s.height()));
    }
    return QMainWindow::eventFilter(watched, event);
}

void w_rurezad_main::changeEvent(QEvent *event)
{
    // minimizing leaves the client area as it is; the handler still runs with height 0
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        ue_resize(1, 0, 0);
    // the pop-up windows it owns go down and come back with it
    if (event->type() == QEvent::WindowStateChange)
        for (QWidget *w : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (w->isWindow() && w->windowType() == Qt::Dialog && w->isVisible() &&
                w->isMinimized() != isMinimized())
                isMinimized() ? w->showMinimized() : w->showNormal();
    QMainWindow::changeEvent(event);
}

// The middle column follows the calendar's right edge; the controls that fill the
// height of the left and middle columns follow the strip's change in height.
void w_rurezad_main::ue_resize(int sizetype, int newwidth, int newheight)
{
    Q_UNUSED(sizetype);
    Q_UNUSED(newwidth);
    const QRect timebar = rt::unitGeometry(dw_timebar);
    rt::setUnitX(gb_1, timebar.x() + timebar.width() + 25);
    rt::setUnitX(tab_1, rt::unitGeometry(gb_1).x() + 20);

    // the heights of the table, saved before anything changes; a page control that
    // does not exist takes no part
    const QStringList followers = {u"dw_stockrecord"_s, u"gb_1"_s,
                                   u"tab_1"_s,          u"mle_explesson"_s,
                                   u"dw_stocksale"_s,   u"dw_stocktrade_report_picture"_s,
                                   u"rte_operaterule"_s};
    QList<QPair<QWidget *, int>> saved;
    const int intframeheight = rt::unitGeometry(st_frame).height();
    for (const QString &name : followers) {
        QWidget *w = findChild<QWidget *>(name);
        if (w)
            saved.append({w, rt::unitGeometry(w).height()});
    }

    if (newheight > 0) {
        rt::setUnitHeight(st_frame, newheight - 50);
        const int change = intframeheight - rt::unitGeometry(st_frame).height();
        for (const auto &[w, height] : saved)
            rt::setUnitHeight(w, height - change);
    }
    SetMicroHelp(productHint());
}

void w_rurezad_main::tab_1_selectionchanged(int oldindex, int newindex)
{
    Q_UNUSED(oldindex);
    // the pie reflects trades saved since it was last shown
    if (newindex == 3)
        if (auto *chart = findChild<rt::DataWindow *>(u"dw_stocktrade_report_picture"_s))
            chart->Retrieve();
}

// Tab and Shift+Tab go through the controls in their tab order, whatever order
// their inner widgets were made in (the browser makes its own late), and through
// the page shown between the tab control and the next control.
bool w_rurezad_main::focusNextPrevChild(bool next)
{
    return rt::focusNextInChain(client, next) || QMainWindow::focusNextPrevChild(next);
}
