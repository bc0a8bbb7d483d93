#include "platform/ui/MaskedLineEdit.h"

#include "platform/sys/NumberText.h"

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
    for (QChar c : text())
        if (c.isLetterOrNumber())
            return false;
    return true;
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
