#include "ledger/ChargeRates.h"

#include "platform/db/Transaction.h"
#include "platform/sys/NumberText.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// One statement for all four look-ups; class and direction enter it as bound
// values. Where rows of one class and direction share the date, the latest
// entered (greatest id) wins.
const QString kRateAt =
    u"SELECT rate FROM RURezadRate WHERE class = ? AND direction = ? AND usetime = "
    u"(SELECT MAX(usetime) FROM RURezadRate WHERE class = ? AND usetime < ?) "
    u"ORDER BY id DESC"_s;

// The rate column is single precision (Access Single): the value is read as
// the float it holds, in the shortest decimal that gives that float back, so a
// stored 0.003 gives 0.003 whether the driver hands over 0.003 or its widened
// form 0.003000000026…
rt::Decimal rateAt(rt::Transaction &sqlca, const QString &chargeClass, const QString &direction,
                   const QDate &day)
{
    rt::Decimal rate = 0;
    if (!day.isValid())
        return rate;
    QVariantList into;
    const QDateTime midnight(day, QTime(0, 0));
    if (sqlca.selectInto(kRateAt, {chargeClass, direction, chargeClass, midnight}, into) != 0 ||
        into.isEmpty() || into.first().isNull())
        return rate;
    bool ok = false;
    const double stored = into.first().toDouble(&ok);
    if (!ok || !std::isfinite(static_cast<float>(stored)))
        return rate;
    rt::NumberText::ofSingle(static_cast<float>(stored)).toDecimal(rate);
    return rate;
}

} // namespace

namespace ChargeRates {

rt::Decimal commissionForBuying(rt::Transaction &sqlca, const QDate &day)
{
    return rateAt(sqlca, u"手续费"_s, u"买进"_s, day);
}

rt::Decimal stampTaxForBuying(rt::Transaction &sqlca, const QDate &day)
{
    return rateAt(sqlca, u"印花税"_s, u"买进"_s, day);
}

rt::Decimal commissionForSelling(rt::Transaction &sqlca, const QDate &day)
{
    return rateAt(sqlca, u"手续费"_s, u"卖出"_s, day);
}

rt::Decimal stampTaxForSelling(rt::Transaction &sqlca, const QDate &day)
{
    return rateAt(sqlca, u"印花税"_s, u"卖出"_s, day);
}

} // namespace ChargeRates
