#include "platform/grid/GridItemDelegate.h"

#include "platform/grid/CellInput.h"
#include "platform/grid/DataWindow.h"
#include "platform/grid/GridCellText.h"
#include "platform/grid/GridFormat.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/MaskedDateValidator.h"
#include "platform/ui/MaskedLineEdit.h"
#include "platform/ui/Units.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace rt {
namespace {

// Dynamic property holding the text last loaded into the editor or last accepted from it.
constexpr const char *kOriginal = "dz_original";

} // namespace

GridItemDelegate::GridItemDelegate(DataWindow *window, GridModel *model, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_window(window)
    , m_model(model)
{
}

QWidget *GridItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                        const QModelIndex &index) const
{
    const ShownColumn &col = m_model->shown(index.column());
    QWidget *editor = nullptr;
    if (col.edit.kind == EditKind::DropDown) {
        auto *box = new QComboBox(parent);
        for (const CodeEntry &e : col.edit.codeTable)
            box->addItem(e.text, e.value);
        editor = box;
    } else {
        const bool masked = col.edit.kind == EditKind::Mask;
        auto *line = masked ? new MaskedLineEdit(parent) : new QLineEdit(parent);
        line->setFrame(false);
        line->setAlignment(col.alignment | Qt::AlignVCenter);
        const int c = m_model->dataColumn(index.column());
        const ResultColumn *data = c >= 0 ? &m_model->store().definition().columns.at(c) : nullptr;
        switch (col.edit.kind) {
        case EditKind::Text:
        case EditKind::WholeNumber:
        case EditKind::Number:
            line->setValidator(new CellValidator(col, data, line));
            break;
        case EditKind::Mask:
            line->setInputMask(GridFormat::maskInputMask(col.edit.mask));
            if (GridFormat::isDateMask(col.edit.mask))
                line->setValidator(new MaskedDateValidator(col.edit.mask, line));
            break;
        default:
            break;
        }
        editor = line;
    }
    editor->setObjectName(col.name);
    // clicks on the open editor are clicks on the grid
    editor->installEventFilter(m_window);
    m_editor = editor;
    m_editorIndex = index;
    return editor;
}

void GridItemDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    // Only the tracked editor is forgotten: when another one has been opened before this one goes,
    // that one stays known.
    if (m_editor == editor)
        m_editor.clear();
    QStyledItemDelegate::destroyEditor(editor, index);
}

// Gives a drop-down's stored value, not its shown text, so the result compares with what
// GridModel::editText() supplies. No choice gives an empty text.
QString GridItemDelegate::editorText(const QWidget *editor)
{
    if (auto *box = qobject_cast<const QComboBox *>(editor))
        return box->currentIndex() < 0 ? QString() : box->currentData().toString();
    if (auto *line = qobject_cast<const QLineEdit *>(editor)) {
        if (line->inputMask().isEmpty())
            return line->text();
        // a mask with nothing typed is an empty cell
        const QString t = line->text();
        // QLineEdit::text() leaves out the blanks but keeps the separators, so an untouched
        // "yyyy/mm/dd" reads "//".
        for (QChar c : t)
            if (c.isLetterOrNumber())
                return t;
        return QString();
    }
    return {};
}

void GridItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = m_model->editText(index.row(), index.column());
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        box->setCurrentIndex(box->findData(text));
        if (box->currentIndex() < 0 && text.isEmpty())
            box->setCurrentIndex(box->findData(QString()));
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->setText(text);
        line->selectAll();
    }
    // Read back from the editor, not copied from the model: a character limit or mask may already
    // have altered the text, and that alone must not count as an edit.
    editor->setProperty(kOriginal, editorText(editor));
}

void GridItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *,
                                    const QModelIndex &index) const
{
    const QString text = editorText(editor);
    if (text == editor->property(kOriginal).toString()) {
        m_lastAccepted = true;
        return;
    }
    // a refusal is told here, whoever asked for the text (Tab, a save, a move)
    m_refusalPending = false;
    m_lastAccepted = m_window->acceptEdit(index.row() + 1, index.column(), text);
    // the text now stands for the cell; a second acceptance changes nothing
    if (m_lastAccepted)
        editor->setProperty(kOriginal, text);
}

bool GridItemDelegate::holdsRefusedText() const
{
    if (!m_editor || !m_editorIndex.isValid())
        return false;
    const QString text = editorText(m_editor);
    if (text == m_editor->property(kOriginal).toString())
        return false;
    return !m_window->refusal(m_editorIndex.column(), text).isEmpty();
}

