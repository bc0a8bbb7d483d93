// Feeds arbitrary text to the number parser, the conversions, the date mask and
// the check of a typed cell: none may crash, hang or blow up, and what each
// prints reads back as the value it printed.

#include "platform/grid/CellInput.h"
#include "platform/grid/GridFormat.h"
#include "platform/grid/GridNumber.h"
#include "platform/sys/Convert.h"
#include "platform/sys/NumberText.h"
#include "platform/sys/TextLimit.h"

#include <QGuiApplication>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

using namespace Qt::Literals::StringLiterals;

namespace {

// A failed check names its line, so that a finding reads at once.
void checkAt(bool ok, int line)
{
    // Ends the run through abort rather than assert, so the check also holds in builds with
    // NDEBUG, and libFuzzer reports the input as a crash.
    if (!ok) {
        std::fprintf(stderr, "check failed at line %d\n", line);
        std::abort();
    }
}
// Has to be a macro: __LINE__ then expands where the check is written, not inside checkAt.
#define check(ok) checkAt((ok), __LINE__)

// A result text is short and never names a non-number.
void checkResultText(const QString &s)
{
    // A double near 1e308 written out with twelve decimals takes 309 + 1 + 12 = 322 characters,
    // still within the bound.
    check(s.size() < 400);
    // One of these two letters occurs in both "nan" and "inf".
    check(!s.contains(u'n') && !s.contains(u'i'));
}

void parser(const QString &text, std::string_view bytes)
{
    for (const int digits : {rt::NumberText::kTypedDigits, rt::NumberText::kMaxDigits}) {
        const rt::NumberText n = rt::NumberText::parse(text, digits);
        // Run only to see that it returns; its result is not compared with n, since text may hold
        // replacement characters where bytes is not valid UTF-8.
        rt::NumberText::parse(bytes, digits);
        if (!n.isOk())
            continue;
        // printed, it reads back as the same value
        const std::string printed = n.toString();
        // Parsed with the larger limit in both passes, so that the second reading is not cut to
        // fewer digits than were printed.
        check(rt::NumberText::parse(printed, rt::NumberText::kMaxDigits) == n);
        const double d = n.toDouble();
        check(std::isfinite(d));
        if (digits == rt::NumberText::kTypedDigits) {
            // fifteen digits come back whole through a double
            char buf[64];
            // Without a precision, to_chars writes the shortest text that gives the same double:
            // 0.1 becomes "1e-01", which must equal n again. With more digits than a double holds
            // this would fail, hence the condition above.
            const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
            // to_chars writes no terminating zero, so the length comes from r.ptr.
            check(rt::NumberText::parse(std::string_view(buf, size_t(r.ptr - buf)),
                                        rt::NumberText::kMaxDigits) == n);
        }
        rt::Decimal dec;
        if (n.toDecimal(dec))
            checkResultText(rt::decimalToString(dec));
        long long whole = 0;
        if (n.toWhole(whole))
            check(rt::NumberText::parse(std::to_string(whole), rt::NumberText::kMaxDigits) == n);
    }
}

void conversions(const QString &text)
{
    rt::Integer(text);
    check(std::isfinite(rt::Double(text)));
    checkResultText(rt::decimalToString(rt::Dec(text)));
    const QDate d = rt::Date(text);
    // Neither an invalid QDate nor the invalidDate() value is put through the round trip.
    if (d.isValid() && d != rt::invalidDate())
        check(rt::Date(rt::String(d)) == d);

    const rt::GridNumber g = rt::GridNumber::fromText(text);
    if (!g.isEmpty()) {
        const QString printed = g.toString();
        checkResultText(printed);
        const rt::GridNumber back = rt::GridNumber::fromText(printed);
        check(!back.isEmpty());
        // toString keeps twelve decimals: a value with no more reads back whole
        const rt::NumberText n = rt::NumberText::parse(text, rt::NumberText::kMaxDigits);
        // Outside these bounds, as with 1e-13, printing may drop digits, so there the text only
        // has to read back as non-empty.
        if (n.isOk() && n.exponent() >= -12 && n.magnitude() < 30)
            check(back == g);
    }
}

void dateMask(const QString &text)
{
    for (const QString &mask : {u"yyyy/mm/dd"_s, u"YYYY/MM/DD"_s}) {
        QDate d;
        if (!rt::GridFormat::parseMaskedDate(mask, text, d) || !d.isValid())
            continue;
        QDate again;
        // The date is printed through the format derived from the same mask, so parser and
        // formatter are held to one another for both spellings of the mask.
        check(rt::GridFormat::parseMaskedDate(
            mask, d.toString(rt::GridFormat::maskDateFormat(mask)), again));
        check(again == d);
    }
}

void cells(const QString &text)
{
    // Parallel to kinds below: index i picks a column and its edit kind together, and the loop
    // bound of 4 must follow both arrays.
    static const rt::ResultColumn columns[] = {{u"tradecount"_s, rt::ColumnType::Long},
                                               {u"tradeprice"_s, rt::ColumnType::Real},
                                               {u"sum"_s, rt::ColumnType::Number},
                                               {u"stockcode"_s, rt::ColumnType::Char, 10}};
    static const rt::EditKind kinds[] = {rt::EditKind::WholeNumber, rt::EditKind::Number,
                                         rt::EditKind::Number, rt::EditKind::Text};
    for (int i = 0; i < 4; ++i) {
        rt::ShownColumn shown{.name = columns[i].name, .header = columns[i].name};
        shown.edit.kind = kinds[i];
        shown.edit.limit = columns[i].length;
        const rt::CellInput in = rt::readCellText(shown, &columns[i], text);
        // Refused text and a null value are both accepted outcomes; only a value that would be
        // stored is checked further.
        if (!in.ok || in.value.isNull())
            continue;
        if (columns[i].type == rt::ColumnType::Char) {
            const QString s = in.value.toString();
            // The 10 repeats the length given to stockcode above; change the two together.
            check(rt::characterCount(s) <= 10);
            // A surrogate pair cut in half by the limit would not survive UTF-8 and would compare
            // unequal.
            check(QString::fromUtf8(s.toUtf8()) == s); // whole characters only
            continue;
        }
        // the value a cell takes, printed, is taken again as the same value
        QString printed;
        if (columns[i].type == rt::ColumnType::Long) {
            printed = QString::number(in.value.toLongLong());
        } else {
            char buf[64];
            const double d = in.value.toDouble();
            const auto r =
                columns[i].type == rt::ColumnType::Real
                    ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(d))
                    : std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
            printed = QString::fromLatin1(buf, qsizetype(r.ptr - buf));
        }
        const rt::CellInput again = rt::readCellText(shown, &columns[i], printed);
        // Compares the stored values, not the texts, as the printed form may differ from what was
        // typed.
        check(again.ok && again.value == in.value);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because QGuiApplication keeps references to argc and argv for its whole life, which
    // lasts beyond this call.
    static int argc = 1;
    static char *argv[] = {const_cast<char *>("number_fuzzer"), nullptr};
    static QGuiApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    // Invalid UTF-8 becomes replacement characters here, while bytes keeps the raw input for the
    // parser's other overload.
    const QString text = QString::fromUtf8(bytes.data(), qsizetype(size));
    parser(text, bytes);
    conversions(text);
    dateMask(text);
    cells(text);
    return 0;
}
