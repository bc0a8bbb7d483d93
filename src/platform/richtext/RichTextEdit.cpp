/*
 * Joins a QTextEdit with a tool bar, a tab ruler and a pop-up menu, and moves content in and out
 * as RTF. Text operations take a copy of the editor's cursor, change the document through it and
 * set it back; RTF input is checked before the document is touched. The ruler is kept in step by
 * signals: cursor moves refresh its stops, scrolling and resizing move its origin, and edited
 * stops flow back into the paragraph format. Keys pass through the event filter first, which emits
 * key() before the editor sees them.
 */
#include "platform/richtext/RichTextEdit.h"

#include "platform/richtext/RichTextToolBar.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"
#include "platform/richtext/TabRuler.h"
#include "platform/sys/Paths.h"
#include "platform/ui/KeyCode.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace rt {

// The editor is made first because the tool bar connects to it and reads its format in its own
// constructor. Both bars start hidden.
RichTextEdit::RichTextEdit(QWidget *parent)
    : QWidget(parent)
{
    m_edit = new QTextEdit(this);
    m_edit->setObjectName(u"editor"_s);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter sits on the editor itself, whose key, resize and show events eventFilter()
    // handles.
    m_edit->installEventFilter(this);

    m_toolBar = new RichTextToolBar(m_edit, this);
    m_toolBar->setObjectName(u"toolbar"_s);
    m_toolBar->hide();
    m_tabBar = new TabRuler(this);
    m_tabBar->setObjectName(u"tabbar"_s);
    m_tabBar->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_tabBar);
    layout->addWidget(m_edit, 1);
    setFocusProxy(m_edit);

    connect(m_edit, &QWidget::customContextMenuRequested, this, &RichTextEdit::showPopMenu);
    connect(m_edit, &QTextEdit::cursorPositionChanged, this, &RichTextEdit::followCursor);
    connect(m_edit->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &RichTextEdit::placeRuler);
    // Reverses the shift of followCursor(): ruler positions count from the margin, the paragraph's
    // from its first line. With a line start of 40, a stop shown at 100 is stored as 60, and one
    // at 30 is dropped because it would lie at -10.
    connect(m_tabBar, &TabRuler::tabsEdited, this, [this](const QList<QTextOption::Tab> &shown) {
        const qreal start = lineStart();
        QList<QTextOption::Tab> tabs;
        for (QTextOption::Tab t : shown) {
            t.position -= start;
            if (t.position > 0)
                tabs.append(t);
        }
        QTextBlockFormat f;
        f.setTabPositions(tabs);
        m_edit->textCursor().mergeBlockFormat(f);
        // A format change does not move the cursor, so the ruler is refreshed by hand; this also
        // removes the dropped stops from it.
        followCursor();
    });
}

QTextDocument *RichTextEdit::document() const
{
    return m_edit->document();
}

int RichTextEdit::SetRedraw(bool redraw)
{
    setUpdatesEnabled(redraw);
    if (redraw)
        update();
    return 1;
}

int RichTextEdit::SelectTextAll()
{
    m_edit->selectAll();
    const QTextCursor c = m_edit->textCursor();
    // Counts document positions, so a paragraph break counts as one: two paragraphs "ab" and "cd"
    // give 5.
    return c.selectionEnd() - c.selectionStart();
}

int RichTextEdit::Clear()
{
    QTextCursor c = m_edit->textCursor();
    const int n = c.selectionEnd() - c.selectionStart();
    // textCursor() returns a copy, which is why the changed cursor is set back afterwards.
    c.removeSelectedText();
    m_edit->setTextCursor(c);
    return n;
}

int RichTextEdit::PasteRTF(const QString &rtf)
{
    // a string that holds only 8-bit units is the file's bytes as they were;
    // anything wider is Unicode text, whose literal characters are no code page's
    bool wide = false;
    for (QChar c : rtf)
        wide = wide || c.unicode() > 0xFF;
    // Latin-1 turns each unit up to 0xFF into the byte of the same value, which restores the
    // original bytes. One wider character sends the whole string through UTF-8 instead, and `wide`
    // tells the reader so.
    const QByteArray bytes = wide ? rtf.toUtf8() : rtf.toLatin1();
    if (!RtfReader::isRtf(bytes))
        return -1;
    QTextCursor c = m_edit->textCursor();
    // The edit block makes the removal and the insertion a single undo step.
    c.beginEditBlock();
    c.removeSelectedText();
    // Taken after the selection is gone, so the result counts what was inserted and not the net
    // change in length.
    const int start = c.position();
    RtfReader::insert(bytes, c, wide);
    c.endEditBlock();
    m_edit->setTextCursor(c);
    return c.position() - start;
}

