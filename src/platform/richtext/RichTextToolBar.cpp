/*
 * Shows and changes the character format and alignment of one QTextEdit. User actions build a
 * format holding a single property and pass it to merge(), so that the text's other properties
 * survive. In the other direction the editor's signals call showFormat() and showAlignment(),
 * which set the controls. The two directions do not loop, because the controls are connected
 * through signals that only user actions emit (textActivated, triggered), not through those that
 * follow a programmed change.
 */
#include "platform/richtext/RichTextToolBar.h"

#include <QActionGroup>
#include <QComboBox>
#include <QFontComboBox>
#include <QMenu>
#include <QPainter>
#include <QTextEdit>
#include <QToolButton>
#include <QWidgetAction>

using namespace Qt::Literals::StringLiterals;

namespace rt {

namespace {

// A control of the bar is made in its place there. One made first and then added
// is taken off its parent and put back, and at each font it passes through a list
// lays out its hidden drop-down again (made for it; the font list shows each
// family's name in a font half as large again, loaded for it).
template <class W> class InPlaceAction : public QWidgetAction
{
public:
    using QWidgetAction::QWidgetAction;
    // Null until the action is added to a bar; it then points to the widget made last.
    W *widget = nullptr;

protected:
    QWidget *createWidget(QWidget *parent) override
    {
        widget = new W(parent);
        return widget;
    }
};

// QToolBar asks a widget action for its widget while adding it, so the pointer is set by the time
// addAction() returns. The order of calls in the constructor is thus the order on the bar.
template <class W> W *addInPlace(QToolBar *bar)
{
    auto *action = new InPlaceAction<W>(bar);
    bar->addAction(action);
    return action->widget;
}

QIcon swatch(const QColor &c)
{
    QPixmap pm(16, 16);
    pm.fill(c);
    QPainter p(&pm);
    p.setPen(Qt::gray);
    // A one-pixel outline drawn at width 15 covers pixels 0 to 15, the full edge of the 16-pixel
    // icon. It keeps a white swatch visible on a white menu.
    p.drawRect(0, 0, 15, 15);
    return QIcon(pm);
}

// Four lines set the way the alignment sets text.
QIcon alignmentIcon(Qt::Alignment a)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 1));
    const int lengths[] = {14, 9, 14, 7};
    for (int i = 0; i < 4; ++i) {
        const int len = a == Qt::AlignJustify ? 14 : lengths[i];
        // Lines span pixels 1 to 14. For the length 9, centred gives x = 1 + 5 / 2 = 3 and ends at
        // 11; right-aligned gives x = 6 and ends at 14.
        int x = 1;
        if (a == Qt::AlignHCenter)
            x = 1 + (14 - len) / 2;
        else if (a == Qt::AlignRight)
            x = 15 - len;
        p.drawLine(x, 3 + i * 3, x + len - 1, 3 + i * 3);
    }
    return QIcon(pm);
}
} // namespace

QList<QColor> RichTextToolBar::palette16()
{
    return {Qt::black,   Qt::blue,       Qt::cyan,     Qt::green,    Qt::magenta,   Qt::red,
            Qt::yellow,  Qt::white,      Qt::darkBlue, Qt::darkCyan, Qt::darkGreen, Qt::darkMagenta,
            Qt::darkRed, Qt::darkYellow, Qt::darkGray, Qt::lightGray};
}

RichTextToolBar::RichTextToolBar(QTextEdit *edit, QWidget *parent)
    : QToolBar(parent)
    , m_edit(edit)
{
    setIconSize(QSize(16, 16));
    setMovable(false);

    m_font = addInPlace<QFontComboBox>(this);
    m_font->setObjectName(u"font"_s);
    m_font->setToolTip(u"字体"_s);
    connect(m_font, &QFontComboBox::textActivated, this, [this](const QString &family) {
        QTextCharFormat f;
        // Only the family is set here, so merging it over a selection of mixed sizes and colours
        // changes nothing else.
        f.setFontFamilies({family});
        merge(f);
    });

    m_size = addInPlace<QComboBox>(this);
    m_size->setObjectName(u"size"_s);
    m_size->setToolTip(u"字号"_s);
    m_size->setEditable(true);
    m_size->setMinimumContentsLength(4);
    for (int pt : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        m_size->addItem(QString::number(pt));
    connect(m_size, &QComboBox::textActivated, this, [this](const QString &text) {
        const qreal pt = text.toDouble();
        // Typed text that is no number converts to 0 and is ignored, as are negative sizes and
        // those above 1638. Fractions such as 10.5 are accepted.
        if (pt > 0 && pt <= 1638) {
            QTextCharFormat f;
            f.setFontPointSize(pt);
            merge(f);
        }
    });

    addSeparator();
    m_bold = addToggle(u"bold"_s, u"B"_s, u"粗体"_s);
    QFont bf = font();
    bf.setBold(true);
    m_bold->setFont(bf);
    // triggered() comes from the user, while showFormat() uses setChecked(), which does not emit
    // it. With toggled() each cursor move could write a format back into the text.
    connect(m_bold, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
        merge(f);
    });
    m_italic = addToggle(u"italic"_s, u"I"_s, u"斜体"_s);
    QFont itf = font();
    itf.setItalic(true);
    m_italic->setFont(itf);
    connect(m_italic, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontItalic(on);
        merge(f);
    });
    m_underline = addToggle(u"underline"_s, u"U"_s, u"下划线"_s);
    QFont uf = font();
    uf.setUnderline(true);
    m_underline->setFont(uf);
    connect(m_underline, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontUnderline(on);
        merge(f);
    });

    m_colour = addInPlace<QToolButton>(this);
    m_colour->setObjectName(u"colour"_s);
    m_colour->setToolTip(u"颜色"_s);
    m_colour->setIcon(swatch(Qt::black));
    m_colour->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(m_colour);
    for (const QColor &c : palette16()) {
        QAction *a = menu->addAction(swatch(c), c.name());
        connect(a, &QAction::triggered, this, [this, c] {
            QTextCharFormat f;
            f.setForeground(c);
            merge(f);
        });
    }
    m_colour->setMenu(menu);

    addSeparator();
    // The group is exclusive by default, so choosing one alignment releases the others.
    m_alignGroup = new QActionGroup(this);
    addAlignment(u"alignLeft"_s, Qt::AlignLeft, u"左对齐"_s);
    addAlignment(u"alignCenter"_s, Qt::AlignHCenter, u"居中"_s);
    addAlignment(u"alignRight"_s, Qt::AlignRight, u"右对齐"_s);
    addAlignment(u"alignJustify"_s, Qt::AlignJustify, u"两端对齐"_s);

    // Character format and alignment need separate signals, because alignment belongs to the
    // paragraph and moving to another one may leave the character format unchanged.
    connect(m_edit, &QTextEdit::currentCharFormatChanged, this, &RichTextToolBar::showFormat);
    connect(m_edit, &QTextEdit::cursorPositionChanged, this, &RichTextToolBar::showAlignment);
    // The signals tell of changes only, so the state the editor starts with is shown once by hand.
    showFormat(m_edit->currentCharFormat());
    showAlignment();
}

