#include "platform/ui/Window.h"

#include "platform/ui/Units.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>

namespace rt {

void setCancelButton(QAbstractButton *button)
{
    auto *sc = new QShortcut(QKeySequence(Qt::Key_Escape), button->window());
    sc->setContext(Qt::WindowShortcut);
    QObject::connect(sc, &QShortcut::activated, button, &QAbstractButton::click);
}

void centreOnScreen(QWidget *window, int widthUnits, int heightUnits)
{
    const QSize size(unitsToPixelsX(widthUnits), unitsToPixelsY(heightUnits));
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
    window->resize(size);
    window->move(avail.center() - QPoint(size.width() / 2, size.height() / 2));
}

} // namespace rt