QString RichTextEdit::CopyRTF() const
{
    const QTextCursor c = m_edit->textCursor();
    // Latin-1 again maps bytes to characters one to one, so the result can go back through
    // PasteRTF() unchanged.
    return QString::fromLatin1(RtfWriter(document()).write(c.selectionStart(), c.selectionEnd()));
}

int RichTextEdit::InsertDocument(const QString &file, bool replace)
{
    QFile f(resolvePath(file));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The file is read and checked as a whole before the cursor is used, so a read error halfway
    // leaves the text as it was.
    const QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError || !RtfReader::isRtf(data))
        return -1;
    QTextCursor c = m_edit->textCursor();
    c.beginEditBlock();
    // Selecting the whole document lets the removal below serve both cases.
    if (replace)
        c.select(QTextCursor::Document);
    c.removeSelectedText();
    RtfReader::insert(data, c);
    c.endEditBlock();
    // A replaced document is shown from its top; after a plain insertion the cursor stays where
    // the reader left it.
    if (replace)
        c.movePosition(QTextCursor::Start);
    m_edit->setTextCursor(c);
    return 1;
}

void RichTextEdit::setDisplayOnly(bool on)
{
    m_edit->setReadOnly(on);
    // Must follow setReadOnly(), which sets interaction flags of its own. Adding keyboard
    // selection lets the user still select and copy; switching back needs no counterpart, as
    // setReadOnly(false) restores the editing flags.
    if (on)
        m_edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_toolBar->setEnabled(!on);
    m_tabBar->setEditable(!on);
}

bool RichTextEdit::isDisplayOnly() const
{
    return m_edit->isReadOnly();
}

