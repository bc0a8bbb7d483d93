#include "shell/w_rurezad_main.h"

#include "calendar/u_timebar_98.h"
#include "ledger/JournalPage.h"
#include "ledger/ProfitCalculator.h"
#include "ledger/RulesPage.h"
#include "ledger/TradePage.h"
#include "platform/browser/WebBrowser.h"
#include "platform/grid/DataWindow.h"
#include "platform/grid/GridView.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Globals.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/Units.h"
#include "platform/ui/Window.h"
#include "quotes/AnalysisPage.h"
#include "quotes/HistoryGridDefinitions.h"
#include "shell/BasicDataPage.h"
#include "shell/Picture.h"
#include "shell/TabBarStyle.h"
#include "shell/m_rurezad_main.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// Makes a named label with its own font. The caller still has to place it, as no layout manages
// the client area.
QLabel *text(QWidget *parent, const QString &name, const QString &caption, const QFont &font)
{
    auto *l = rt::named(new QLabel(caption, parent), name);
    l->setFont(font);
    return l;
}

// The group box's caption lies in the strip above the tab control, which covers
// the box. Where the caption's font is taller than that strip, the box rises just
// enough for the working day to show whole; it keeps its size, and still frames
// the tab control.
void keepCaptionAbove(QGroupBox *box, const QWidget *below)
{
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = u"2000/12/29"_s;
    option.lineWidth = 1;
    option.textAlignment = box->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect label =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    const int top = std::max(0, below->y() - 1 - label.bottom());
    if (top >= box->y())
        return;
    int y = rt::pixelsToUnitsY(top);
    while (y > 0 && rt::unitsToPixelsY(y) > top)
        --y;
    rt::setUnitY(box, y);
}

} // namespace

w_rurezad_main::w_rurezad_main(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(u"w_rurezad_main"_s);
    // Set before the window can be resized, because ue_resize shows this text in the status bar.
    m_productHint = u"---------欢迎使用青鸾股票助手！请经常访问 "_s +
                    rt::Settings::value(u"ProductPageAddress"_s) + u" 了解版本更新信息。"_s;
    setWindowTitle(u"青鸾股票助手V3.0 ---股民炒股的好帮手！"_s);
    setWindowIcon(loadIcon(u"RURezad.ico"_s));
    setStatusBar(rt::named(new QStatusBar(this), u"statusbar"_s));
    menu = new m_rurezad_main(this);
    client = rt::named(new QWidget(this), u"client"_s);
    setCentralWidget(client);
    // The filter passes resizes of the client area to ue_resize, which uses dw_timebar, gb_1 and
    // st_frame. They are created only in the next call; that works because Qt holds back the
    // resize event of a hidden widget until it is shown.
    client->installEventFilter(this);
    createControls();
    // Needs the button, the edit and the history list, so it follows createControls.
    connectLookupPanel();
    dz::setMainFunctions(this);
    rt::centreOnScreen(this, 4750, 3676);
    setWindowState(Qt::WindowMaximized);
}

w_rurezad_main::~w_rurezad_main()
{
    // Withdraws only its own registration, so that another window registered in the meantime keeps
    // its place.
    if (dz::mainFunctions() == this)
        dz::setMainFunctions(nullptr);
}

