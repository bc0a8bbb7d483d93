/*
 * Gives tabs one width and the selected caption bold by adjusting the base style's results, while
 * a separate event filter, one per page, draws page borders.
 */
#include "shell/TabBarStyle.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOption>
#include <QWidget>

namespace {

class BorderPainter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            auto *page = static_cast<QWidget *>(watched);
            // This painter ends with the block, before the page's own paint handler runs and may
            // open another.
            QPainter p(page);
            p.setPen(page->palette().color(QPalette::Dark));
            // A one-pixel outline covers one pixel more than its rectangle's size, so a 100 by 50
            // page takes 99 by 49.
            p.drawRect(page->rect().adjusted(0, 0, -1, -1));
        }
        return false;
    }
};

} // namespace

TabBarStyle::TabBarStyle(int tabWidth)
    : m_tabWidth(tabWidth)
{
}

QSize TabBarStyle::sizeFromContents(ContentsType type, const QStyleOption *option,
                                    const QSize &size, const QWidget *widget) const
{
    QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_TabBarTab)
        s.setWidth(m_tabWidth);
    return s;
}

void TabBarStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                              const QWidget *widget) const
{
    if (element != CE_TabBarTabLabel || !(option->state & State_Selected)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    painter->save();
    QFont bold = painter->font();
    bold.setBold(true);
    painter->setFont(bold);
    QProxyStyle::drawControl(element, option, painter, widget);
    painter->restore();
}

void TabBarStyle::drawBorderOn(QWidget *page)
{
    // The page owns its filter, which is deleted with it.
    page->installEventFilter(new BorderPainter(page));
}