QAction *RichTextToolBar::addToggle(const QString &name, const QString &text, const QString &tip)
{
    QAction *a = addAction(text);
    a->setObjectName(name);
    a->setToolTip(tip);
    a->setCheckable(true);
    return a;
}

QAction *RichTextToolBar::addAlignment(const QString &name, Qt::Alignment alignment,
                                       const QString &tip)
{
    QAction *a = addAction(alignmentIcon(alignment), tip);
    a->setObjectName(name);
    a->setCheckable(true);
    // showAlignment() compares this number to find the button to check.
    a->setData(static_cast<int>(alignment));
    m_alignGroup->addAction(a);
    connect(a, &QAction::triggered, this, [this, alignment] {
        m_edit->setAlignment(alignment);
        m_edit->setFocus();
    });
    return a;
}

void RichTextToolBar::merge(const QTextCharFormat &format)
{
    // Applies to the selection, or without one to the text typed next. For the latter the focus
    // has to return to the editor, since clicking into a box of the bar took it away.
    m_edit->mergeCurrentCharFormat(format);
    m_edit->setFocus();
}

// Properties missing from the format are filled from the document's default font, so unformatted
// text shows the font it is really set in rather than blanks.
void RichTextToolBar::showFormat(const QTextCharFormat &format)
{
    const QFont base = m_edit->document()->defaultFont();
    const QStringList families = format.fontFamilies().toStringList();
    // a face that is not installed (宋体 is substituted here) still shows by the name asked for
    const QString family = families.isEmpty() ? base.family() : families.first();
    // MatchFixedString compares the whole name without regard to case; -1 means the list does not
    // hold it.
    const int index = m_font->findText(family, Qt::MatchFixedString);
    if (index >= 0)
        m_font->setCurrentIndex(index);
    else
        m_font->setEditText(family);
    // An unset size reads as 0, which selects the default font's size.
    const qreal pt = format.fontPointSize() > 0 ? format.fontPointSize() : base.pointSizeF();
    m_size->setEditText(QString::number(pt));
    // A set weight counts as bold from DemiBold up. The property is tested first, so that an
    // absent weight leaves the answer to the default font.
    m_bold->setChecked(format.hasProperty(QTextFormat::FontWeight)
                           ? format.fontWeight() >= QFont::DemiBold
                           : base.bold());
    m_italic->setChecked(format.fontItalic());
    m_underline->setChecked(format.fontUnderline());
    // NoBrush stands for no colour set; the editor then draws in its palette's text colour, and
    // the swatch shows the same.
    m_colour->setIcon(swatch(format.foreground().style() != Qt::NoBrush
                                 ? format.foreground().color()
                                 : m_edit->palette().color(QPalette::Text)));
}

void RichTextToolBar::showAlignment()
{
    // Reduces the flags to exactly one of the four values stored with the buttons, because the
    // comparison below is for equality. A leading or absent flag ends up as left, a trailing one
    // as right.
    Qt::Alignment a = m_edit->alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        a = Qt::AlignHCenter;
    else if (a & Qt::AlignJustify)
        a = Qt::AlignJustify;
    else if (a & (Qt::AlignRight | Qt::AlignTrailing))
        a = Qt::AlignRight;
    else
        a = Qt::AlignLeft;
    for (QAction *act : m_alignGroup->actions())
        act->setChecked(act->data().toInt() == static_cast<int>(a));
}

} // namespace rt
