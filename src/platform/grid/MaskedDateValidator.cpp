#include "platform/grid/MaskedDateValidator.h"

#include "platform/grid/GridFormat.h"
#include "platform/sys/NumberText.h"

namespace rt {

MaskedDateValidator::MaskedDateValidator(const QString &mask, QObject *parent)
    : QValidator(parent)
    , m_mask(mask)
{
}

QValidator::State MaskedDateValidator::validate(QString &input, int &) const
{
    // full-width digits, as an input method types them, are digits
    input = NumberText::foldFullWidth(input);
    QDate d;
    return GridFormat::parseMaskedDate(m_mask, input, d) ? Acceptable : Intermediate;
}

} // namespace rt