void GridItemDelegate::keepRefusedText(Qt::FocusReason reason)
{
    // another window or a box of its own took the focus: the editor waits there
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    // nor does it take the focus back from another cell that holds a refused
    // text: two such cells would take it from each other for ever
    const auto *next = qobject_cast<const QLineEdit *>(QApplication::focusWidget());
    if (next && next != m_editor && next->validator() && !next->hasAcceptableInput())
        return;
    // told once the focus has settled, not in the middle of its change; a
    // refusal told meanwhile (a save asking for the text) is not told twice
    m_refusalPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_editor || !holdsRefusedText())
                return;
            if (m_refusalPending) {
                m_refusalPending = false;
                m_window->tellRefusal(m_editorIndex.column(), editorText(m_editor));
            }
            if (m_editor)
                m_editor->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

QRect GridItemDelegate::cellRect(const QRect &line) const
{
    const int cell = m_model->store().definition().bands.cell;
    if (cell <= 0)
        return line;
    QRect r = line;
    // The height stays between one pixel and the line's own: a cell of 16 pixels in a 40-pixel
    // line takes the top 16.
    r.setHeight(std::min(line.height(), std::max(1, unitsToPixelsY(cell))));
    return r;
}

void GridItemDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                            const QModelIndex &) const
{
    // Uses the same rectangle as paint(), so the editor covers exactly the cell it replaces.
    editor->setGeometry(cellRect(option.rect));
}

void GridItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    cell.rect = cellRect(option.rect);
    // the style draws the cell, the text is drawn whole (never elided)
    const QString text = cell.text;
    cell.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // most cells are plain, and a style commonly draws nothing for them: laying
    // each one out to draw nothing was an eighth of a paint
    constexpr QStyle::State marked = QStyle::State_Selected | QStyle::State_HasFocus |
                                     QStyle::State_MouseOver | QStyle::State_Editing;
    constexpr QStyleOptionViewItem::ViewItemFeatures shown =
        QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::WrapText;
    const bool plain = !(cell.state & marked) && !(cell.features & ~shown) &&
                       cell.backgroundBrush.style() == Qt::NoBrush;
    if (!plain || drawsPlainCell(style, cell, widget))
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    painter->save();
    const QPalette::ColorGroup group = !(cell.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (cell.state & QStyle::State_Active) ? QPalette::Active
                                                                             : QPalette::Inactive;
    painter->setPen(cell.palette.color(
        group, (cell.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(cell.font);
    drawCellText(painter, cell.rect, cell.displayAlignment, text, m_texts);
    painter->restore();
}

bool GridItemDelegate::drawsPlainCell(QStyle *style, const QStyleOptionViewItem &cell,
                                      const QWidget *widget) const
{
    if (m_probedStyle == style && m_probedState == cell.state)
        return m_plainCellDrawn;
    // found out once: the style draws the cell on a clear image of its own
    QImage probe(cell.rect.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    probe.fill(Qt::transparent);
    QStyleOptionViewItem o(cell);
    o.rect = probe.rect();
    QPainter p(&probe);
    style->drawControl(QStyle::CE_ItemViewItem, &o, &p, widget);
    p.end();
    bool drawn = false;
    for (int y = 0; y < probe.height() && !drawn; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(probe.constScanLine(y));
        drawn = std::any_of(line, line + probe.width(), [](QRgb px) { return px != 0; });
    }
    m_probedStyle = style;
    m_probedState = cell.state;
    m_plainCellDrawn = drawn;
    return drawn;
}

bool GridItemDelegate::eventFilter(QObject *object, QEvent *event)
{
    // Esc belongs to the window's cancel button, also while a cell is being edited
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
        return false;
    auto *editor = qobject_cast<QWidget *>(object);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_window->raiseEnter())
            return true;
        // a text the column cannot take keeps the editor open, and the focus
        // does not move on
        if (editor && editor == m_editor &&
            (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return ||
             key == Qt::Key_Enter)) {
            emit commitData(editor);
            if (!m_lastAccepted)
                return true;
        }
    }
    if (event->type() == QEvent::FocusOut && editor && editor == m_editor && holdsRefusedText()) {
        keepRefusedText(static_cast<QFocusEvent *>(event)->reason());
        return false; // the editor stays; the default handling would close it
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace rt
