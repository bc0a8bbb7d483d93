#pragma once

#include "platform/grid/GridCellText.h"

#include <QPointer>
#include <QStyledItemDelegate>

namespace rt {

class DataWindow;
class GridModel;

// The cell editors of a grid, made from the column's edit style: free text with
// its character limit, whole number, number, edit mask, drop-down list. A text
// is accepted when it changed; it then goes to the grid, which raises
// itemchanged before the value enters the row.
class GridItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    GridItemDelegate(DataWindow *window, GridModel *model, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

    // Where a cell lies inside its line: at the top, as high as the definition's cells.
    QRect cellRect(const QRect &line) const;

    // The editor open in the grid, if any.
    QWidget *editor() const { return m_editor; }
    QModelIndex editorIndex() const
    {
        return m_editor ? QModelIndex(m_editorIndex) : QModelIndex();
    }
    // Whether the last text handed over was taken into the row.
    bool lastAccepted() const { return m_lastAccepted; }
    // The open editor holds a changed text that its column cannot take.
    bool holdsRefusedText() const;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    static QString editorText(const QWidget *editor);
    void keepRefusedText(Qt::FocusReason reason);
    // Whether the style draws anything for a cell with nothing of its own to
    // show (not selected, current, hovered or coloured; no check, no icon).
    bool drawsPlainCell(QStyle *style, const QStyleOptionViewItem &cell,
                        const QWidget *widget) const;

    DataWindow *m_window;
    GridModel *m_model;
    mutable QPointer<QWidget> m_editor;
    mutable QPersistentModelIndex m_editorIndex;
    mutable bool m_lastAccepted = true;
    mutable bool m_refusalPending = false;
    mutable CellTexts m_texts;
    mutable QPointer<QStyle> m_probedStyle; // the style a plain cell was last tried on
    mutable QStyle::State m_probedState;
    mutable bool m_plainCellDrawn = true;
};

} // namespace rt
