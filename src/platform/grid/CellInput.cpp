/*
 * Turns the text typed in a grid cell into the value to store, or into a reason for refusing it.
 * readCellText picks the reading by the column's edit kind and hands numeric text to readNumber;
 * refusalText wraps a reason with the column's caption for display. CellValidator applies the same
 * reading while the user types, so both share one set of rules, and it also trims text that
 * exceeds the length limit.
 */
#include "platform/grid/CellInput.h"

#include "platform/grid/GridFormat.h"
#include "platform/sys/NumberText.h"
#include "platform/sys/TextLimit.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace rt {
namespace {

// 0 means no limit. When both the edit style and a Char column set one, the smaller wins: an edit
// limit of 10 on a column of length 6 gives 6.
qsizetype limitOf(const ShownColumn &shown, const ResultColumn *column)
{
    qsizetype limit = shown.edit.kind == EditKind::Text ? shown.edit.limit : 0;
    if (column && column->type == ColumnType::Char && column->length > 0)
        limit = limit > 0 ? std::min<qsizetype>(limit, column->length) : column->length;
    return limit;
}

QString numberReason(const NumberText &n)
{
    switch (n.status()) {
    case NumberText::Status::TooManyDigits:
        return u"最多只能有15位有效数字"_s;
    case NumberText::Status::OutOfRange:
        return u"数值超出范围"_s;
    default:
        return u"不是数字（只能输入数字、一个小数点和正负号）"_s;
    }
}

// A real is a single-precision number in the file: a text is taken only when the
// single gives back the very value typed.
bool fitsSingle(const NumberText &n, double d)
{
    // 16777217 becomes 16777216 as a single, so it is refused rather than stored changed.
    const float f = static_cast<float>(d);
    return std::isfinite(f) && NumberText::ofSingle(f) == n;
}

CellInput readNumber(const ShownColumn &shown, const ResultColumn *column, const QString &text)
{
    const NumberText n = NumberText::parse(text);
    // Blank input is accepted and yields a null value, not zero.
    if (n.status() == NumberText::Status::Empty)
        return {true, QVariant(), {}};
    if (!n.isOk())
        return {false, {}, numberReason(n)};
    const ColumnType type = column ? column->type : ColumnType::Number;
    if (shown.edit.kind == EditKind::WholeNumber || type == ColumnType::Long) {
        long long whole = 0;
        if (!n.isWhole() || !n.toWhole(whole))
            return {false, {}, u"必须是整数"_s};
        // Only a Long column is held to 32 bits; a whole-number edit on another column type may go
        // beyond them.
        if (type == ColumnType::Long && (whole < INT32_MIN || whole > INT32_MAX))
            return {false, {}, u"必须在 -2147483648 到 2147483647 之间"_s};
        return {true, QVariant(qlonglong(whole)), {}};
    }
    const double d = n.toDouble();
    if (type == ColumnType::Real && !fitsSingle(n, d))
        return {false, {}, u"按单精度保存，只能有约7位有效数字，请减少位数"_s};
    return {true, QVariant(d), {}};
}

} // namespace

CellInput readCellText(const ShownColumn &shown, const ResultColumn *column, const QString &text)
{
    switch (shown.edit.kind) {
    case EditKind::WholeNumber:
    case EditKind::Number:
        return readNumber(shown, column, text);
    case EditKind::Mask:
        if (GridFormat::isDateMask(shown.edit.mask)) {
            QDate d;
            // Parsing can succeed and still leave the date invalid; that is stored as null. A real
            // date is stored as midnight of that day.
            if (!GridFormat::parseMaskedDate(shown.edit.mask, text, d))
                return {false, {}, u"不是有效的日期"_s};
            return {true, d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant(), {}};
        }
        return {true, text, {}};
    case EditKind::Text: {
        const qsizetype limit = limitOf(shown, column);
        if (limit > 0 && characterCount(text) > limit)
            return {false, {}, u"最多只能有 %1 个字符"_s.arg(limit)};
        // A plain text edit over a numeric column still has to hold a number, checked after the
        // length.
        if (column && (column->type == ColumnType::Long || column->type == ColumnType::Real ||
                       column->type == ColumnType::Number))
            return readNumber(shown, column, text);
        return {true, wholeCharacters(text), {}};
    }
    default:
        return {true, text, {}};
    }
}

QString refusalText(const ShownColumn &shown, const QString &reason)
{
    const QString what = shown.header.isEmpty() ? shown.name : shown.header;
    return u"---"_s + what + u"："_s + reason + u"！"_s;
}

CellValidator::CellValidator(const ShownColumn &shown, const ResultColumn *column, QObject *parent)
    : QValidator(parent)
    , m_shown(shown)
    , m_limit(limitOf(shown, column))
{
    // The column is copied, so the caller's pointer need not outlive the validator.
    if (column)
        m_column = *column;
}

QValidator::State CellValidator::validate(QString &input, int &pos) const
{
    const bool number =
        m_shown.edit.kind == EditKind::WholeNumber || m_shown.edit.kind == EditKind::Number ||
        (m_column && m_column->type != ColumnType::Char && m_column->type != ColumnType::DateTime &&
         m_column->type != ColumnType::Date);
    if (number)
        input = NumberText::foldFullWidth(input);
    if (m_limit > 0 && characterCount(input) > m_limit) {
        // what was just typed or pasted lies before the caret: keep its first
        // characters, as many as still fit
        qsizetype excess = characterCount(input) - m_limit;
        qsizetype at = std::clamp<qsizetype>(pos, 0, input.size());
        // With limit 5, "abXYcde" and the caret at 4, Y and then X go, leaving "abcde" and the
        // caret at 2. A surrogate pair counts as one character and is removed whole.
        while (excess > 0 && at > 0) {
            const qsizetype width =
                at >= 2 && input.at(at - 1).isLowSurrogate() && input.at(at - 2).isHighSurrogate()
                    ? 2
                    : 1;
            input.remove(at - width, width);
            at -= width;
            --excess;
        }
        // The caret reached the start with text still too long, so the end is cut instead.
        if (excess > 0)
            input = leftCharacters(input, m_limit);
        pos = int(std::min<qsizetype>(at, input.size()));
    }
    // Never Invalid, which would make a line edit reject the keystroke: a half-typed entry such as
    // a lone "-" must be allowed to stand.
    return readCellText(m_shown, m_column ? &*m_column : nullptr, input).ok ? Acceptable
                                                                            : Intermediate;
}

} // namespace rt
