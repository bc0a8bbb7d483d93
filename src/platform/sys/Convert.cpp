/*
 * Converts user and file text to numbers and dates and back, answering unreadable input with a
 * fixed value instead of an error. A caller therefore cannot tell the text "0" from a bad one. The
 * date functions build on each other: parsed text goes through the year/month/day check, and the
 * text forms all end in shortDate() and shortTime().
 */
#include "platform/sys/Convert.h"

#include <QRegularExpression>

#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>

namespace rt {

long Integer(const QString &text)
{
    bool ok = false;
    // Tried before the double, which cannot hold every large integer exactly.
    const long v = text.trimmed().toLong(&ok);
    if (ok)
        return v;
    // "12.7" is a number: the integer part counts, as a typed value would
    const double d = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return 0;
    // a number too large for the integer keeps its sign and saturates, so a
    // caller's range check still sees it as too large
    if (d >= double(std::numeric_limits<long>::max()))
        return std::numeric_limits<long>::max();
    if (d <= double(std::numeric_limits<long>::min()))
        return std::numeric_limits<long>::min();
    // Cuts toward zero, so "-12.7" gives -12. The two limits above keep the value in range for the
    // cast.
    return static_cast<long>(d);
}

Decimal Dec(const QString &text)
{
    // Checked first because Decimal throws on malformed text. "5.", ".5" and "1e3" pass; "1,000"
    // does not and gives 0.
    static const QRegularExpression number(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    const QString t = text.trimmed();
    if (!number.match(t).hasMatch())
        return Decimal(0);
    return Decimal(t.toStdString());
}

double Double(const QString &text)
{
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    return ok ? d : 0.0;
}

QDate invalidDate()
{
    return QDate(1900, 1, 1);
}

QDate Date(int year, int month, int day)
{
    const QDate d(year, month, day);
    // A day that does not exist, such as February 30, ends here.
    return d.isValid() ? d : invalidDate();
}

QDate Date(const QString &text)
{
    if (text.isNull())
        return QDate();
    // Anything after a blank or "T" is ignored, so "2024-3-5 10:00" gives March 5; "2024-3-5x"
    // does not match.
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
    std::ostringstream os;
    // 0.003 is first written as "0.003000000000"; digits beyond the twelfth are rounded away.
    os << std::fixed << std::setprecision(12) << value;
    QString s = QString::fromStdString(os.str());
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    // Stripping "-0.000000000000" leaves a zero with a sign.
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

} // namespace rt
