/*
 * Calls a text acceptable when GridFormat parses it under the mask, else intermediate, so typing
 * is never blocked midway.
 */
#include "platform/grid/MaskedDateValidator.h"

#include "platform/grid/GridFormat.h"

namespace rt {

MaskedDateValidator::MaskedDateValidator(const QString &mask, QObject *parent)
    : QValidator(parent)
    , m_mask(mask)
{
}

QValidator::State MaskedDateValidator::validate(QString &input, int &) const
{
    QDate d;
    return GridFormat::parseMaskedDate(m_mask, input, d) ? Acceptable : Intermediate;
}

} // namespace rt
