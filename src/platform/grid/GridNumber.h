#pragma once

#include "platform/sys/Decimal.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace rt {

class NumberText;

// A number of the grid engine: a base-10 value, or empty. Arithmetic with an
// empty operand gives an empty result, so a computed column stays empty until
// all its operands are there. Values are exact scaled integers (digits and a
// count of decimals) as long as they fit in 128 bits, and rt::Decimal beyond,
// so that sums over a million rows stay quick and 1000 x 10 x 0.003 is 30.
class GridNumber
{
public:
    GridNumber() = default;
    GridNumber(const Decimal &value);
    GridNumber(long long value);

    bool isEmpty() const { return m_kind == Kind::Empty; }
    // Held as a scaled integer: sums of such values do not depend on their order.
    bool isExact() const { return m_kind == Kind::Exact; }
    Decimal value() const;
    Decimal valueOr(const Decimal &fallback) const { return isEmpty() ? fallback : value(); }
    double toDouble() const;
    // The integer part, when the value is a whole number that fits.
    bool toWhole(long long &out) const;

    // Numbers from the database or typed in; a text that is no number is empty.
    // A binary floating-point value is taken in its shortest decimal form, so a
    // stored 0.003 is 0.003 and not 0.00299999...
    static GridNumber fromVariant(const QVariant &value);
    static GridNumber fromDouble(double value);
    static GridNumber fromText(QStringView text);

    // Plain decimal text ("10040", "0.003"), at most 12 decimals; empty when empty.
    QString toString() const;
    // The digits of |value| x 10^decimals, rounded half away from zero.
    QString roundedDigits(int decimals, bool &negative) const;

    friend GridNumber operator+(const GridNumber &a, const GridNumber &b);
    friend GridNumber operator-(const GridNumber &a, const GridNumber &b);
    friend GridNumber operator*(const GridNumber &a, const GridNumber &b);
    // Division by zero gives empty.
    friend GridNumber operator/(const GridNumber &a, const GridNumber &b);
    GridNumber operator-() const;
    friend class RealNumbers;
    friend bool operator==(const GridNumber &a, const GridNumber &b);

private:
    using Units = __int128;
    enum class Kind : quint8 { Empty, Exact, Big };
    static GridNumber exact(Units units, int scale);
    static GridNumber fromNumber(const NumberText &number);

    Units m_units = 0; // Exact: the value is m_units / 10^m_scale
    int m_scale = 0;
    Kind m_kind = Kind::Empty;
    std::shared_ptr<const Decimal> m_big;
};

// GridNumber::fromDouble for many reals: finding a double's shortest decimal is
// the dear part of summing a column over a million rows, and stored prices and
// rates repeat, so each bit pattern's number is remembered.
class RealNumbers
{
public:
    GridNumber operator()(quint64 bits);

private:
    // the common case, a small scaled integer, is kept in place; anything else
    // (empty, many digits) is worked out again each time
    // 16 bytes, so that the table stays in a core's own cache
    struct Entry
    {
        quint64 bits = 0;
        qint32 units = 0;
        qint8 scale = -1; // -1: nothing kept
    };
    static constexpr int kBits = 14;
    // made on first use: every grid holds one, and a grid that reads no real as a
    // number never needs it
    std::vector<Entry> m_entries;
};

} // namespace rt
