/*
 * Builds the basic data page: four buttons that open maintenance windows and nine radio buttons
 * that choose the quote site. Each control is described by a Control value and created by make,
 * then the stacking, the radio group and the tab orders are set over the finished controls. The
 * page only holds the choice of site; the buttons act through rt::Open, which brings an already
 * open window to the front instead of creating another.
 */
#include "shell/BasicDataPage.h"

#include "ledger/w_rurezad_rate.h"
#include "ledger/w_rurezad_stock.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/Units.h"
#include "platform/ui/Window.h"
#include "quotes/w_rurezad_capflow.h"
#include "quotes/w_rurezad_findrecord_handle.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// Name, caption and unit geometry of one control. The pointers refer to string literals, which
// live for the whole run, so nothing has to be freed.
struct Control
{
    const char16_t *name;
    const char16_t *caption;
    int x, y, width, height;
};

// W needs a constructor taking text and parent, as push buttons, radio buttons and group boxes
// have. fromUtf16 copies the text and expects it to end with a zero.
template <class W> W *make(QWidget *page, const Control &c, int points, bool bold = false)
{
    auto *w = new W(QString::fromUtf16(c.caption), page);
    w->setObjectName(QString::fromUtf16(c.name));
    w->setFont(rt::makeFont(u"宋体"_s, points, bold));
    rt::setUnitGeometry(w, c.x, c.y, c.width, c.height);
    return w;
}

} // namespace

BasicDataPage::BasicDataPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"tabpage_5"_s);

    // creation order is also the stacking order (earlier on top)
    cb_assiid = make<QPushButton>(this, {u"cb_assiid", u"帐号密码", 1637, 328, 690, 92}, 10);
    rb_capflow = make<QRadioButton>(this, {u"rb_capflow", u"筹码云图", 1472, 720, 398, 76}, 11);
    rb_cnfol = make<QRadioButton>(this, {u"rb_cnfol", u"中金在线", 1038, 828, 398, 76}, 11);
    rb_sohu = make<QRadioButton>(this, {u"rb_sohu", u"搜狐股票", 576, 720, 398, 76}, 11);
    rb_163 = make<QRadioButton>(this, {u"rb_163", u"网易财经", 1038, 720, 398, 76}, 11);
    cb_findrecord =
        make<QPushButton>(this, {u"cb_findrecord", u"行情查询记录", 87, 328, 421, 92}, 10);
    rb_sina = make<QRadioButton>(this, {u"rb_sina", u"新浪财经", 114, 720, 398, 76}, 11);
    rb_yahoo = make<QRadioButton>(this, {u"rb_yahoo", u"雅虎财经", 114, 932, 398, 76}, 11);
    rb_hexun = make<QRadioButton>(this, {u"rb_hexun", u"和讯财经", 576, 828, 398, 76}, 11);
    rb_jrj = make<QRadioButton>(this, {u"rb_jrj", u"金融界", 1472, 828, 320, 76}, 11);
    rb_eastmoney = make<QRadioButton>(this, {u"rb_eastmoney", u"东方财富", 114, 828, 398, 76}, 11);
    cb_radeset = make<QPushButton>(this, {u"cb_radeset", u"费率设置", 1120, 328, 421, 92}, 10);
    cb_3 = make<QPushButton>(this, {u"cb_3", u"股票权证维护", 603, 328, 421, 92}, 10);
    gb_4 = make<QGroupBox>(this, {u"gb_4", u"数据维护", 5, 192, 2354, 348}, 10, true);
    gb_6 = make<QGroupBox>(
        this, {u"gb_6", u"行情网站(查询行情时自动链接所选网站)", 5, 628, 2240, 412}, 10, true);
    // The two group boxes come last and so lie beneath the controls they frame; placed earlier
    // they would cover them and take their clicks. A new control belongs before them in this list.
    rt::stackInCreationOrder({cb_assiid, rb_capflow, rb_cnfol, rb_sohu, rb_163, cb_findrecord,
                              rb_sina, rb_yahoo, rb_hexun, rb_jrj, rb_eastmoney, cb_radeset, cb_3,
                              gb_4, gb_6});

    // the nine lie in one group box and form one radio group
    m_sites = new QButtonGroup(this);
    // A button left out of this group would fall outside the exclusive choice and could be checked
    // beside another site.
    for (QRadioButton *rb :
         {rb_sina, rb_sohu, rb_163, rb_capflow, rb_eastmoney, rb_hexun, rb_cnfol, rb_jrj, rb_yahoo})
        m_sites->addButton(rb);
    // The group is exclusive, so from here on a click can move the choice to another site but
    // cannot clear it.
    rb_sina->setChecked(true);

    // only the four buttons take part in keyboard navigation, in their tab order
    for (QRadioButton *rb :
         {rb_sina, rb_sohu, rb_163, rb_capflow, rb_eastmoney, rb_hexun, rb_cnfol, rb_jrj, rb_yahoo})
        rb->setFocusPolicy(Qt::ClickFocus);
    // Tab starts at cb_radeset (10), goes on to cb_assiid and cb_findrecord, both 20 and taken in
    // creation order, and ends at cb_3 (30).
    rt::setTabOrders(this, {{cb_assiid, 20}, {cb_findrecord, 20}, {cb_radeset, 10}, {cb_3, 30}});

    // window() is evaluated at the click, not here: during construction the page may not yet sit
    // in its final top-level window. The window found then owns the opened one, which closes with
    // it.
    connect(cb_findrecord, &QPushButton::clicked, this,
            [this] { rt::Open<w_rurezad_findrecord_handle>(window()); });
    // The global is likewise read at the click, so it may be set after this page is built.
    connect(cb_radeset, &QPushButton::clicked, this,
            [] { rt::Open<w_rurezad_rate>(dz::w_rurezad_main); });
    connect(cb_3, &QPushButton::clicked, this,
            [] { rt::Open<w_rurezad_stock>(dz::w_rurezad_main); });
    // This window is of the dialog kind, so its owner matters for the stacking too: it is kept in
    // front of the window that holds this page.
    connect(cb_assiid, &QPushButton::clicked, this,
            [this] { rt::Open<w_rurezad_capflow>(window()); });
}
