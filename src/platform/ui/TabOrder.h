#pragma once

#include <QList>
#include <QWidget>

namespace rt {

// A control of a control table with its tab order.
struct TabStop
{
    QWidget *control;
    int tabOrder;
};

// Gives the controls of a window or a tab page their tab orders, in creation
// order; a later call for the same holder adds the controls created after.
// Tab and Shift+Tab go through the controls in ascending tab order, equal orders
// in creation order; a tab control is its tab bar followed by the controls of the
// page it shows. A control that cannot hold the focus (a group box) is passed over.
void setTabOrders(QWidget *holder, const QList<TabStop> &controls);

// The controls that Tab goes through from `holder`, in their order, pages of
// tab controls as they are selected now.
QList<QWidget *> tabChain(QWidget *holder);

// Moves the focus to the next (or previous) control of the chain of `holder`,
// wrapping at its ends; for a window's focusNextPrevChild. False when the chain
// has no control that can take the focus.
bool focusNextInChain(QWidget *holder, bool next);

// Gives the focus to the first control of the tab orders of a window just shown
// (of the window itself or, when it has none, of its outermost holder).
void focusFirstInChain(QWidget *window);

} // namespace rt
