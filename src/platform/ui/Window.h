#pragma once

#include "platform/ui/Globals.h"
#include "platform/ui/TabOrder.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class QAbstractButton;

namespace rt {

// One reference per window class, as the runtime keeps it.
template <class W> QPointer<W> &windowRef()
{
    static QPointer<W> ref;
    return ref;
}

// Keeps a window maximized (or full screen) when its window-system window is made
// anew, as happens when a browser control in it first shows: the new window would
// otherwise come up at its normal size.
void keepStateWhenRecreated(QWidget *window);

// Opens a window of class W: creates it (its constructor is the create step),
// runs its open handler `onOpen()` when it has one, shows it and returns it.
// With a parent the window is a top-level window owned by the parent and closes
// with it. Opening a window that is already open brings it to the front. A window
// variable given as `into` points at the window before its open handler runs.
// The focus starts at the first control of the window's tab orders.
template <class W> W *Open(QWidget *parent = nullptr, QPointer<QWidget> *into = nullptr)
{
    QPointer<W> &ref = windowRef<W>();
    if (ref) {
        if (ref->isMinimized())
            ref->showNormal();
        ref->raise();
        ref->activateWindow();
        return ref.data();
    }
    W *w = new W(parent);
    w->setWindowFlag(Qt::Window, true);
    w->setAttribute(Qt::WA_DeleteOnClose);
    ref = w;
    if (into)
        *into = w;
    keepStateWhenRecreated(w);
    if constexpr (requires(W * x) { x->onOpen(); })
        w->onOpen();
    if (ref) {
        w->show();
        if (!w->focusWidget())
            focusFirstInChain(w);
    }
    return ref.data();
}

// The open windows of a class that shows one window per parameter, by parameter.
template <class W> QHash<QString, QPointer<W>> &windowsByParm()
{
    static QHash<QString, QPointer<W>> open;
    return open;
}

// Opens W with a text parameter, which its open handler reads from `message`.
// A class that declares `static constexpr bool OneWindowPerParm = true` gets a
// window of its own for every parameter: a parameter whose window is open brings
// that window to the front, any other opens a new one, and the class reference
// names the window opened or brought forward last.
template <class W> W *OpenWithParm(const QString &parm, QWidget *parent = nullptr)
{
    if (dz::message)
        dz::message->StringParm = parm;
    if constexpr (requires { W::OneWindowPerParm; }) {
        QHash<QString, QPointer<W>> &open = windowsByParm<W>();
        for (auto it = open.begin(); it != open.end();)
            it = it.value() ? std::next(it) : open.erase(it);
        windowRef<W>() = open.value(parm);
        W *w = Open<W>(parent);
        if (w)
            open.insert(parm, w);
        return w;
    }
    return Open<W>(parent);
}

// The frame of the secondary windows: title bar, control menu, minimize and
// close boxes, no maximize box.
inline constexpr Qt::WindowFlags WindowWithoutMaximizeBox =
    Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
    Qt::WindowCloseButtonHint;

// The same frame for a pop-up window, owned by its parent: the window manager
// keeps an owned window of the dialog kind in front of its owner.
inline constexpr Qt::WindowFlags PopupWithoutMaximizeBox =
    (WindowWithoutMaximizeBox & ~Qt::WindowType_Mask) | Qt::Dialog;

// Gives a control its documented name, by which handlers and tests find it.
template <class W> W *named(W *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}

// Makes `button` the window's cancel button: Esc anywhere in its window presses it.
void setCancelButton(QAbstractButton *button);

// Centres a top-level window of the given size (layout units) on the screen.
void centreOnScreen(QWidget *window, int widthUnits, int heightUnits);

} // namespace rt