void w_rurezad_main::createControls()
{
    QWidget *c = client;
    const QFont song10 = rt::makeFont(u"宋体"_s, 10);

    mdi_1 = rt::named(new QMdiArea(c), u"mdi_1"_s);
    mdi_1->setGeometry(0, 0, 0, 0); // takes no part in the layout

    ole_1 = rt::named(new rt::WebBrowser(c), u"ole_1"_s);
    rt::setUnitGeometry(ole_1, 3726, 140, 928, 2568);

    st_34 = text(c, u"st_34"_s, u"查询或设置数据时请先选择日期"_s, rt::makeFont(u"Tahoma"_s, 8));
    rt::setUnitGeometry(st_34, 219, 828, 777, 68);

    tab_1 = rt::named(new QTabWidget(c), u"tab_1"_s);
    tab_1->setFont(song10);
    tab_1->tabBar()->setExpanding(false);
    rt::setUnitGeometry(tab_1, 1143, 180, 2533, 2524);
    createPages();

    st_frame = rt::named(new QLabel(c), u"st_frame"_s);
    st_frame->setStyleSheet(u"QLabel { border: 1px solid rgb(192, 220, 192); }"_s);
    rt::setUnitGeometry(st_frame, 5, 16, 96, 2748);

    st_queryrecord = text(c, u"st_queryrecord"_s, u"查询记录:"_s, rt::makeFont(u"宋体"_s, 11));
    rt::setUnitGeometry(st_queryrecord, 142, 1252, 329, 68);

    rb_name = rt::named(new QRadioButton(u"按名称"_s, c), u"rb_name"_s);
    rt::setUnitGeometry(rb_name, 777, 976, 270, 96);
    rb_code = rt::named(new QRadioButton(u"按代码"_s, c), u"rb_code"_s);
    rt::setUnitGeometry(rb_code, 480, 976, 270, 96);
    m_lookupBy = new QButtonGroup(this);
    m_lookupBy->addButton(rb_name);
    m_lookupBy->addButton(rb_code);
    rb_code->setChecked(true);
    rb_name->setFont(rt::makeFont(u"Tahoma"_s, 8));
    rb_code->setFont(rt::makeFont(u"Tahoma"_s, 8));
    rb_name->setFocusPolicy(Qt::ClickFocus);
    rb_code->setFocusPolicy(Qt::ClickFocus);

    st_2 = text(c, u"st_2"_s, u"(双击可显示即时行情)"_s, rt::makeFont(u"宋体"_s, 9));
    rt::setUnitGeometry(st_2, 485, 1256, 640, 52);

    cb_findstock = rt::named(new QPushButton(u"查询即时行情"_s, c), u"cb_findstock"_s);
    cb_findstock->setFont(rt::makeFont(u"宋体"_s, 11, true));
    rt::setUnitGeometry(cb_findstock, 585, 1104, 521, 100);

    sle_stock = rt::named(new QLineEdit(c), u"sle_stock"_s);
    sle_stock->setFont(song10);
    rt::setUnitGeometry(sle_stock, 133, 1108, 443, 92);

    dw_stockrecord = rt::named(new rt::DataWindow(::dw_stockrecord(), c), u"dw_stockrecord"_s);
    dw_stockrecord->setScrollBars(false, true);
    dw_stockrecord->setFont(rt::makeFont(u"Tahoma"_s, 9));
    dw_stockrecord->view()->horizontalHeader()->setFont(song10);
    rt::setUnitGeometry(dw_stockrecord, 114, 1328, 1015, 1384);

    st_stockselect = text(c, u"st_stockselect"_s, u"股票权证:"_s, rt::makeFont(u"Tahoma"_s, 10));
    rt::setUnitGeometry(st_stockselect, 142, 996, 334, 76);

    gb_2 = rt::named(new QGroupBox(c), u"gb_2"_s);
    rt::setUnitGeometry(gb_2, 114, 904, 1015, 336);

    gb_1 = rt::named(new QGroupBox(c), u"gb_1"_s);
    gb_1->setFont(rt::makeFont(u"宋体"_s, 10, true));
    rt::setUnitGeometry(gb_1, 1134, 124, 2565, 2600);
    keepCaptionAbove(gb_1, tab_1);

    dw_timebar = rt::named(new u_timebar_98(c), u"dw_timebar"_s);
    rt::setUnitGeometry(dw_timebar, 114, 120, 1015, 784);
    connect(dw_timebar, &u_timebar_98::clicked, this, &w_rurezad_main::dw_timebar_clicked);

    p_qzlogo = makePicture(c, u"p_qzlogo"_s, u"DIZuvurIroz\\RURezadLogo.jpg"_s);
    rt::setUnitGeometry(p_qzlogo, 3913, 2288, 402, 320);

    cb_close = rt::named(new QPushButton(u"Close"_s, c), u"cb_close"_s);
    rt::setUnitGeometry(cb_close, 3995, 2448, 315, 132);
    rt::setCancelButton(cb_close);
    connect(cb_close, &QPushButton::clicked, this, &w_rurezad_main::cb_close_clicked);

    // earlier controls lie on top: the logo covers the hidden Close button
    rt::stackInCreationOrder({mdi_1, ole_1, st_34, tab_1, st_frame, st_queryrecord, rb_name,
                              rb_code, st_2, cb_findstock, sle_stock, dw_stockrecord,
                              st_stockselect, gb_2, gb_1, dw_timebar, p_qzlogo, cb_close});

    // keyboard navigation in ascending tab order (equal orders by creation order);
    // controls without a tab order take no focus by Tab
    for (QWidget *w : QList<QWidget *>{st_34, st_frame, st_queryrecord, st_2, st_stockselect, gb_2,
                                       gb_1, p_qzlogo})
        w->setFocusPolicy(Qt::NoFocus);
    rt::setTabOrders(c, {{ole_1, 40},
                         {tab_1, 10},
                         {cb_findstock, 60},
                         {sle_stock, 20},
                         {dw_stockrecord, 40},
                         {dw_timebar, 90},
                         {cb_close, 70}});
    // the news area takes the focus in its place, whatever it holds
    ole_1->setFocusPolicy(Qt::StrongFocus);
    dw_timebar->setFocusPolicy(Qt::StrongFocus);

    connect(tab_1, &QTabWidget::currentChanged, this, [this](int index) {
        const int old = m_previousTab;
        m_previousTab = index + 1;
        tab_1_selectionchanged(old, index + 1);
    });
}

