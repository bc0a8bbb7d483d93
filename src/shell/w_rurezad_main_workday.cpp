#include "calendar/u_timebar_98.h"
#include "ledger/JournalPage.h"
#include "ledger/RulesPage.h"
#include "ledger/TradePage.h"
#include "platform/grid/DataWindow.h"
#include "platform/sys/Convert.h"
#include "platform/ui/Globals.h"
#include "shell/w_rurezad_main.h"

#include <QGroupBox>

void w_rurezad_main::dw_timebar_clicked(int xpos, int ypos, int row, const QString &dwoName,
                                        const QString &dwoType)
{
    Q_UNUSED(xpos);
    Q_UNUSED(ypos);
    Q_UNUSED(row);
    Q_UNUSED(dwoName);
    Q_UNUSED(dwoType);
    // every click, wherever it lands; unsaved edits of the pages are dropped unasked
    loadWorkingDay(dw_timebar->uof_getdate(), false);
}

void w_rurezad_main::loadWorkingDay(const QDate &day, bool atStart)
{
    dz::daworkdateglobal = day;
    gb_1->setTitle(rt::String(day)); // no day leaves it empty
    tabpage_1->loadDay(day);
    if (atStart)
        dw_stockrecord->Retrieve();
    tabpage_2->retrieveDay(day);
    tabpage_4->loadRules();
}
