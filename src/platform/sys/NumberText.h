#pragma once

#include "platform/sys/Decimal.h"

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

namespace rt {

// A number as a person types it, read by the one parser that every number field,
// grid cell and conversion uses. Reading never throws, never allocates more than
// the few digits it keeps, and takes time in proportion to the text: a text of a
// million digits or an exponent of ten digits is refused, not worked out.
//
// Taken: blanks around, an optional sign, digits with at most one decimal point
// (".5" and "5." too), an optional exponent ("1e-3"). Full-width digits, sign and
// point (as a Chinese input method types them) count as their ASCII forms.
// Refused: thousands separators ("10,5"), hexadecimal, "nan", "inf", a sign or a
// point alone.
class NumberText
{
public:
    enum class Status : quint8 {
        Ok,
        Empty,         // nothing but blanks
        NotANumber,    // not of the form above
        TooManyDigits, // more significant digits than asked for
        OutOfRange,    // beyond what a double holds in full (about 1e-307 to 1e307)
    };

    static constexpr int kTypedDigits = 15; // what a double gives back exactly
    static constexpr int kMaxDigits = 38;   // what the parser keeps at most

    static NumberText parse(QStringView text, int maxDigits = kTypedDigits);
    static NumberText parse(std::string_view text, int maxDigits = kTypedDigits);
    // The shortest decimal that gives a single-precision value back: 0.0012345679
    // and not 0.00123456791043281555 (NotANumber for an infinity or a NaN).
    static NumberText ofSingle(float value);

    Status status() const { return m_status; }
    bool isOk() const { return m_status == Status::Ok; }
    bool isZero() const { return m_count == 0; }
    bool isNegative() const { return m_negative; }
    // Significant digits, without leading or trailing zeros; empty for zero.
    std::string_view digits() const { return {m_digits, size_t(m_count)}; }
    // The value is digits() x 10^exponent().
    int exponent() const { return m_exponent; }
    // The power of ten of the leading digit (2 for 123, -3 for 0.00123); also
    // known when the text was refused for its digits or its range.
    long long magnitude() const { return m_magnitude; }

    // The integer part; false when there is none that fits.
    bool toWhole(long long &out) const;
    bool isWhole() const { return isOk() && m_exponent >= 0; }
    double toDouble() const;
    // false (and 0) where the decimal type cannot take the value.
    bool toDecimal(Decimal &out) const noexcept;
    // A text that reads back as this value: plain ("-12.5", "0.003") where that
    // is short, with an exponent ("1.5e-20") beyond.
    std::string toString() const;

    friend bool operator==(const NumberText &a, const NumberText &b);

    // Full-width digits, sign, point and exponent letter as ASCII; other
    // characters as they are.
    static QString foldFullWidth(QStringView text);

private:
    template <class Char> static NumberText read(const Char *begin, const Char *end, int maxDigits);

    Status m_status = Status::Empty;
    bool m_negative = false;
    int m_count = 0;
    int m_exponent = 0;
    long long m_magnitude = 0;
    char m_digits[kMaxDigits] = {};
};

} // namespace rt
