#include "ledger/w_rurezad_tradequery.h"

#include "ledger/TradeQueryDefinition.h"
#include "platform/grid/DataWindow.h"
#include "platform/sys/Convert.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Globals.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/Units.h"
#include "platform/ui/Window.h"

#include <QCollator>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Serves as list entry, as initial choice and as the test for no direction filter, so the three
// can't drift apart.
const QString kAll = u"全部"_s;

} // namespace

w_rurezad_tradequery::w_rurezad_tradequery(QWidget *parent)
    : QWidget(parent, rt::WindowWithoutMaximizeBox)
{
    setObjectName(u"w_rurezad_tradequery"_s);
    setWindowTitle(u"交易记录查询"_s);
    setWindowIcon(QIcon(rt::resolvePath(u"RURezad.ico"_s)));
    rt::centreOnScreen(this, 2889, 2492);

    // a sorted list the user picks from; its text stays empty until the window opens
    ddlb_tradedirection = rt::named(new QComboBox(this), u"ddlb_tradedirection"_s);
    ddlb_tradedirection->setEditable(false);
    ddlb_tradedirection->setFont(rt::makeFont(u"宋体"_s, 11));
    QStringList directions{kAll, u"买进"_s, u"卖出"_s};
    QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    std::sort(directions.begin(), directions.end(), collator);
    ddlb_tradedirection->addItems(directions);
    ddlb_tradedirection->setCurrentIndex(-1);
    rt::setUnitGeometry(ddlb_tradedirection, 1646, 136, 261, 400);
    // 400 is its height with the list dropped down; closed it is one line high
    ddlb_tradedirection->resize(ddlb_tradedirection->width(),
                                ddlb_tradedirection->sizeHint().height());

    st_tradedirection = rt::named(new QLabel(u"交易方向:"_s, this), u"st_tradedirection"_s);
    st_tradedirection->setAlignment(Qt::AlignCenter);
    st_tradedirection->setFont(rt::makeFont(u"Tahoma"_s, 10));
    rt::setUnitGeometry(st_tradedirection, 1289, 144, 334, 64);

    rb_stockname = rt::named(new QRadioButton(u"按名称"_s, this), u"rb_stockname"_s);
    rt::setUnitGeometry(rb_stockname, 494, 144, 306, 80);

    rb_stockcode = rt::named(new QRadioButton(u"按代码"_s, this), u"rb_stockcode"_s);
    rt::setUnitGeometry(rb_stockcode, 151, 144, 306, 80);
    rb_stockcode->setChecked(true);

    cb_query = rt::named(new QPushButton(u"查 询"_s, this), u"cb_query"_s);
    cb_query->setFont(rt::makeFont(u"宋体"_s, 11, true));
    rt::setUnitGeometry(cb_query, 2062, 132, 325, 96);
    connect(cb_query, &QPushButton::clicked, this, &w_rurezad_tradequery::cb_query_clicked);

    sle_codename = rt::named(new QLineEdit(this), u"sle_codename"_s);
    sle_codename->setFont(rt::makeFont(u"Tahoma"_s, 10));
    rt::setUnitGeometry(sle_codename, 809, 136, 425, 96);

    gb_1 = rt::named(new QGroupBox(u"查询条件"_s, this), u"gb_1"_s);
    gb_1->setFont(rt::makeFont(u"黑体"_s, 10));
    rt::setUnitGeometry(gb_1, 18, 64, 2825, 204);

    dw_tradequery =
        rt::named(new rt::DataWindow(dw_stocktrade_report_list(), this), u"dw_tradequery"_s);
    dw_tradequery->setScrollBars(false, true);
    dw_tradequery->setReadOnly(true);
    rt::setUnitGeometry(dw_tradequery, 14, 276, 2830, 2100);

    cb_save = rt::named(new QPushButton(u"Close"_s, this), u"cb_save"_s);
    rt::setUnitGeometry(cb_save, 590, 856, 457, 132);
    rt::setCancelButton(cb_save);
    connect(cb_save, &QPushButton::clicked, this, &w_rurezad_tradequery::cb_save_clicked);

    // earlier controls lie on top: the grid covers the Close button, the frame lies under the row
    rt::stackInCreationOrder({ddlb_tradedirection, st_tradedirection, rb_stockname, rb_stockcode,
                              cb_query, sle_codename, gb_1, dw_tradequery, cb_save});

    // Tab in ascending tab order, equal orders by creation order; the texts, the
    // frame and the radio buttons have none
    st_tradedirection->setFocusPolicy(Qt::NoFocus);
    gb_1->setFocusPolicy(Qt::NoFocus);
    rb_stockname->setFocusPolicy(Qt::ClickFocus);
    rb_stockcode->setFocusPolicy(Qt::ClickFocus);
    rt::setTabOrders(this, {{ddlb_tradedirection, 50},
                            {cb_query, 40},
                            {sle_codename, 20},
                            {gb_1, 10},
                            {dw_tradequery, 10},
                            {cb_save, 20}});
}

void w_rurezad_tradequery::onOpen()
{
    // The connection has to be set before the first Retrieve can use it.
    dw_tradequery->SetTransObject(dz::sqlca);
    dw_tradequery->Retrieve();
    ddlb_tradedirection->setCurrentIndex(ddlb_tradedirection->findText(kAll));
}

void w_rurezad_tradequery::cb_query_clicked()
{
    QString strtradedirection = ddlb_tradedirection->currentText();
    const QString strstockcodename = rt::Trim(sle_codename->text());
    // Kept so that it can be restored at the end; otherwise a second query would add its WHERE
    // behind the ORDER BY of the first.
    const QString stroldsql = dw_tradequery->GetSQLSelect();
    // The list has no current entry until onOpen selects one; an empty text then counts as no
    // filter.
    if (strtradedirection.isEmpty())
        strtradedirection = kAll;

    // the typed text and the direction are bound values, never statement text
    QStringList conditions;
    QVariantMap bound;
    if (!strstockcodename.isEmpty()) {
        // Both tests ask for equality, so part of a code or name finds nothing unless it is a full
        // value itself.
        conditions << (rb_stockcode->isChecked() ? u"stockcode = :strstockcodename"_s
                                                 : u"stockname = :strstockcodename"_s);
        // The key has to equal the placeholder without its colon.
        bound.insert(u"strstockcodename"_s, strstockcodename);
    }
    if (strtradedirection != kAll) {
        conditions << u"direction = :strtradedirection"_s;
        bound.insert(u"strtradedirection"_s, strtradedirection);
    }
    // With a code typed and 买进 chosen, the select gains WHERE stockcode = :strstockcodename AND
    // direction = :strtradedirection and then the ORDER BY. With neither filter it gains the ORDER
    // BY alone.
    QString strnewsql = stroldsql;
    if (!conditions.isEmpty())
        strnewsql += u" WHERE "_s + conditions.join(u" AND "_s);
    strnewsql += u" ORDER BY tradetime DESC"_s;

    dw_tradequery->SetSQLSelect(strnewsql, bound);
    dw_tradequery->SetTransObject(dz::sqlca);
    dw_tradequery->Retrieve();
    // every query starts again from the design query
    dw_tradequery->SetSQLSelect(stroldsql);
}

// Despite its name this handler saves nothing: it closes the main window, and does nothing when
// there is none.
void w_rurezad_tradequery::cb_save_clicked()
{
    // Esc here ends the run, as in the other windows
    if (dz::w_rurezad_main)
        dz::w_rurezad_main->close();
}

bool w_rurezad_tradequery::focusNextPrevChild(bool next)
{
    return rt::focusNextInChain(this, next) || QWidget::focusNextPrevChild(next);
}
