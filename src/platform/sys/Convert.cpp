/*
 * Turns text into numbers and dates and back again, with a fixed fallback value where the input is
 * bad. The number conversions go through NumberText::parse and differ in what they do with a text
 * it refuses. Dates are read by a pattern and checked by the three-number Date, and are written
 * through shortDate and shortTime.
 */
#include "platform/sys/Convert.h"

#include "platform/sys/NumberText.h"

#include <QRegularExpression>

#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>

namespace rt {

long Integer(const QString &text)
{
    // "12.7" is a number: the integer part counts, as a typed value would
    const NumberText n = NumberText::parse(text);
    switch (n.status()) {
    case NumberText::Status::Ok:
    case NumberText::Status::TooManyDigits:
    case NumberText::Status::OutOfRange:
        break;
    default:
        return 0;
    }
    // a number too large for the integer keeps its sign and saturates, so a
    // caller's range check still sees it as too large
    constexpr long largest = std::numeric_limits<long>::max();
    constexpr long smallest = std::numeric_limits<long>::min();
    // The leading digit lies behind the point, so the integer part is 0. "1e-400" ends here too,
    // although its status is OutOfRange.
    if (n.magnitude() < 0)
        return 0;
    if (n.magnitude() > 18)
        return n.isNegative() ? smallest : largest;
    // A text refused only for its length is read again with the widest limit, to get at its
    // digits.
    const NumberText wide = n.isOk() ? n : NumberText::parse(text, NumberText::kMaxDigits);
    long long whole = 0;
    if (wide.toWhole(whole))
        return long(whole);
    const double d = wide.toDouble();
    // Where long has 64 bits, double(largest) rounds up to 2^63, which no longer fits, so equality
    // has to saturate as well.
    if (d >= double(largest))
        return largest;
    if (d <= double(smallest))
        return smallest;
    // The cast cuts toward zero: "12.7" gives 12 and "-12.7" gives -12.
    return static_cast<long>(d);
}

Decimal Dec(const QString &text)
{
    Decimal d = 0;
    // toDecimal sets d to 0 when it fails, so its result needs no check.
    NumberText::parse(text).toDecimal(d);
    return d;
}

double Double(const QString &text)
{
    const NumberText n = NumberText::parse(text);
    return n.isOk() ? n.toDouble() : 0.0;
}

QDate invalidDate()
{
    return QDate(1900, 1, 1);
}

QDate Date(int year, int month, int day)
{
    const QDate d(year, month, day);
    return d.isValid() ? d : invalidDate();
}

QDate Date(const QString &text)
{
    // Null and empty differ: an empty text goes on, fails the pattern and gives invalidDate().
    if (text.isNull())
        return QDate();
    // A time may follow after a blank or a "T" and is ignored: "2024-3-5 9:30" gives 2024-03-05.
    static const QRegularExpression ymd(
        QStringLiteral("^\\s*(\\d{1,4})[-/.](\\d{1,2})[-/.](\\d{1,2})(?:[ T].*)?$"));
    const auto m = ymd.match(text);
    if (!m.hasMatch())
        return invalidDate();
    return Date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

QString shortDate(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy/M/d")) : QString();
}

QString shortTime(const QTime &time)
{
    return time.isValid() ? time.toString(QStringLiteral("H:mm:ss")) : QString();
}

QString String(const QDate &date)
{
    return shortDate(date);
}

QString String(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return QString();
    return shortDate(dateTime.date()) + QLatin1Char(' ') + shortTime(dateTime.time());
}

QString Trim(const QString &text)
{
    return text.trimmed();
}

QString decimalToString(const Decimal &value)
{
    // no value worked out from typed numbers comes near these, but a text must
    // never read "nan" or run to thousands of digits
    if (boost::multiprecision::isnan(value) || boost::multiprecision::isinf(value))
        return QStringLiteral("0");
    // Below the limit, twelve decimal places are written and anything finer is rounded away.
    std::ostringstream os;
    if (boost::multiprecision::abs(value) >= Decimal(1e50))
        os << std::scientific << std::setprecision(15) << value;
    else
        os << std::fixed << std::setprecision(12) << value;
    QString s = QString::fromStdString(os.str());
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    // A tiny negative value can round to zero and keep its sign.
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

} // namespace rt
