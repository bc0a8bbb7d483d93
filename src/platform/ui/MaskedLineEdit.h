#pragma once

#include <QLineEdit>
#include <QValidator>

namespace rt {

// An edit field typed through a mask ("YYYY/MM/DD"). A click into it while
// nothing is typed puts the caret at its start, so that the digits of a date
// typed after the click give that date wherever the click landed. A character
// the mask refuses changes nothing, also over a selection.
class MaskedLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit MaskedLineEdit(QWidget *parent = nullptr);
    explicit MaskedLineEdit(const QString &text, QWidget *parent = nullptr);

    // Nothing typed: only the mask's literals and blanks stand in the field.
    bool isBlank() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// Takes full-width digits, sign and point (as a Chinese input method types
// them) as their ASCII forms; drops nothing.
class FullWidthValidator : public QValidator
{
    Q_OBJECT

public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};

} // namespace rt
