/*
 * Does base-10 arithmetic on 128-bit integers with a count of decimals, and changes to Decimal
 * when a value no longer fits. Doubles and texts are reduced to digits and a scale and end in
 * exact(), which picks the form. Sums and products try the integer form first, with overflow
 * checks, and are worked out again in Decimal if it fails; division works in Decimal from the
 * start. RealNumbers puts a small lookup table in front of the conversion from double.
 */
#include "platform/grid/GridNumber.h"

#include "platform/sys/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace rt {
namespace {

using Units = __int128;
// A kept scale stays at or below this, so it can index kPow10, and twice a remainder in roundTo
// still fits in 128 bits.
constexpr int kMaxScale = 36;

constexpr std::array<Units, 39> makePowers()
{
    std::array<Units, 39> p{};
    p[0] = 1;
    for (size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}
// The table ends at 10^38, the largest power of ten that a signed 128-bit integer holds.
constexpr std::array<Units, 39> kPow10 = makePowers();

// Multiplies by 10^by and returns whether the result fits. After an overflow `units` holds a
// wrapped value, so callers must go back to their original operand.
bool scaleUp(Units &units, int by)
{
    if (by < 0 || by >= int(kPow10.size()))
        return false;
    return !__builtin_mul_overflow(units, kPow10[size_t(by)], &units);
}

std::string digitsOf(Units u)
{
    if (u == 0)
        return "0";
    const bool negative = u < 0;
    std::string s;
    while (u != 0) {
        // The remainder takes the sign of u: -123 yields -3, -2, -1, and each is turned positive.
        // The digits come out last first, hence the reversed return.
        const int d = int(u % 10);
        s.push_back(char('0' + (negative ? -d : d)));
        u /= 10;
    }
    if (negative)
        s.push_back('-');
    return {s.rbegin(), s.rend()};
}

// "-123" with scale 2 -> "-1.23"
std::string plainText(Units units, int scale)
{
    std::string digits = digitsOf(units < 0 ? -units : units);
    if (scale > 0) {
        // Zeros are added so that a digit stands before the point: 5 with scale 3 becomes "0005"
        // and then "0.005".
        if (int(digits.size()) <= scale)
            digits.insert(0, size_t(scale + 1 - int(digits.size())), '0');
        digits.insert(digits.size() - size_t(scale), 1, '.');
    }
    if (units < 0)
        digits.insert(0, 1, '-');
    return digits;
}

// Rounds away the decimals beyond `scale`, half away from zero.
Units roundTo(Units units, int from, int to)
{
    if (from <= to)
        return units;
    const Units div = kPow10[size_t(from - to)];
    Units q = units / div;
    const Units r = units % div;
    // Division cuts toward zero, so a remainder of at least half moves the quotient one step
    // outward. From 3 decimals to 2, 1235 gives 123 remainder 5, and so 124.
    if ((r < 0 ? -r : r) * 2 >= div)
        q += units < 0 ? -1 : 1;
    return q;
}

} // namespace

GridNumber::GridNumber(const Decimal &value)
    : m_kind(Kind::Big)
    , m_big(std::make_shared<const Decimal>(value))
{
}

GridNumber::GridNumber(long long value)
    : m_units(value)
    , m_kind(Kind::Exact)
{
}

// Results of arithmetic and parsing pass through here, which keeps m_scale within kMaxScale. A
// product with scale 40 needs four trailing zeros to stay an integer.
GridNumber GridNumber::exact(Units units, int scale)
{
    GridNumber n;
    n.m_kind = Kind::Exact;
    if (scale <= kMaxScale) {
        n.m_units = units;
        n.m_scale = scale;
        return n;
    }
    // trailing zeros make room before a value has to leave the fast form
    while (scale > kMaxScale && units % 10 == 0) {
        units /= 10;
        --scale;
    }
    if (scale > kMaxScale)
        return GridNumber(Decimal(plainText(units, scale)));
    n.m_units = units;
    n.m_scale = scale;
    return n;
}

Decimal GridNumber::value() const
{
    if (m_kind == Kind::Big)
        return *m_big;
    // An empty number has 0 units and scale 0 and so comes out as 0; callers that must tell the
    // two apart ask isEmpty() first.
    if (m_scale == 0 && m_units >= INT64_MIN && m_units <= INT64_MAX)
        return Decimal(static_cast<long long>(m_units));
    return Decimal(plainText(m_units, m_scale));
}

double GridNumber::toDouble() const
{
    if (isEmpty())
        return 0.0;
    if (m_kind == Kind::Big)
        return m_big->convert_to<double>();
    return std::strtod(plainText(m_units, m_scale).c_str(), nullptr);
}

bool GridNumber::toWhole(long long &out) const
{
    if (isEmpty())
        return false;
    if (m_kind == Kind::Big) {
        if (boost::multiprecision::trunc(*m_big) != *m_big)
            return false;
        out = m_big->convert_to<long long>();
        return true;
    }
    // 3000 with scale 2 is the whole number 30, while 3050 is 30.5 and is refused. `out` is
    // written only when the result is true.
    if (m_units % kPow10[size_t(m_scale)] != 0)
        return false;
    const Units whole = m_units / kPow10[size_t(m_scale)];
    if (whole < INT64_MIN || whole > INT64_MAX)
        return false;
    out = static_cast<long long>(whole);
    return true;
}

GridNumber GridNumber::fromNumber(const NumberText &n)
{
    if (!n.isOk())
        return {};
    Units units = 0;
    for (char c : n.digits())
        units = units * 10 + (c - '0'); // at most 38 digits: no overflow
    if (n.isNegative())
        units = -units;
    // The exponent counts powers of ten, so the scale is its opposite. Digits 12 with exponent 3
    // have scale -3 and are multiplied out to 12000 with scale 0.
    int scale = -n.exponent();
    if (scale < 0) {
        if (!scaleUp(units, -scale)) {
            Decimal big;
            if (!n.toDecimal(big))
                return {};
            return GridNumber(big);
        }
        scale = 0;
    }
    // So many decimals go straight to Decimal instead of through the zero trimming in exact().
    if (scale > 2 * kMaxScale) {
        Decimal big;
        if (!n.toDecimal(big))
            return {};
        return GridNumber(big);
    }
    return exact(units, scale);
}

GridNumber GridNumber::fromDouble(double value)
{
    if (!std::isfinite(value))
        return {};
    // Stored prices and rates have few decimals: the fewest that divide back to
    // the same double are its shortest reading, found without text.
    static constexpr double kScales[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    for (int s = 0; s < int(std::size(kScales)); ++s) {
        const double m = std::nearbyint(value * kScales[s]);
        // Below this bound, which lies just under 2^53, a double holds every whole number exactly,
        // so m carries no rounding of its own.
        if (std::fabs(m) >= 9e15)
            break;
        // 0.003 fails with the first three scales; times 1000 it rounds to 3, and 3 / 1000 is the
        // same double again, so it is kept as 3 with scale 3.
        if (m / kScales[s] == value)
            return exact(Units(static_cast<long long>(m)), s);
    }
    // A value that a single-precision column gave us is exactly a float; its
    // shortest float form is what was stored (0.003f, not 0.0030000000260...).
    const float f = static_cast<float>(value);
    if (static_cast<double>(f) == value)
        return fromNumber(NumberText::ofSingle(f));
    char buf[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double.
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value);
    return fromNumber(
        NumberText::parse(std::string_view(buf, size_t(r.ptr - buf)), NumberText::kMaxDigits));
}

GridNumber GridNumber::fromText(QStringView text)
{
    return fromNumber(NumberText::parse(text, NumberText::kMaxDigits));
}

GridNumber GridNumber::fromVariant(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return GridNumber(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::UShort:
        // The upper half of the unsigned 64-bit range does not fit a long long, so the value goes
        // in as 128-bit units.
        return exact(Units(value.toULongLong()), 0);
    case QMetaType::Double:
        return fromDouble(value.toDouble());
    case QMetaType::Float:
        return fromDouble(double(value.toFloat()));
    case QMetaType::Bool:
        return GridNumber(value.toBool() ? 1LL : 0LL);
    case QMetaType::QString:
        return fromText(value.toString());
    case QMetaType::QByteArray:
        return fromText(QString::fromLatin1(value.toByteArray()));
    default:
        if (value.canConvert<double>())
            return fromDouble(value.toDouble());
        return {};
    }
}

QString GridNumber::toString() const
{
    if (isEmpty())
        return {};
    if (m_kind == Kind::Big)
        return decimalToString(*m_big);
    const int scale = std::min(m_scale, 12);
    std::string s = plainText(roundTo(m_units, m_scale, scale), scale);
    // Zeros are cut only behind a point: "1.500" becomes "1.5" and "2.000" becomes "2", but "100"
    // stays.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    if (s == "-0")
        s = "0";
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

QString GridNumber::roundedDigits(int decimals, bool &negative) const
{
    negative = false;
    if (isEmpty())
        return {};
    Units units = m_units;
    bool fits = m_kind == Kind::Exact;
    if (fits) {
        // 1.235 with 2 decimals gives 124, and 5 gives 500.
        if (m_scale >= decimals)
            units = roundTo(m_units, m_scale, decimals);
        else
            fits = scaleUp(units, decimals - m_scale);
    }
    std::string digits;
    if (fits) {
        // The sign is read after rounding, so -0.004 with 2 decimals gives "0" and is not
        // negative.
        negative = units < 0;
        digits = digitsOf(negative ? -units : units);
    } else {
        // Big values, and those that overflow when scaled up, take the same steps in Decimal.
        Decimal scale = 1;
        for (int i = 0; i < decimals; ++i)
            scale *= 10;
        const Decimal rounded = boost::multiprecision::round(Decimal(value() * scale));
        negative = rounded < 0;
        return decimalToString(negative ? Decimal(-rounded) : rounded);
    }
    return QString::fromLatin1(digits.data(), qsizetype(digits.size()));
}

GridNumber GridNumber::operator-() const
{
    if (m_kind == Kind::Exact)
        return exact(-m_units, m_scale);
    if (m_kind == Kind::Big)
        return GridNumber(Decimal(-*m_big));
    return {};
}

GridNumber operator+(const GridNumber &a, const GridNumber &b)
{
    if (a.isEmpty() || b.isEmpty())
        return {};
    if (a.m_kind == GridNumber::Kind::Exact && b.m_kind == GridNumber::Kind::Exact) {
        Units x = a.m_units, y = b.m_units, sum;
        if (a.m_scale == b.m_scale && !__builtin_add_overflow(x, y, &sum))
            return GridNumber::exact(sum, a.m_scale);
        // The operand with fewer decimals is scaled up to the other: 1.5 + 0.25 becomes 150 + 25
        // with scale 2.
        const int scale = std::max(a.m_scale, b.m_scale);
        if (scaleUp(x, scale - a.m_scale) && scaleUp(y, scale - b.m_scale) &&
            !__builtin_add_overflow(x, y, &sum))
            return GridNumber::exact(sum, scale);
    }
    // Starts again from a and b, because x and y may already be scaled or wrapped.
    return GridNumber(Decimal(a.value() + b.value()));
}

GridNumber operator-(const GridNumber &a, const GridNumber &b)
{
    if (a.isEmpty() || b.isEmpty())
        return {};
    // Adding the negated operand leaves scale matching and overflow handling to operator+.
    return a + -b;
}

GridNumber operator*(const GridNumber &a, const GridNumber &b)
{
    if (a.isEmpty() || b.isEmpty())
        return {};
    if (a.m_kind == GridNumber::Kind::Exact && b.m_kind == GridNumber::Kind::Exact) {
        // two 64-bit factors never overflow 128 bits
        const bool narrow = a.m_units == static_cast<long long>(a.m_units) &&
                            b.m_units == static_cast<long long>(b.m_units);
        Units product;
        // The scales add up: 1.5 x 0.25 is 15 x 25 = 375 with scale 3, which is 0.375.
        if (narrow)
            return GridNumber::exact(a.m_units * b.m_units, a.m_scale + b.m_scale);
        if (!__builtin_mul_overflow(a.m_units, b.m_units, &product))
            return GridNumber::exact(product, a.m_scale + b.m_scale);
    }
    return GridNumber(Decimal(a.value() * b.value()));
}

GridNumber operator/(const GridNumber &a, const GridNumber &b)
{
    if (a.isEmpty() || b.isEmpty())
        return {};
    const Decimal divisor = b.value();
    if (divisor == 0)
        return {};
    // A quotient is held as Decimal even when it comes out whole, so isExact() is false for 6 / 2.
    return GridNumber(Decimal(a.value() / divisor));
}

bool operator==(const GridNumber &a, const GridNumber &b)
{
    // Two empty numbers are equal, but an empty one does not equal 0.
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() == b.isEmpty();
    // Compared by value, since 1.5 and 1.50 can be held with different units and scales.
    return a.value() == b.value();
}

GridNumber RealNumbers::operator()(quint64 bits)
{
    if (m_entries.empty())
        m_entries.resize(size_t(1) << kBits);
    // The top 14 bits of the product pick one of 16384 slots. Two patterns can share a slot; the
    // later one then replaces the earlier.
    Entry &e = m_entries[size_t((bits * 0x9E3779B97F4A7C15ULL) >> (64 - kBits))];
    // The scale has to be tested as well, because the bits of 0.0 are all zero and would match an
    // unused entry.
    if (e.scale < 0 || e.bits != bits) {
        double d;
        std::memcpy(&d, &bits, sizeof d);
        const GridNumber n = GridNumber::fromDouble(d);
        // Only units that survive the cast to 32 bits fit an entry; other numbers are returned
        // without touching the slot.
        if (n.m_kind != GridNumber::Kind::Exact || n.m_units != static_cast<qint32>(n.m_units))
            return n;
        e = {bits, static_cast<qint32>(n.m_units), qint8(n.m_scale)};
    }
    GridNumber n;
    n.m_kind = GridNumber::Kind::Exact;
    n.m_units = e.units;
    n.m_scale = e.scale;
    return n;
}

} // namespace rt
