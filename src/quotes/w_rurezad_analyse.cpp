/*
 * Shows one stock's page on the analysis service by logging in with the stored account. onOpen
 * gathers the account, the password, the stock code and the stock's name, sets the title and hands
 * the browser a small page made by loginPage. That page posts itself once loaded and carries the
 * address of the stock's page in its URL field. After that the window only reacts to resizing,
 * which keeps the hint line under the browser, and to Escape.
 */
#include "quotes/w_rurezad_analyse.h"

#include "platform/browser/WebBrowser.h"
#include "platform/db/Transaction.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/Paths.h"
#include "platform/sys/ProtectedData.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Globals.h"
#include "platform/ui/KeyCode.h"
#include "platform/ui/Units.h"
#include "platform/ui/Window.h"
#include "quotes/QuoteSites.h"

#include <QIcon>
#include <QLabel>
#include <QResizeEvent>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Attribute values on the page stand in single quotes, so the apostrophe is
// escaped along with the characters of the markup itself.
QString attributeText(const QString &value)
{
    // The apostrophe is replaced last, because escaping the markup afterwards would turn the & of
    // its entity into &amp; once more. For example, a'b&c becomes a&#39;b&amp;c.
    return value.toHtmlEscaped().replace(u'\'', u"&#39;"_s);
}

const QString kFieldStyle =
    u"BORDER-RIGHT: #000099 0px solid; BORDER-TOP: #000099 0px solid; BORDER-LEFT: #000099 0px "
    u"solid; BORDER-BOTTOM: #000099 1px solid; BACKGROUND-COLOR: #ffffff"_s;

// Only the value is escaped. The name and the extra attributes enter the markup as they are, so
// they must be fixed text, and extra must begin with a blank to stand apart from the style
// attribute.
QString field(const QString &name, const QString &value, const QString &extra = QString())
{
    return u"<input name='"_s + name + u"' type='password' style='"_s + kFieldStyle + u"'"_s +
           extra + u" id='"_s + name + u"' value='"_s + attributeText(value) + u"' />"_s;
}

} // namespace

w_rurezad_analyse::w_rurezad_analyse(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(u"w_rurezad_analyse"_s);
    setWindowTitle(u"青鸾筹码云图（筹码和资金流向分析平台）"_s);
    setWindowIcon(QIcon(rt::resolvePath(u"RURezad.ico"_s)));

    ole_1 = new rt::WebBrowser(this);
    ole_1->setObjectName(u"ole_1"_s);
    rt::setUnitGeometry(ole_1, 9, 8, 3351, 2400);
    st_1 = new QLabel(u"右键菜单中有“返回”和“前进”菜单，可浏览前一页和后一页！"_s, this);
    st_1->setObjectName(u"st_1"_s);
    st_1->setFont(rt::makeFont(u"宋体"_s, 10));
    rt::setUnitGeometry(st_1, 18, 2436, 2331, 52);
    rt::stackInCreationOrder({ole_1, st_1});

    connect(ole_1, &rt::WebBrowser::key, this, &w_rurezad_analyse::ole_1_key);
    // The window is placed last: a resize ends in ue_resize, which uses both ole_1 and st_1, so
    // the two must exist by then.
    rt::centreOnScreen(this, 3502, 2628);
}

QString w_rurezad_analyse::loginPage(const QString &host, const QString &account,
                                     const QString &password, const QString &loginKey,
                                     const QString &stockcode)
{
    const QString root = u"http://"_s + host;
    const QString market = isShenzhenCode(stockcode) ? u"SZ"_s : u"SH"_s;
    // The market letters stand directly before the code, so 600000 is asked for as SH600000 and
    // 000001 as SZ000001.
    const QString stockPage = root + u"/StockList.asp?code="_s + market + stockcode;
    // The onload handler finds the form by its name, mail, so the two must change together.
    return u"<html ><body onload='mail.submit()'><img src=connecting.jpg>"
           u"<form id='form1' name=mail method='post' action='"_s +
           attributeText(root) + u"'>"_s + field(u"userName"_s, account) +
           field(u"passWord"_s, password, u" border=0"_s) + field(u"loginKey"_s, loginKey) +
           field(u"URL"_s, stockPage) + u"</form></html>"_s;
}

void w_rurezad_analyse::onOpen()
{
    // The section and the keys must stay the same as those the account window writes, or the
    // log-in would go out with empty fields.
    const QString straccount =
        rt::ProfileString(u"Config.ini"_s, u"DIZUVURIROZ"_s, u"CapFlowAccount"_s, QString());
    // a sealed value is opened; a value in clear text is the password itself
    const QString strpassword = rt::unprotectSecret(
        rt::ProfileString(u"Config.ini"_s, u"DIZUVURIROZ"_s, u"CapFlowPassword"_s, QString()));
    // Without an open message the code is empty, and an empty code counts as a Shanghai one in
    // loginPage.
    const QString strstockcode = dz::message ? dz::message->StringParm : QString();

    // The name serves the title alone. If there is no connection or the query fails, it stays
    // empty and the title begins with the code in brackets, while the log-in goes ahead.
    QString strstockname;
    QVariantList into;
    if (dz::sqlca &&
        dz::sqlca->selectInto(u"SELECT stockname FROM RURezad WHERE stockcode = ? ORDER BY id"_s,
                              {strstockcode}, into) == 0)
        strstockname = into.value(0).toString();

    setWindowTitle(strstockname + u"("_s + strstockcode + u")"_s +
                   u"---青鸾筹码云图（筹码和资金流向分析平台)"_s);

    // handed over from memory: no copy of the page, and so of the password, on disk
    ole_1->LoadPageText(loginPage(rt::Settings::value(u"CapFlowHost"_s), straccount, strpassword,
                                  rt::Settings::value(u"CapFlowLoginKey"_s), strstockcode));
}

void w_rurezad_analyse::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The event reports pixels, whereas ue_resize works in layout units.
    ue_resize(0, rt::pixelsToUnitsX(event->size().width()),
              rt::pixelsToUnitsY(event->size().height()));
}

void w_rurezad_analyse::ue_resize(int sizetype, int newwidth, int newheight)
{
    Q_UNUSED(sizetype);
    // a client area smaller than the margins leaves the browser no room, never less
    const QRect browser = rt::unitGeometry(ole_1);
    // With the browser at y 8, its lower edge lies at newheight - 102, which leaves 32 units above
    // the hint line at newheight - 70. A height of 2510 gives a browser 2400 high and the hint at
    // 2440.
    rt::setUnitGeometry(ole_1, browser.x(), browser.y(), std::max(0, newwidth - 20),
                        std::max(0, newheight - 110));
    rt::setUnitY(st_1, newheight - 70);
}

void w_rurezad_analyse::ole_1_key(int key, int keyflags)
{
    Q_UNUSED(keyflags);
    if (key != rt::KeyEscape)
        return;
    // Escape closes the main window as well, not just this one; the check covers a run in which no
    // main window exists.
    if (dz::w_rurezad_main)
        dz::w_rurezad_main->close();
    close();
}
