/*
 * Turns stored values into the text a grid shows, and text typed through an edit mask into dates.
 * A value goes through value(), which sends masked numbers to number(), dates to the short date
 * form and the rest to plain(). A number mask is first parsed into its parts and then applied to
 * the rounded digits. The mask functions serve one editor together: one builds its text, one
 * limits its typing and one reads the result. Nothing is kept between calls.
 */
#include "platform/grid/GridFormat.h"

#include "platform/db/Transaction.h"
#include "platform/sys/Convert.h"

using namespace Qt::Literals::StringLiterals;

namespace rt {
namespace {

// What a number mask asks for: "#,##0.00" gives decimals 2, minIntegerDigits 1, grouping on and
// percent off.
struct NumberMask
{
    int decimals = 0;
    int minIntegerDigits = 0;
    bool grouping = false;
    bool percent = false;
};

NumberMask parseNumberMask(QStringView format)
{
    NumberMask m;
    QStringView f = format.trimmed();
    if (f.endsWith(u'%')) {
        m.percent = true;
        f.chop(1);
    }
    const qsizetype dot = f.indexOf(u'.');
    const QStringView integer = dot < 0 ? f : f.left(dot);
    m.grouping = integer.contains(u',');
    m.minIntegerDigits = int(integer.count(u'0'));
    // '#' counts like '0' after the point, so "0.##" also shows two fixed decimals.
    if (dot >= 0)
        for (QChar c : f.mid(dot + 1))
            if (c == u'0' || c == u'#')
                ++m.decimals;
    return m;
}

// One character outside the mask set turns the whole format down, so "[general]" ends in the
// number's own toString().
bool isNumberMask(QStringView format)
{
    if (format.isEmpty())
        return false;
    for (QChar c : format)
        if (c != u'#' && c != u'0' && c != u',' && c != u'.' && c != u'%')
            return false;
    return true;
}

// Works on the digits as text, with the point implied: 1234.5 under "#,##0.00" is "123450", split
// into "1234" and "50", and comes out as "1,234.50".
QString applyNumberMask(const GridNumber &input, const NumberMask &m)
{
    // Scaling comes before rounding, so the decimals count on the percentage: 0.1234 under "0.00%"
    // shows "12.34%".
    const GridNumber v = m.percent ? input * GridNumber(100) : input;
    // half away from zero, as people round money
    bool negative = false;
    QString digits = v.roundedDigits(m.decimals, negative);
    // A value that rounds to zero loses its minus sign: -0.001 under "0.00" shows "0.00".
    const bool zero = digits.count(u'0') == digits.size();
    // Zeros in front guarantee an integer digit for the split below: 0.05 with two decimals has
    // "5" padded to "005", giving "0" and "05".
    while (digits.size() < m.decimals + std::max(1, m.minIntegerDigits))
        digits.prepend(u'0');
    QString integer = digits.left(digits.size() - m.decimals);
    const QString fraction = digits.right(m.decimals);
    // "#####0.00" shows no leading zeros beyond the ones the mask asks for
    while (integer.size() > std::max(1, m.minIntegerDigits) && integer.startsWith(u'0'))
        integer.remove(0, 1);
    // A mask without a '0' before the point drops a lone zero: 0.5 under "#.00" shows ".50".
    if (m.minIntegerDigits == 0 && integer == u"0"_s && m.decimals > 0)
        integer.clear();
    // Going from right to left keeps the remaining positions valid after each insertion: "1234567"
    // becomes "1234,567", then "1,234,567".
    if (m.grouping)
        for (qsizetype i = integer.size() - 3; i > 0; i -= 3)
            integer.insert(i, u',');
    QString out = negative && !zero ? u"-"_s : QString();
    out += integer;
    if (m.decimals > 0)
        out += u'.' + fraction;
    if (m.percent)
        out += u'%';
    return out;
}
} // namespace

QString GridFormat::number(const GridNumber &value, QStringView format)
{
    if (value.isEmpty())
        return {};
    if (isNumberMask(format))
        return applyNumberMask(value, parseNumberMask(format));
    return value.toString();
}

QDateTime GridFormat::toDateTime(const QVariant &value)
{
    return Transaction::toDateTime(value);
}

QString GridFormat::shortDateTime(const QDateTime &value)
{
    return String(value);
}

QString GridFormat::plain(const QVariant &value, ColumnType type)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (type) {
    case ColumnType::Long:
    case ColumnType::Real:
    case ColumnType::Number: {
        const GridNumber n = GridNumber::fromVariant(value);
        // A stored value that cannot be read as a number keeps its own text instead of turning
        // blank; the date cases below do the same.
        return n.isEmpty() ? value.toString() : n.toString();
    }
    case ColumnType::DateTime: {
        const QDateTime dt = toDateTime(value);
        return dt.isValid() ? dt.toString(u"yyyy-MM-dd HH:mm:ss"_s) : value.toString();
    }
    case ColumnType::Date: {
        const QDateTime dt = toDateTime(value);
        return dt.isValid() ? dt.date().toString(u"yyyy-MM-dd"_s) : value.toString();
    }
    case ColumnType::Char:
        break;
    }
    return value.toString();
}