void RichTextEdit::setWordWrap(bool on)
{
    m_edit->setLineWrapMode(on ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

void RichTextEdit::setVScrollBar(bool on)
{
    m_edit->setVerticalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void RichTextEdit::setToolBarShown(bool on)
{
    // Remembered even when the bar is not shown yet, because showEvent() acts on it.
    m_toolBarShown = on;
    // an editor not on screen shows its bar when it is shown itself: shown now, the
    // bar would lay itself out at once, measuring each button in its font
    if (on && !isVisible())
        return;
    m_toolBar->setVisible(on);
}

void RichTextEdit::showEvent(QShowEvent *event)
{
    // isHidden() tells whether the bar itself was hidden, whatever its parents' state, so a bar
    // already showing is left alone.
    if (m_toolBarShown && m_toolBar->isHidden())
        m_toolBar->show();
    QWidget::showEvent(event);
}

void RichTextEdit::setTabBarShown(bool on)
{
    m_tabBar->setVisible(on);
    // Comes after the visibility change, since placeRuler() does nothing for a ruler that is not
    // visible.
    placeRuler();
}

void RichTextEdit::setPopMenuShown(bool on)
{
    m_popMenu = on;
}

void RichTextEdit::setDefaultFont(const QFont &font)
{
    // the widget's font is what the document falls back on, and it survives style changes
    m_edit->setFont(font);
    m_edit->document()->setDefaultFont(font);
    // The tool bar falls back on the document's default font for properties the format leaves
    // open, so it is refreshed after that font is set.
    m_toolBar->showFormat(m_edit->currentCharFormat());
}

void RichTextEdit::setBackColor(const QColor &colour)
{
    QPalette p = m_edit->palette();
    p.setColor(QPalette::Base, colour);
    m_edit->setPalette(p);
}

// Enabled states are worked out once, while building, so a menu is good for one showing. In
// display-only mode copying and selecting stay available and the changing entries are disabled.
QMenu *RichTextEdit::createPopMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    const bool editable = !isDisplayOnly();
    const bool selected = m_edit->textCursor().hasSelection();
    const QMimeData *clip = QGuiApplication::clipboard()->mimeData();

    QAction *a = menu->addAction(u"撤销"_s, m_edit, &QTextEdit::undo);
    a->setObjectName(u"undo"_s);
    a->setEnabled(editable && document()->isUndoAvailable());
    a = menu->addAction(u"重做"_s, m_edit, &QTextEdit::redo);
    a->setObjectName(u"redo"_s);
    a->setEnabled(editable && document()->isRedoAvailable());
    menu->addSeparator();
    a = menu->addAction(u"剪切"_s, m_edit, &QTextEdit::cut);
    a->setObjectName(u"cut"_s);
    a->setEnabled(editable && selected);
    a = menu->addAction(u"复制"_s, m_edit, &QTextEdit::copy);
    a->setObjectName(u"copy"_s);
    a->setEnabled(selected);
    a = menu->addAction(u"粘贴"_s, m_edit, &QTextEdit::paste);
    a->setObjectName(u"paste"_s);
    a->setEnabled(editable && clip && m_edit->canPaste());
    a = menu->addAction(u"删除"_s, this, [this] { m_edit->textCursor().removeSelectedText(); });
    a->setObjectName(u"delete"_s);
    a->setEnabled(editable && selected);
    menu->addSeparator();
    a = menu->addAction(u"全选"_s, m_edit, &QTextEdit::selectAll);
    a->setObjectName(u"selectAll"_s);
    a->setEnabled(!document()->isEmpty());
    return menu;
}

void RichTextEdit::showPopMenu(const QPoint &pos)
{
    if (!m_popMenu)
        return;
    QMenu *menu = createPopMenu(this);
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_edit->viewport()->mapToGlobal(pos));
}

qreal RichTextEdit::lineStart() const
{
    const QTextBlockFormat f = m_edit->textCursor().blockFormat();
    // A hanging indent is negative: a margin of 40 with an indent of -20 starts the first line at
    // 20.
    return f.leftMargin() + f.textIndent();
}

void RichTextEdit::followCursor()
{
    // the ruler shows stops from the margin; the paragraph keeps them from its first line
    QList<QTextOption::Tab> tabs = m_edit->textCursor().blockFormat().tabPositions();
    const qreal start = lineStart();
    for (QTextOption::Tab &t : tabs)
        t.position += start;
    m_tabBar->setTabs(tabs);
}

void RichTextEdit::placeRuler()
{
    if (!m_tabBar->isVisible())
        return;
    const QPoint viewport = m_edit->viewport()->mapTo(this, QPoint(0, 0));
    const int margin = static_cast<int>(document()->documentMargin());
    // Puts the ruler's zero above the text's left edge. With the viewport at 1, a margin of 4 and
    // 30 scrolled off, the origin is -25, so the stops move with the text.
    m_tabBar->setOrigin(viewport.x() + margin - m_edit->horizontalScrollBar()->value());
}

bool RichTextEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit) {
        if (event->type() == QEvent::ShortcutOverride &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            // the editor hands Esc to its key handler rather than to a window's cancel button
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const auto *k = static_cast<QKeyEvent *>(event);
            QPointer<RichTextEdit> self(this);
            // Sent in display-only mode too, and before the checks below, so listeners also hear
            // the keys that move the focus.
            emit key(runtimeKeyCode(k->key()), k->modifiers());
            if (!self)
                return true; // the handler closed the window that held this editor
            // Tab types a tab into the document; Shift+Tab, and Ctrl+Tab forward,
            // move the focus on to the window's other controls
            const bool back = k->key() == Qt::Key_Backtab;
            // In display-only mode this branch is skipped and the key goes on to the editor.
            if (!isDisplayOnly() &&
                (back || (k->key() == Qt::Key_Tab && (k->modifiers() & Qt::ControlModifier)))) {
                // Called on this widget rather than on the editor, which is its focus proxy.
                focusNextPrevChild(!back);
                return true;
            }
        }
        // Both events can change where the viewport lies or whether the ruler is visible, and the
        // origin depends on that.
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            placeRuler();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace rt
