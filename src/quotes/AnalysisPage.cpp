/*
 * Builds the look-up page from controls at fixed unit positions and runs the look-up itself. A
 * click on the button and Enter in the edit field both end in uf_analyse, which counts the
 * matching rows in RURezad, reads the missing half of the code and name pair, passes both to the
 * main window's history and opens the analysis window for the code. Both queries go through
 * valueOf and the shared dz::sqlca. The radio buttons hold the only state a look-up reads besides
 * the typed text.
 */
#include "quotes/AnalysisPage.h"

#include "platform/db/Transaction.h"
#include "platform/grid/DataWindow.h"
#include "platform/grid/GridPieView.h"
#include "platform/sys/Convert.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Globals.h"
#include "platform/ui/KeyCode.h"
#include "platform/ui/MainFunctions.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/Units.h"
#include "platform/ui/Window.h"
#include "quotes/TradeChartDefinition.h"
#include "quotes/w_rurezad_analyse.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::Literals::StringLiterals;

namespace {

template <class W>
W *make(QWidget *page, const QString &name, const QString &caption, QRect units, bool bold = false)
{
    return rt::makeControl<W>(page, name, caption, rt::makeFont(u"宋体"_s, 10, bold), units);
}

// The one value of a single-column statement on the stock table, the typed text
// bound; empty when there is no row or the statement fails.
QVariant valueOf(const QString &sql, const QString &bound)
{
    // The typed text goes in as a bound value, so quotes in it cannot alter the statement.
    QVariantList into;
    if (!dz::sqlca || dz::sqlca->selectInto(sql, {bound}, into) != 0)
        return {};
    // value(0) yields an invalid QVariant for an empty list. The callers turn that into 0 or an
    // empty string, so a count that fails ends in the same message as an unknown stock.
    return into.value(0);
}

} // namespace

AnalysisPage::AnalysisPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"tabpage_3"_s);

    gb_5 = make<QGroupBox>(this, u"gb_5"_s, u"筹码、资金流向分析"_s, {9, 744, 2423, 488}, true);
    rb_stockcode = make<QRadioButton>(this, u"rb_stockcode"_s, u"按代码"_s, {325, 860, 283, 64});
    rb_stockname = make<QRadioButton>(this, u"rb_stockname"_s, u"按名称"_s, {325, 952, 283, 64});
    sle_stockcode = make<QLineEdit>(this, u"sle_stockcode"_s, QString(), {649, 908, 402, 80});
    cb_analyse = make<QPushButton>(this, u"cb_analyse"_s, u"分 析"_s, {1102, 900, 283, 92}, true);
    st_3 =
        make<QLabel>(this, u"st_3"_s, u"   从资金流向，筹码分布可以判断"_s, {1431, 828, 942, 52});
    st_8 =
        make<QLabel>(this, u"st_8"_s, u"主力行为，从而可以找出进入和退出"_s, {1408, 916, 992, 80});
    st_9 = make<QLabel>(this, u"st_9"_s, u"时机，规避风险，获取更大利润！"_s, {1413, 996, 992, 80});

    // The leading :: is needed: inside the class the plain name means the member pointer, which
    // hides the function that returns the definition.
    dw_stocktrade_report_picture = new rt::DataWindow(::dw_stocktrade_report_picture(), this);
    dw_stocktrade_report_picture->setObjectName(u"dw_stocktrade_report_picture"_s);
    rt::setUnitGeometry(dw_stocktrade_report_picture, 155, 1256, 2103, 1096);
    if (rt::GridPieView *pie = dw_stocktrade_report_picture->pieView())
        pie->setFrameShape(QFrame::NoFrame);

    // earlier controls lie on top; the group box lets the mouse through to what it frames
    rt::stackInCreationOrder({gb_5, rb_stockcode, rb_stockname, sle_stockcode, cb_analyse, st_3,
                              st_8, st_9, dw_stocktrade_report_picture});
    gb_5->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QWidget *w : QList<QWidget *>{gb_5, st_3, st_8, st_9})
        w->setFocusPolicy(Qt::NoFocus);
    // Click focus keeps both radio buttons usable with the mouse while Tab passes them by.
    rb_stockcode->setFocusPolicy(Qt::ClickFocus);
    rb_stockname->setFocusPolicy(Qt::ClickFocus);
    // The numbers decide, not the order of the list: the pie (60) comes before the edit field (90)
    // and the button (100).
    rt::setTabOrders(this,
                     {{sle_stockcode, 90}, {cb_analyse, 100}, {dw_stocktrade_report_picture, 60}});

    // Radio buttons with one parent exclude each other by default. The group confines this to
    // these two, so other radio buttons on the same page neither clear this choice nor are cleared
    // by it.
    m_lookupBy = new QButtonGroup(this);
    m_lookupBy->addButton(rb_stockcode);
    m_lookupBy->addButton(rb_stockname);
    // One button must be checked from the start, since uf_analyse tests only rb_stockcode and
    // takes anything else as a look-up by name.
    rb_stockcode->setChecked(true);

    connect(cb_analyse, &QPushButton::clicked, this, &AnalysisPage::uf_analyse);
    sle_stockcode->installEventFilter(this);
}

// Sees the events of sle_stockcode before the field does. Returning true consumes the Enter key
// press; all other events go on to the base class and then to the field.
bool AnalysisPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == sle_stockcode && event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<const QKeyEvent *>(event);
        if (rt::runtimeKeyCode(k->key()) == rt::KeyEnter) {
            uf_analyse();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AnalysisPage::uf_analyse()
{
    // the typed text is the code or the name; the other is the stock table's
    const bool bycode = rb_stockcode->isChecked();
    // The trimmed text is used for both queries and for the history, so blanks around a code never
    // reach either.
    const QString strtyped = rt::Trim(sle_stockcode->text());
    const long intcount = valueOf(bycode ? u"SELECT count(*) FROM RURezad WHERE stockcode = ?"_s
                                         : u"SELECT count(*) FROM RURezad WHERE stockname = ?"_s,
                                  strtyped)
                              .toLongLong();
    // Stopping here keeps the history unchanged and opens no window. It also guarantees that the
    // next query normally has a row to read.
    if (intcount == 0) {
        rt::MessageBox(u"提示"_s, u"---无此股票，请检查是否为空或输入错误!"_s);
        return;
    }
    // of several rows with the same code or name, the first entered counts
    const QString strfound =
        valueOf(bycode ? u"SELECT stockname FROM RURezad WHERE stockcode = ? ORDER BY id"_s
                       : u"SELECT stockcode FROM RURezad WHERE stockname = ? ORDER BY id"_s,
                strtyped)
            .toString();
    // Typed by code, the text becomes strstockcode and the name read becomes strstockname; typed
    // by name, the two swap roles.
    const QString strstockcode = bycode ? strtyped : strfound;
    const QString strstockname = bycode ? strfound : strtyped;

    // the history row stays pending until the next commit; the list shows it at once
    if (dz::MainFunctions *main = dz::mainFunctions())
        main->uf_append_history(strstockcode, strstockname);
    // Without a parent the window has no owner that closes it. The code is the key of the open
    // windows: looking up the same code again brings its window forward, another code opens a
    // second one.
    rt::OpenWithParm<w_rurezad_analyse>(strstockcode, nullptr);
}
