#pragma once

#include "platform/sys/Decimal.h"

#include <QDate>

namespace rt {
class Transaction;
}

// The four fixed rate look-ups: the rate of a charge class for a direction in
// force on a day. The rate date is the greatest usetime of the class strictly
// before the day (either direction counts); the rate is that of the row of the
// asked direction at that date, so a rate dated D applies from D+1. 0 when no
// rate applies, when the row's rate is empty, or when the statement fails.
namespace ChargeRates {
rt::Decimal commissionForBuying(rt::Transaction &sqlca, const QDate &day);
rt::Decimal stampTaxForBuying(rt::Transaction &sqlca, const QDate &day);
rt::Decimal commissionForSelling(rt::Transaction &sqlca, const QDate &day);
rt::Decimal stampTaxForSelling(rt::Transaction &sqlca, const QDate &day);
} // namespace ChargeRates
