/*
 * Makes a label act as a link: it restores its underline whenever its font changes and passes its
 * address to the internet service on a completed left click.
 */
#include "platform/ui/HyperlinkText.h"

#include "platform/sys/InternetService.h"

#include <QMouseEvent>

using namespace Qt::Literals::StringLiterals;

namespace rt {

HyperlinkText::HyperlinkText(QWidget *parent)
    : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    keepUnderlined();
}

void HyperlinkText::changeEvent(QEvent *event)
{
    // the window gives the control its font after creating it; the underline stays
    if (event->type() == QEvent::FontChange)
        keepUnderlined();
    QLabel::changeEvent(event);
}

void HyperlinkText::keepUnderlined()
{
    // setFont raises another FontChange, which comes back here through changeEvent; this test ends
    // that loop.
    if (font().underline())
        return;
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
}

void HyperlinkText::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // A press dragged off the label and released outside does not count as a click.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    if (m_url.isEmpty())
        return;
    if (InternetService *internet = GetContextService(u"internet"_s))
        internet->HyperlinkToURL(m_url);
}

} // namespace rt