void w_rurezad_main::createPages()
{
    tabpage_1 = new JournalPage(tab_1);
    tabpage_2 = new TradePage(tab_1);
    tabpage_3 = new AnalysisPage(tab_1);
    // the calculator's controls follow the analysis controls on page 3
    new ProfitCalculator(tabpage_3);
    tabpage_4 = new RulesPage(tab_1);
    tabpage_5 = new BasicDataPage(tab_1);
    tab_1->addTab(tabpage_1, u"操盘计划"_s);
    tab_1->addTab(tabpage_2, u"交易记录"_s);
    tab_1->addTab(tabpage_3, u"智能分析"_s);
    tab_1->addTab(tabpage_4, u"经验总结"_s);
    tab_1->addTab(tabpage_5, u"基础数据"_s);
    tab_1->setCurrentIndex(0);

    // fixed-width tabs, ragged right, each as wide as the longest caption in bold;
    // pages 1 and 2 have a border
    QFont bold = tab_1->font();
    bold.setBold(true);
    int width = 0;
    for (int i = 0; i < tab_1->count(); ++i)
        width = qMax(width, QFontMetrics(bold).horizontalAdvance(tab_1->tabText(i)));
    // (the style keeps a margin of the tab's width free of text)
    width += tab_1->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tab_1->tabBar());
    auto *tabStyle = new TabBarStyle(width + rt::unitsToPixelsX(40));
    tabStyle->setParent(tab_1->tabBar());
    tab_1->tabBar()->setStyle(tabStyle);
    TabBarStyle::drawBorderOn(tabpage_1);
    TabBarStyle::drawBorderOn(tabpage_2);
    // a pressed tab takes the focus
    tab_1->setFocusPolicy(Qt::StrongFocus);
    tab_1->tabBar()->setFocusPolicy(Qt::StrongFocus);
}

// Has to run once after construction, since the constructor reads no rows.
void w_rurezad_main::onOpen()
{
    // the grids stay bound for the run; the chart is read when page 3 is selected
    dw_stockrecord->SetTransObject(dz::sqlca);
    if (dz::sqlca)
        tabpage_2->bind(*dz::sqlca);
    tabpage_3->dw_stocktrade_report_picture->SetTransObject(dz::sqlca);
    // Needs the grids bound above, as it retrieves them. The true also fills the look-up history,
    // which a calendar click leaves alone.
    loadWorkingDay(rt::Clock::today(), true);
    SetMicroHelp(productHint());
    // the news page loads while the user works
    ole_1->Navigate(rt::Settings::value(u"NewsPageAddress"_s));
}

void w_rurezad_main::SetMicroHelp(const QString &text)
{
    // Without a time-out the text stays until another message replaces or clears it.
    statusBar()->showMessage(text);
}

void w_rurezad_main::cb_close_clicked()
{
    // closes the main window and with it every window opened with it as parent
    close();
}
