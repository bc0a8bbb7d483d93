/*
 * Builds the menu bar and the tool bar of the window passed in, and answers their items. A tool
 * bar button has no handler of its own: it triggers the matching menu action, whose signal then
 * reaches the handler, so both ways in share one path. The handlers either show a message box or
 * open a child window of the main window.
 */
#include "shell/m_rurezad_main.h"

#include "platform/sys/Settings.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Window.h"
#include "shell/w_rurezad_about.h"
#include "shell/w_rurezad_help.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;

m_rurezad_main::m_rurezad_main(QMainWindow *parentWindow)
    : QObject(parentWindow)
    , m_window(parentWindow)
{
    setObjectName(u"m_rurezad_main"_s);
    QMenuBar *bar = parentWindow->menuBar();
    bar->setFont(rt::makeFont(u"Tahoma"_s, 8));

    // Returns the new action so that the caller can keep it in a member; the object name repeats
    // the member's name.
    auto item = [](QMenu *menu, const QString &name, const QString &text) {
        QAction *a = menu->addAction(text);
        a->setObjectName(name);
        return a;
    };

    m_funtion = bar->addMenu(u"功能"_s);
    m_funtion->setObjectName(u"m_funtion"_s);
    m_backup = item(m_funtion, u"m_backup"_s, u"数据备份"_s);
    m_newversion = item(m_funtion, u"m_newversion"_s, u"版本更新"_s);
    m_help = bar->addMenu(u"帮助"_s);
    m_help->setObjectName(u"m_help"_s);
    m_contents = item(m_help, u"m_contents"_s, u"帮助内容"_s);
    m_about = item(m_help, u"m_about"_s, u"关于..."_s);
    // A popup menu is a window of its own and does not inherit the bar's font, so it is set on
    // both menus again.
    for (QMenu *m : {m_funtion, m_help})
        m->setFont(rt::makeFont(u"Tahoma"_s, 8));

    // the items with a tool bar picture appear on the tool bar too, in menu order;
    // the tool bar text is the button's tip
    toolbar = parentWindow->addToolBar(QString());
    toolbar->setObjectName(u"toolbar"_s);
    toolbar->setMovable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const struct
    {
        QAction *item;
        const char16_t *picture;
        const char16_t *text;
    } buttons[] = {
        {m_backup, u":/toolbar/datepicker.png", u" 数据备份"},
        {m_newversion, u":/toolbar/viewpainter.png", u"版本更新"},
        {m_contents, u":/toolbar/help.png", u"帮助内容"},
    };
    for (const auto &b : buttons) {
        QAction *a =
            toolbar->addAction(QIcon(QString::fromUtf16(b.picture)), QString::fromUtf16(b.text));
        a->setToolTip(QString::fromUtf16(b.text));
        // The suffix keeps the two actions apart in a search by object name: m_backup gives
        // m_backup_toolbar.
        a->setObjectName(b.item->objectName() + u"_toolbar"_s);
        b.item->setIcon(a->icon());
        // Signal to signal source: the click runs the menu action, so the connections below serve
        // both bars.
        connect(a, &QAction::triggered, b.item, &QAction::trigger);
    }

    connect(m_backup, &QAction::triggered, this, &m_rurezad_main::m_backup_clicked);
    connect(m_newversion, &QAction::triggered, this, &m_rurezad_main::m_newversion_clicked);
    connect(m_contents, &QAction::triggered, this, &m_rurezad_main::m_contents_clicked);
    connect(m_about, &QAction::triggered, this, &m_rurezad_main::m_about_clicked);
}

QWidget *m_rurezad_main::ParentWindow() const
{
    return m_window;
}

void m_rurezad_main::m_backup_clicked()
{
    rt::MessageBox(u"数据备份提示"_s, u"---把目录下的DIZuvurIrozDB.MDB文件拷出备份即可!"_s);
}

void m_rurezad_main::m_newversion_clicked()
{
    // The address is read from the settings on each click, not kept from the start.
    rt::MessageBox(
        u"版本更新提示"_s,
        u"---------请到 "_s + rt::Settings::value(u"ProductPageAddress"_s) +
            u" 了解版本更新信息!更新前请将原来文件夹内的DIZuvurIrozDB.MDB文件备份，更新完成后用备份好的DIZuvurIrozDB.MDB文件覆盖新文件就可保留原数据！"_s);
}

void m_rurezad_main::m_contents_clicked()
{
    // With the main window as parent, the help window closes together with it.
    rt::Open<w_rurezad_help>(ParentWindow());
}

void m_rurezad_main::m_about_clicked()
{
    rt::Open<w_rurezad_about>(ParentWindow());
}
