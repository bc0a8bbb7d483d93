/*
 * Builds the account window and stores what is typed in it. The constructor places the controls,
 * lays a link over the address in the hint text and fixes the window size; the save button then
 * leads to cb_save_clicked, which trims both fields, seals the password and writes the two values
 * to Config.ini. Fields and link are laid out in units, with text widths measured in pixels and
 * converted.
 */
#include "quotes/w_rurezad_capflow.h"

#include "platform/sys/Convert.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/ProtectedData.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/HyperlinkText.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/Units.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

using namespace Qt::Literals::StringLiterals;

namespace {

// Names, fonts and places a control that the caller has already created with its parent, and
// returns it so that creation and assignment fit in one expression.
template <class W> W *place(W *w, const QString &name, int points, QRect units)
{
    w->setObjectName(name);
    w->setFont(rt::makeFont(u"Tahoma"_s, points));
    rt::setUnitGeometry(w, units.x(), units.y(), units.width(), units.height());
    return w;
}

} // namespace

// The dialog kind in these flags already contains the Qt::Window bit, so rt::Open, which sets that
// bit, leaves the kind as it is.
w_rurezad_capflow::w_rurezad_capflow(QWidget *parent)
    : QWidget(parent, rt::PopupWithoutMaximizeBox)
{
    setObjectName(u"w_rurezad_capflow"_s);
    setWindowTitle(u"资金流量平台帐号维护"_s);
    setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_TitleBarMenuButton));
    // One string serves the hint, the link's text and its target, which keeps the measured width
    // and the covered words in step.
    const QString root = u"http://"_s + rt::Settings::value(u"CapFlowHost"_s);

    st_1 = place(new QLabel(u"帐号："_s, this), u"st_1"_s, 12, {274, 180, 224, 76});
    sle_account = place(new QLineEdit(this), u"sle_account"_s, 12, {521, 172, 617, 96});
    st_2 = place(new QLabel(u"密码："_s, this), u"st_2"_s, 12, {274, 340, 224, 76});
    sle_password = place(new QLineEdit(this), u"sle_password"_s, 12, {521, 332, 617, 104});
    sle_password->setEchoMode(QLineEdit::Password);
    cb_save = place(new QPushButton(u"保  存"_s, this), u"cb_save"_s, 11, {526, 488, 338, 84});
    st_3 = place(new QLabel(u"请登录:"_s + root + u"  注册帐号和密码，"_s, this), u"st_3"_s, 9,
                 {192, 712, 1362, 84});
    shl_1 = place(new rt::HyperlinkText(this), u"shl_1"_s, 9, {375, 708, 722, 56});
    shl_1->setText(root);
    shl_1->setURL(root);
    // the link covers the address words of the hint beneath it; the faces here are
    // not the ones the layout was drawn with, so it is placed by the text itself
    st_3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    shl_1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Without a filled background the same address in the hint below would show through the link.
    shl_1->setAutoFillBackground(true);
    const QFontMetrics metrics(st_3->font());
    // Replaces the position given at creation. If the words before the address are 42 pixels wide
    // at 96 dpi, they take about 192 units and the link starts at about 384. Both labels are
    // aligned left and top, so the texts start where this sum expects them.
    rt::setUnitGeometry(
        shl_1, 192 + rt::pixelsToUnitsX(metrics.horizontalAdvance(u"请登录:"_s)), 712,
        rt::pixelsToUnitsX(QFontMetrics(shl_1->font()).horizontalAdvance(root) + 1), 56);
    st_4 = place(new QLabel(u"然后再在上面输入并保存，这样你就可以进行智能分析了！"_s, this),
                 u"st_4"_s, 9, {78, 800, 1435, 96});
    // shl_1 stands before st_3 although it was created after it: the earlier entry lies on top,
    // and in true creation order the hint would cover the link.
    rt::stackInCreationOrder({st_1, sle_account, st_2, sle_password, cb_save, shl_1, st_3, st_4});

    rt::setTabOrders(this, {{sle_account, 10}, {sle_password, 20}, {cb_save, 30}});
    for (QWidget *w : QList<QWidget *>{st_1, st_2, st_3, st_4, shl_1})
        w->setFocusPolicy(Qt::NoFocus);

    connect(cb_save, &QPushButton::clicked, this, &w_rurezad_capflow::cb_save_clicked);
    rt::centreOnScreen(this, 1600, 996);
    // Freezes the size the window has at this moment, so it must follow centreOnScreen.
    setFixedSize(size());
}

void w_rurezad_capflow::cb_save_clicked()
{
    const QString straccount = rt::Trim(sle_account->text());
    const QString strpassword = rt::Trim(sle_password->text());
    // the password is sealed before anything is written: without a key nothing
    // is stored, and never the password in clear
    const QString sealed = rt::protectSecret(strpassword);
    // The chain stops at the first failure: a null sealed password writes neither value, and a
    // failed account write leaves the password entry untouched. Success needs a result of 1 from
    // both writes.
    const bool saved =
        !sealed.isNull() &&
        rt::SetProfileString(u"Config.ini"_s, u"DIZUVURIROZ"_s, u"CapFlowAccount"_s, straccount) ==
            1 &&
        rt::SetProfileString(u"Config.ini"_s, u"DIZUVURIROZ"_s, u"CapFlowPassword"_s, sealed) == 1;
    rt::MessageBox(u"提示"_s, saved ? u"---保存成功！"_s : u"---保存失败！"_s);
}

bool w_rurezad_capflow::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab follow the tab orders set in the constructor; Qt's own focus order steps
    // in only when that chain has no control to offer.
    return rt::focusNextInChain(this, next) || QWidget::focusNextPrevChild(next);
}