// The order of the tests decides: a number mask wins for numeric types, then dates are tried, and
// whatever is left, unreadable dates included, goes to plain(). Date and DateTime columns take the
// short form whatever their format says.
QString GridFormat::value(const QVariant &value, ColumnType type, QStringView format)
{
    if (!value.isValid() || value.isNull())
        return {};
    const bool isNumber =
        type == ColumnType::Long || type == ColumnType::Real || type == ColumnType::Number;
    if (isNumber && isNumberMask(format))
        return number(GridNumber::fromVariant(value), format);
    if (format.contains(u"[shortdate]"_s) || type == ColumnType::DateTime ||
        type == ColumnType::Date) {
        const QDateTime dt = toDateTime(value);
        if (dt.isValid())
            return shortDateTime(dt);
    }
    return plain(value, type);
}

bool GridFormat::isDateMask(QStringView mask)
{
    return mask.contains(u"yy"_s, Qt::CaseInsensitive) &&
           mask.contains(u"mm"_s, Qt::CaseInsensitive) &&
           mask.contains(u"dd"_s, Qt::CaseInsensitive);
}

// Months need a capital M because Qt reads a small m as minutes. Other characters are quoted so
// that Qt takes them literally: "yyyy/mm/dd" becomes yyyy'/'MM'/'dd.
QString GridFormat::maskDateFormat(QStringView mask)
{
    QString f;
    for (QChar c : mask) {
        switch (c.toLower().unicode()) {
        case u'y':
            f += u'y';
            break;
        case u'm':
            f += u'M';
            break;
        case u'd':
            f += u'd';
            break;
        default:
            f += u'\'';
            f += c;
            f += u'\'';
        }
    }
    return f;
}

// In a Qt input mask '0' permits a digit without requiring one, so a half-typed date is possible
// and parseMaskedDate() has to refuse it. "yyyy/mm/dd" becomes "0000/00/00;_", where the part
// after the semicolon sets the blank character.
QString GridFormat::maskInputMask(QStringView mask)
{
    static const QString special = u"AaNnXx90Dd#HhBb><![]{}\\"_s;
    QString m;
    for (QChar c : mask) {
        const QChar l = c.toLower();
        if (l == u'y' || l == u'm' || l == u'd') {
            m += u'0';
        } else {
            // These characters have a meaning in Qt input masks and must be escaped to stand for
            // themselves.
            if (special.contains(c))
                m += u'\\';
            m += c;
        }
    }
    return m + u";_"_s;
}

// On false `date` is left as it was. "2024/02/30" fills all eight places but is refused because
// that day does not exist; "2024/2/3" has six digits for eight places and is refused earlier.
bool GridFormat::parseMaskedDate(QStringView mask, const QString &text, QDate &date)
{
    QString digits;
    for (QChar c : text)
        if (c.isDigit())
            digits += c;
    // No digits at all is a valid answer, a null date, which lets a user clear the cell.
    if (digits.isEmpty()) {
        date = QDate();
        return true;
    }
    // the digits fill the mask's places in order: every place, and a day that exists
    int year = 0, month = 0, day = 0;
    qsizetype next = 0;
    for (QChar c : mask) {
        int *part = nullptr;
        switch (c.toLower().unicode()) {
        case u'y':
            part = &year;
            break;
        case u'm':
            part = &month;
            break;
        case u'd':
            part = &day;
            break;
        default:
            continue;
        }
        if (next >= digits.size())
            return false;
        *part = *part * 10 + digits.at(next++).digitValue();
    }
    // Digits beyond the mask's places are refused, not cut off.
    if (next != digits.size())
        return false;
    const QDate d(year, month, day);
    if (!d.isValid() || year < 1000)
        return false;
    date = d;
    return true;
}

} // namespace rt
