/*
 * Builds a page of three text editors and a save button, and moves their text to and from one
 * QZOperationLog row per day. loadDay reads the row of the day it is given, while the save takes
 * its day from dz::daworkdateglobal, so both must mean the same day for text to return to the row
 * it came from. The save counts the day's rows first and then inserts or updates. Its writes form
 * one transaction: success is reported after the commit, and a failed statement rolls back.
 */
#include "ledger/JournalPage.h"

#include "platform/db/Transaction.h"
#include "platform/sys/Convert.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Globals.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/Units.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

QPlainTextEdit *editor(QWidget *page, const QString &name, const QString &face)
{
    auto *e = new QPlainTextEdit(page);
    e->setObjectName(name);
    e->setFont(rt::makeFont(face, 10));
    e->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves the focus instead of typing a tab character, so the tab order set in the
    // constructor also works from inside an editor.
    e->setTabChangesFocus(true);
    return e;
}

QLabel *label(QWidget *page, const QString &name, const QString &caption)
{
    auto *l = new QLabel(caption, page);
    l->setObjectName(name);
    l->setFont(rt::makeFont(u"黑体"_s, 10));
    return l;
}

} // namespace

JournalPage::JournalPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"tabpage_1"_s);

    cb_save = new QPushButton(u"保存所有"_s, this);
    cb_save->setObjectName(u"cb_save"_s);
    cb_save->setFont(rt::makeFont(u"宋体"_s, 10, true));
    rt::setUnitGeometry(cb_save, 1938, 4, 343, 92);
    mle_explesson = editor(this, u"mle_explesson"_s, u"Tahoma"_s);
    rt::setUnitGeometry(mle_explesson, 5, 1800, 2464, 580);
    st_experlesson = label(this, u"st_experlesson"_s, u"经验教训："_s);
    rt::setUnitGeometry(st_experlesson, 14, 1740, 434, 68);
    mle_aftermarketsummary = editor(this, u"mle_aftermarketsummary"_s, u"Tahoma"_s);
    rt::setUnitGeometry(mle_aftermarketsummary, 5, 1052, 2464, 668);
    st_aftermarkesummary = label(this, u"st_aftermarkesummary"_s, u"盘后总结："_s);
    rt::setUnitGeometry(st_aftermarkesummary, 18, 988, 434, 68);
    mle_beforemarketplan = editor(this, u"mle_beforemarketplan"_s, u"宋体"_s);
    rt::setUnitGeometry(mle_beforemarketplan, 5, 100, 2464, 864);
    st_beforemarketplan = label(this, u"st_beforemarketplan"_s, u"盘前计划："_s);
    rt::setUnitGeometry(st_beforemarketplan, 14, 24, 434, 76);
    rt::stackInCreationOrder({cb_save, mle_explesson, st_experlesson, mle_aftermarketsummary,
                              st_aftermarkesummary, mle_beforemarketplan, st_beforemarketplan});

    rt::setTabOrders(this, {{cb_save, 50},
                            {mle_explesson, 40},
                            {mle_aftermarketsummary, 50},
                            {mle_beforemarketplan, 30}});

    connect(cb_save, &QPushButton::clicked, this, &JournalPage::cb_save_clicked);
}

void JournalPage::loadDay(const QDate &day)
{
    QString strbeforemarketplan, straftermarketsummary, strexplesson;
    QVariantList row;
    // The tests run left to right: the connection is checked before it is used, and a null day
    // never reaches the query. selectInto returns 0 when it has read a row.
    if (dz::sqlca && !day.isNull() &&
        dz::sqlca->selectInto(u"SELECT BeforeMarketPlan, AfterMarketSummary, ExpLesson "
                              u"FROM QZOperationLog WHERE StockDate = ?"_s,
                              {day}, row) == 0) {
        strbeforemarketplan = row.value(0).toString();
        straftermarketsummary = row.value(1).toString();
        strexplesson = row.value(2).toString();
    }
    // Runs on all paths. The strings start out empty, so text of the day shown before does not
    // stay under a day that has no row.
    mle_beforemarketplan->setPlainText(strbeforemarketplan);
    mle_aftermarketsummary->setPlainText(straftermarketsummary);
    mle_explesson->setPlainText(strexplesson);
}

void JournalPage::cb_save_clicked()
{
    rt::Transaction &sqlca = *dz::sqlca;
    // The trimmed copies are what is measured and stored; the editors keep the text as typed.
    const QString strbeforemarketplan = rt::Trim(mle_beforemarketplan->toPlainText());
    const QString straftermarketsummary = rt::Trim(mle_aftermarketsummary->toPlainText());
    const QString strexplesson = rt::Trim(mle_explesson->toPlainText());
    const qsizetype intplanlen = strbeforemarketplan.size();
    const qsizetype intsumlen = straftermarketsummary.size();
    const qsizetype intlessonlen = strexplesson.size();
    const QDate dastockdate = dz::daworkdateglobal;

    // Rolls back before the message box opens, so no half-done write stays pending while the user
    // reads it.
    auto failed = [&] {
        sqlca.rollback();
        rt::MessageBox(u"提示"_s, u"---保存失败!"_s);
    };
    // a row without a day would be listed under no day and lost to the user
    if (dastockdate.isNull()) {
        rt::MessageBox(u"提示"_s, u"---保存失败!"_s);
        return;
    }

    QVariantList row;
    if (sqlca.selectInto(u"SELECT count(*) FROM QZOperationLog WHERE StockDate = ?"_s,
                         {dastockdate}, row) != 0)
        return failed();
    const long intcount = row.value(0).toLongLong();

    const QString update =
        u"UPDATE QZOperationLog SET BeforeMarketPlan = ?, AfterMarketSummary = ?, "
        u"ExpLesson = ? WHERE StockDate = ?"_s;
    // The values follow the order of the placeholders in the update: three texts, then the day for
    // the WHERE clause.
    const QVariantList texts = {strbeforemarketplan, straftermarketsummary, strexplesson,
                                dastockdate};
    if (intcount == 0) {
        // Three blank editors on a day without a row store nothing and show no message. On a day
        // that has a row, blank editors go to the update below, which empties the texts and keeps
        // the row.
        if (intplanlen == 0 && intsumlen == 0 && intlessonlen == 0)
            return;
        // The insert creates a row holding just the day, and the shared update then fills in its
        // texts. The || chain stops at the first non-zero result, so a failed update is never
        // committed and the rollback takes the bare row away again.
        if (sqlca.execute(u"INSERT INTO QZOperationLog (StockDate) VALUES (?)"_s, {dastockdate}) !=
                0 ||
            sqlca.execute(update, texts) != 0 || sqlca.commit() != 0)
            return failed();
        rt::MessageBox(u"提示"_s, u"----保存完成！"_s);
    } else {
        if (sqlca.execute(update, texts) != 0 || sqlca.commit() != 0)
            return failed();
        rt::MessageBox(u"提示"_s, u"----更新成功！"_s);
    }
}
