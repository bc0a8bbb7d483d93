/*
 * Gives top-level windows their Esc button, their place on the screen and a state that outlasts a
 * new native window. The helpers attach objects to the window, which owns them and deletes them
 * with itself.
 */
#include "platform/ui/Window.h"

#include "platform/ui/Units.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

namespace rt {

void setCancelButton(QAbstractButton *button)
{
    // window() is resolved now, so the button must already sit in its final window.
    auto *sc = new QShortcut(QKeySequence(Qt::Key_Escape), button->window());
    sc->setContext(Qt::WindowShortcut);
    QObject::connect(sc, &QShortcut::activated, button, &QAbstractButton::click);
}

namespace {

class StateKeeper : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WinIdChange) {
            auto *w = static_cast<QWidget *>(watched);
            const Qt::WindowStates kept = Qt::WindowMaximized | Qt::WindowFullScreen;
            // The widget still knows its state; the new native window has to be told it again.
            if ((w->windowState() & kept) && w->windowHandle())
                w->windowHandle()->setWindowStates(w->windowState());
        }
        // Returning false lets the widget handle the event as usual.
        return false;
    }
};

} // namespace

void keepStateWhenRecreated(QWidget *window)
{
    window->installEventFilter(new StateKeeper(window));
}

void centreOnScreen(QWidget *window, int widthUnits, int heightUnits)
{
    const QSize size(unitsToPixelsX(widthUnits), unitsToPixelsY(heightUnits));
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
    window->resize(size);
    // Half the size is taken off the centre to get the top left corner.
    window->move(avail.center() - QPoint(size.width() / 2, size.height() / 2));
}

} // namespace rt
