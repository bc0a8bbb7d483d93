#pragma once

#include "platform/grid/GridDefinition.h"

#include <QValidator>
#include <QVariant>

namespace rt {

// What a text typed into a cell becomes: the value for the row, or why the
// column cannot take the text exactly as typed (in the words the user is told).
struct CellInput
{
    bool ok = false;
    QVariant value;
    QString reason;
};

// Reads a typed text for a shown column over a result column (`column` null
// for a cell that is no result column). Nothing is rounded, cut or dropped: a
// text either means one value the column holds, or it is refused.
CellInput readCellText(const ShownColumn &shown, const ResultColumn *column, const QString &text);

// The message that tells the user why a cell keeps its editor open.
QString refusalText(const ShownColumn &shown, const QString &reason);

// The keystroke filter of a number or text cell. It never drops a character
// that would change the value: full-width digits, sign and point become ASCII,
// and a text the column cannot take is left for the cell to refuse. A text cell
// stops at its limit of characters, never inside one.
class CellValidator : public QValidator
{
    Q_OBJECT

public:
    CellValidator(const ShownColumn &shown, const ResultColumn *column, QObject *parent = nullptr);
    State validate(QString &input, int &pos) const override;

private:
    ShownColumn m_shown;
    std::optional<ResultColumn> m_column;
    qsizetype m_limit = 0;
};

} // namespace rt
