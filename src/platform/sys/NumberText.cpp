/*
 * Reads a number from text into a sign, a row of significant digits and a power of ten, and
 * converts that form to other types. Both parse overloads and ofSingle end in the template read,
 * which sets a status; the conversions consult it first and give zero for anything but Ok. The
 * stored digits have no leading or trailing zeros, and the value is those digits, taken as a whole
 * number, times ten to m_exponent. m_magnitude is the power of ten of the first digit. Comparison
 * and the whole-number test rely on this single form.
 */
#include "platform/sys/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>

namespace rt {
namespace {

// The ASCII form of a character of a number, or 0.
constexpr char asciiOf(char32_t c)
{
    if (c >= U'0' && c <= U'9')
        return char(c);
    switch (c) {
    case U'+':
    case U'-':
    case U'.':
    case U'e':
    case U'E':
        return char(c);
    case U'\uFF0B':
        return '+';
    case U'\uFF0D':
    case U'\u2212': // minus sign
        return '-';
    case U'\uFF0E':
        return '.';
    case U'\uFF45':
        return 'e';
    case U'\uFF25':
        return 'E';
    default:
        break;
    }
    if (c >= U'\uFF10' && c <= U'\uFF19')
        return char('0' + (c - U'\uFF10'));
    return 0;
}

constexpr bool isBlank(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' ||
           c == U'\u3000' || c == U'\u00A0';
}

// Far beyond any range a caller takes, yet far from overflowing a long long.
constexpr long long kExponentCap = 1'000'000'000LL;
constexpr long long kLargest = 307;
constexpr long long kSmallest = -307;

} // namespace

// Works in one pass: blanks, sign, digits with at most one point, then an exponent. "12.70" gives
// digits "127", magnitude 1 and exponent -1; "1200" gives "12", magnitude 3 and exponent 2.
template <class Char> NumberText NumberText::read(const Char *p, const Char *end, int maxDigits)
{
    NumberText n;
    maxDigits = std::clamp(maxDigits, 1, kMaxDigits);
    while (p < end && isBlank(char32_t(*p)))
        ++p;
    while (end > p && isBlank(char32_t(end[-1])))
        --end;
    if (p == end)
        return n; // Empty
    n.m_status = Status::NotANumber;
    // Gives 0 both at the end and for a character no number contains, so the tests below need no
    // bounds check of their own before they advance p.
    const auto next = [&]() -> char { return p < end ? asciiOf(char32_t(*p)) : 0; };

    if (next() == '+' || next() == '-')
        n.m_negative = asciiOf(char32_t(*p++)) == '-';
    // Digits go into m_digits from the first non-zero one; zeros that follow are
    // counted and only kept once a non-zero digit comes after them.
    long long position = 0; // digits seen before the point, from the first significant one
    long long fraction = 0; // digits seen after the point
    long long pendingZeros = 0;
    long long significant = 0;
    bool any = false;
    bool started = false;
    bool point = false;
    bool tooMany = false;
    for (;; ++p) {
        const char c = next();
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9')
            break;
        any = true;
        // Zeros before the first significant digit don't count for position, but those after the
        // point do count for fraction: in "0.005" the 5 is the third fraction digit, so its
        // magnitude is -3.
        if (point)
            ++fraction;
        else if (started || c != '0')
            ++position;
        if (c == '0') {
            if (started)
                ++pendingZeros;
            continue;
        }
        if (!started) {
            started = true;
            // the leading digit's power of ten
            n.m_magnitude = point ? -fraction : 0;
        }
        // Zeros count only once a non-zero digit follows, so a 1 with twenty zeros has one
        // significant digit, while "1001" has four.
        significant += pendingZeros + 1;
        // The loop goes on without storing digits, because position must still count the rest for
        // the magnitude to come out right.
        if (significant > maxDigits) {
            tooMany = true;
        } else {
            while (pendingZeros > 0) {
                n.m_digits[n.m_count++] = '0';
                --pendingZeros;
            }
            n.m_digits[n.m_count++] = c;
        }
        pendingZeros = 0;
    }
    // Rejects a lone sign or point, and "e5"; "5." and ".5" have a digit and pass.
    if (!any)
        return n;
    long long exp10 = 0;
    if (next() == 'e' || next() == 'E') {
        ++p;
        bool negativeExp = false;
        if (next() == '+' || next() == '-')
            negativeExp = asciiOf(char32_t(*p++)) == '-';
        bool expDigits = false;
        while (next() >= '0' && next() <= '9') {
            // The cap is applied at each digit, so an exponent of any length cannot overflow.
            exp10 = std::min(exp10 * 10 + (asciiOf(char32_t(*p++)) - '0'), kExponentCap);
            expDigits = true;
        }
        if (!expDigits)
            return n;
        if (negativeExp)
            exp10 = -exp10;
    }
    // Whatever is left over, such as the second point of "1.2.3", makes the whole text no number.
    if (p != end)
        return n;

    // Starting from a fresh object drops the sign, so "-0" and "0e999" both become plain zero.
    if (!started) {
        // zero, whatever its sign or exponent
        n = NumberText();
        n.m_status = Status::Ok;
        return n;
    }
    // the leading digit's power: digits before the point less one, or the
    // (negative) place of the first non-zero fraction digit
    n.m_magnitude = (position > 0 ? position - 1 : n.m_magnitude) + exp10;
    // The sign and magnitude are already set when either refusal below returns; Integer depends on
    // them to saturate.
    if (tooMany) {
        n.m_status = Status::TooManyDigits;
        return n;
    }
    if (n.m_magnitude > kLargest || n.m_magnitude < kSmallest) {
        n.m_status = Status::OutOfRange;
        return n;
    }
    // Moves from the power of the first digit to that of the last: magnitude 1 with three digits
    // gives -1.
    n.m_exponent = int(n.m_magnitude - (n.m_count - 1));
    n.m_status = Status::Ok;
    return n;
}

NumberText NumberText::parse(QStringView text, int maxDigits)
{
    return read(text.utf16(), text.utf16() + text.size(), maxDigits);
}

NumberText NumberText::parse(std::string_view text, int maxDigits)
{
    // Each byte is taken as one character, so full-width forms are recognised only by the
    // QStringView overload. Unsigned bytes keep values from 0x80 up from being sign-extended.
    const auto *b = reinterpret_cast<const unsigned char *>(text.data());
    return read(b, b + text.size(), maxDigits);
}

NumberText NumberText::ofSingle(float value)
{
    // to_chars writes the shortest text that reads back as the same float, so 0.1f becomes 0.1 and
    // not the longer decimal value of its bits. An infinity or NaN becomes letters, which parse
    // refuses.
    char text[32];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
    return parse(std::string_view(text, size_t(r.ptr - text)), kMaxDigits);
}

bool NumberText::toWhole(long long &out) const
{
    out = 0;
    if (!isOk())
        return false;
    if (isZero())
        return true;
    // As no trailing zeros are stored, a negative exponent means a real fraction: "12.0" passes
    // and "12.5" does not. Magnitude 18 allows at most 19 digits, which fit the unsigned v.
    if (m_exponent < 0 || m_magnitude > 18)
        return false;
    unsigned long long v = 0;
    for (char c : digits())
        v = v * 10 + unsigned(c - '0');
    for (int i = 0; i < m_exponent; ++i)
        v *= 10;
    // 19 digits may still pass the largest long long
    if (v > (m_negative ? 9223372036854775808ULL : 9223372036854775807ULL))
        return false;
    // Negating while unsigned also handles the smallest long long, whose positive counterpart does
    // not exist.
    out = m_negative ? static_cast<long long>(0 - v) : static_cast<long long>(v);
    return true;
}

std::string NumberText::toString() const
{
    if (!isOk() || isZero())
        return "0";
    std::string s;
    if (m_negative)
        s.push_back('-');
    const std::string_view d = digits();
    if (m_magnitude >= 0 && m_magnitude < 21 && m_exponent >= -20) {
        if (m_exponent >= 0) {
            s.append(d);
            s.append(size_t(m_exponent), '0');
        } else {
            // The point goes after the leading digit's place: "127" with magnitude 1 splits after
            // two digits into "12.7".
            const size_t whole = size_t(m_magnitude + 1);
            s.append(d.substr(0, whole));
            s.push_back('.');
            s.append(d.substr(whole));
        }
    } else if (m_magnitude < 0 && m_magnitude >= -20) {
        s.append("0.");
        // The point and the first digit are -m_magnitude - 1 zeros apart: magnitude -3 gives two,
        // as in "0.005".
        s.append(size_t(-m_magnitude - 1), '0');
        s.append(d);
    } else {
        s.push_back(d.front());
        if (d.size() > 1) {
            s.push_back('.');
            s.append(d.substr(1));
        }
        s.push_back('e');
        s.append(std::to_string(m_magnitude));
    }
    return s;
}

double NumberText::toDouble() const
{
    if (!isOk() || isZero())
        return 0.0;
    // at most kMaxDigits digits and a three-digit exponent: a short text
    std::string s(digits());
    // The text has the form "127e-1", without a point, so strtod does not depend on the locale's
    // decimal separator.
    s.push_back('e');
    s.append(std::to_string(m_exponent));
    const double d = std::strtod(s.c_str(), nullptr);
    return m_negative ? -d : d;
}

bool NumberText::toDecimal(Decimal &out) const noexcept
{
    out = 0;
    if (!isOk())
        return false;
    if (isZero())
        return true;
    // The function is noexcept, so an exception from building the string or the Decimal must end
    // here; it is reported as false, with out back at 0.
    try {
        std::string s;
        if (m_negative)
            s.push_back('-');
        s.append(digits());
        s.push_back('e');
        s.append(std::to_string(m_exponent));
        out = Decimal(s);
        return true;
    } catch (...) {
        out = 0;
        return false;
    }
}

bool operator==(const NumberText &a, const NumberText &b)
{
    // A refused number equals nothing, not even itself.
    if (!a.isOk() || !b.isOk())
        return false;
    if (a.isZero() || b.isZero())
        return a.isZero() == b.isZero();
    // Comparing the parts is enough because equal values have the same stored form: "1.50" and
    // "15e-1" are both "15" with exponent -1.
    return a.m_negative == b.m_negative && a.m_exponent == b.m_exponent && a.digits() == b.digits();
}

QString NumberText::foldFullWidth(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // an ASCII character of a number is its own form already
        const char ascii = c.unicode() >= 0x80 ? asciiOf(c.unicode()) : 0;
        // One character replaces one, so length and positions stay the same; full-width characters
        // that asciiOf does not know are kept.
        out.append(ascii ? QChar(QLatin1Char(ascii)) : c);
    }
    return out;
}

} // namespace rt
