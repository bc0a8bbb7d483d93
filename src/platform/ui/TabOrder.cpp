#include "platform/ui/TabOrder.h"

#include <QApplication>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace rt {
namespace {

// The tab orders of a holder's controls, in creation order; a child of the
// holder, so it goes with it.
class TabTable : public QObject
{
public:
    using QObject::QObject;

    struct Entry
    {
        QPointer<QWidget> control;
        QString name;
        int tabOrder;
    };
    QList<Entry> entries;
};

const QString kTableName = QStringLiteral("rt_taborders");

TabTable *tableOf(const QWidget *holder)
{
    return dynamic_cast<TabTable *>(
        holder->findChild<QObject *>(kTableName, Qt::FindDirectChildrenOnly));
}

// Where the focus goes when it is given to `w`, and whether it can go there.
bool canTakeFocus(QWidget *w)
{
    QWidget *target = w;
    while (target->focusProxy())
        target = target->focusProxy();
    return target->isVisible() && target->isEnabled() && (target->focusPolicy() & Qt::TabFocus) &&
           target->window() == w->window();
}

} // namespace

void setTabOrders(QWidget *holder, const QList<TabStop> &controls)
{
    TabTable *table = tableOf(holder);
    if (!table) {
        table = new TabTable(holder);
        table->setObjectName(kTableName);
    }
    for (const TabStop &s : controls)
        table->entries.append({s.control, s.control->objectName(), s.tabOrder});
}

QList<QWidget *> tabChain(QWidget *holder)
{
    const TabTable *table = holder ? tableOf(holder) : nullptr;
    if (!table)
        return {};
    QList<TabTable::Entry> sorted = table->entries;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto &a, const auto &b) { return a.tabOrder < b.tabOrder; });
    QList<QWidget *> chain;
    for (const TabTable::Entry &e : sorted) {
        // a control made anew under its name (a stand-in replaced) keeps the place
        QWidget *control = e.control
                               ? e.control.data()
                               : holder->findChild<QWidget *>(e.name, Qt::FindDirectChildrenOnly);
        if (!control || e.tabOrder <= 0)
            continue;
        if (auto *tab = qobject_cast<QTabWidget *>(control)) {
            // the tab first, then the page it shows
            chain << tab->tabBar() << tabChain(tab->currentWidget());
        } else {
            chain << control;
        }
    }
    return chain;
}

namespace {

// Gives the focus to the first control after `at` (before it for Shift+Tab) that
// can take it, going round the chain.
bool focusAfter(const QList<QWidget *> &chain, qsizetype at, bool next)
{
    const qsizetype n = chain.size();
    for (qsizetype step = 1; step <= n; ++step) {
        QWidget *w = chain[next ? (at + step) % n : (at - step + n) % n];
        if (canTakeFocus(w)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

} // namespace

bool focusNextInChain(QWidget *holder, bool next)
{
    const QList<QWidget *> chain = tabChain(holder);
    const qsizetype n = chain.size();
    if (n == 0)
        return false;
    // the control that holds the focus: the innermost one that is or holds the
    // focus widget (an open cell editor, the page inside a browser)
    const QWidget *focus = QApplication::focusWidget();
    qsizetype at = -1;
    for (qsizetype i = 0; i < n && focus; ++i) {
        QWidget *w = chain[i];
        if ((w == focus || w->isAncestorOf(focus)) && (at < 0 || chain[at]->isAncestorOf(w)))
            at = i;
    }
    // from a control outside the chain, Tab starts at its first control, Shift+Tab at its last
    if (at < 0)
        at = next ? n - 1 : 0;
    return focusAfter(chain, at, next);
}

void focusFirstInChain(QWidget *window)
{
    QWidget *holder = nullptr;
    int depth = 0;
    for (const QObject *table : window->findChildren<QObject *>(kTableName)) {
        int d = 0;
        for (const QObject *p = table->parent(); p && p != window; p = p->parent())
            ++d;
        if (!holder || d < depth) {
            holder = static_cast<QWidget *>(table->parent());
            depth = d;
        }
    }
    if (!holder)
        return;
    // the focus held elsewhere, or nowhere yet, is outside the chain: it starts
    // at its first control
    const QList<QWidget *> chain = tabChain(holder);
    if (!chain.isEmpty())
        focusAfter(chain, chain.size() - 1, true);
}

} // namespace rt
