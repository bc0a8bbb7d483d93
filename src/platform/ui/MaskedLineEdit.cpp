/*
 * Lets QLineEdit handle each key or mouse event first, then corrects the text, selection or caret
 * where a mask is set. The validator rewrites full-width input in place and refuses nothing.
 */
#include "platform/ui/MaskedLineEdit.h"

#include "platform/sys/NumberText.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace rt {

MaskedLineEdit::MaskedLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

MaskedLineEdit::MaskedLineEdit(const QString &text, QWidget *parent)
    : QLineEdit(text, parent)
{
}

bool MaskedLineEdit::isBlank() const
{
    // text() keeps the mask's separators, so an untouched date reads "//" and a test for emptiness
    // would miss it.
    for (QChar c : text())
        if (c.isLetterOrNumber())
            return false;
    return true;
}

void MaskedLineEdit::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    if (inputMask().isEmpty() || !hasSelectedText() || typed.isEmpty() ||
        !typed.front().isPrint()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // the line edit blanks the selection before it tries the character: a
    // refused one would wipe what was selected without a word
    const QString before = text();
    const int start = selectionStart();
    const int length = selectionLength();
    QLineEdit::keyPressEvent(event);
    // An accepted character moves the caret past the selection's start; changed text with the
    // caret still there means the selection was blanked and nothing typed.
    if (text() != before && cursorPosition() <= start) {
        setText(before);
        setSelection(start, length);
    }
}

void MaskedLineEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && !inputMask().isEmpty() && isBlank())
        setCursorPosition(0);
}

void MaskedLineEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    // A drag that selected something is left alone, since setCursorPosition would drop the
    // selection.
    if (event->button() == Qt::LeftButton && !inputMask().isEmpty() && isBlank() &&
        !hasSelectedText())
        setCursorPosition(0);
}

QValidator::State FullWidthValidator::validate(QString &input, int &) const
{
    input = NumberText::foldFullWidth(input);
    return Acceptable;
}

} // namespace rt
