/*
 * Builds the calculator's controls on a page it is given and, on a click, works out the charges
 * and profit of one purchase and its sale. The handler turns the typed texts into a count and two
 * prices, and refuses the whole calculation when one of them is out of range. It then asks
 * ChargeRates for the commission and stamp tax rates of each leg's own date, multiplies them by
 * the leg's amount and writes the sums into three labels. Nothing is stored, and each click starts
 * again from the texts.
 */
#include "ledger/ProfitCalculator.h"

#include "ledger/ChargeRates.h"
#include "platform/grid/GridFormat.h"
#include "platform/sys/Convert.h"
#include "platform/sys/NumberText.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Globals.h"
#include "platform/ui/MaskedLineEdit.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TabOrder.h"
#include "platform/ui/Units.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// Gives makeControl the 10-point font shared by the calculator's controls; the rectangle is in
// layout units.
template <class W>
W *make(QWidget *page, const QString &name, const QString &caption, QRect units, bool bold = false)
{
    return rt::makeControl<W>(page, name, caption, rt::makeFont(u"宋体"_s, 10, bold), units);
}

QLineEdit *numberEdit(QWidget *page, const QString &name, QRect units)
{
    QLineEdit *e = make<QLineEdit>(page, name, QString(), units, true);
    // The edit is the validator's parent and deletes it along with itself.
    e->setValidator(new rt::FullWidthValidator(e));
    return e;
}

QLineEdit *dateEdit(QWidget *page, const QString &name, QRect units)
{
    QLineEdit *e = make<rt::MaskedLineEdit>(page, name, QString(), units, true);
    // The input mask is derived from the date format, so the typed text has the year, month and
    // day in that order when rt::Date reads it.
    e->setInputMask(rt::GridFormat::maskInputMask(u"YYYY/MM/DD"));
    e->setValidator(new rt::FullWidthValidator(e));
    return e;
}

// The largest price the calculator takes: fifteen digits before the point keep
// every result a short text.
constexpr long long kPriceMagnitude = 15;

// A count or price as the calculator takes it: a text that is no number counts
// as 0, as the conversions give; a number it cannot work with is refused.
bool readCount(const QString &text, long &count)
{
    const rt::NumberText n = rt::NumberText::parse(text);
    // Set before the status is looked at, so an empty or non-numeric text returns true with a
    // count of 0.
    count = 0;
    switch (n.status()) {
    case rt::NumberText::Status::Empty:
    case rt::NumberText::Status::NotANumber:
        return true;
    case rt::NumberText::Status::Ok:
        // The range is tested on the wider long, before anything could narrow it: 32767 is
        // accepted and 32768 is refused.
        count = rt::Integer(text);
        // the count is a 16-bit number: one outside that range is refused
        // rather than wrapped into another count
        return count >= -32768 && count <= 32767;
    // A status other than the three above, a number that could not be taken as such, makes the
    // caller show its refusal.
    default:
        return false;
    }
}

bool readPrice(const QString &text, rt::Decimal &price)
{
    const rt::NumberText n = rt::NumberText::parse(text);
    // As with the count, an empty or non-numeric text leaves a price of 0 and still counts as
    // accepted.
    price = 0;
    switch (n.status()) {
    case rt::NumberText::Status::Empty:
    case rt::NumberText::Status::NotANumber:
        return true;
    case rt::NumberText::Status::Ok:
        // The magnitude is one less than the number of digits before the point: 999999999999999
        // has 14 and passes, 1000000000000000 has 15 and is refused. The size is tested first, so
        // toDecimal is not tried on a number that is too large.
        return n.magnitude() < kPriceMagnitude && n.toDecimal(price);
    default:
        return false;
    }
}

} // namespace

ProfitCalculator::ProfitCalculator(QWidget *page)
    : QObject(page)
{
    setObjectName(u"profitcalculator"_s);
    gb_3 = make<QGroupBox>(page, u"gb_3"_s, u"计算器(可以计算出收益和费率成本)"_s,
                           {9, 88, 2423, 600}, true);
    st_6 = make<QLabel>(page, u"st_6"_s, u"股票数目："_s, {87, 232, 315, 52});
    sle_stockcount = numberEdit(page, u"sle_stockcount"_s, {411, 216, 320, 84});
    st_7 = make<QLabel>(page, u"st_7"_s, u"买入价："_s, {800, 232, 251, 52});
    sle_buyprice = numberEdit(page, u"sle_buyprice"_s, {1056, 216, 293, 84});
    st_11 = make<QLabel>(page, u"st_11"_s, u"买入时间："_s, {1399, 232, 338, 52});
    em_buytime = dateEdit(page, u"em_buytime"_s, {1719, 216, 443, 84});
    st_10 = make<QLabel>(page, u"st_10"_s, u"卖出价："_s, {800, 392, 251, 52});
    sle_saleprice = numberEdit(page, u"sle_saleprice"_s, {1056, 368, 293, 84});
    st_12 = make<QLabel>(page, u"st_12"_s, u"卖出时间："_s, {1399, 392, 338, 52});
    em_saletime = dateEdit(page, u"em_saletime"_s, {1719, 368, 443, 84});
    cb_calculate = make<QPushButton>(page, u"cb_calculate"_s, u"计算"_s, {73, 520, 352, 92});
    st_income = make<QLabel>(page, u"st_income"_s, u"收益："_s, {512, 544, 466, 52});
    st_fee = make<QLabel>(page, u"st_fee"_s, u"手续费："_s, {1033, 544, 562, 52});
    st_tax = make<QLabel>(page, u"st_tax"_s, u"印花税："_s, {1618, 544, 558, 52});

    // created after the page's own controls, so these lie beneath them; the group
    // box frames the controls under it and lets the mouse through to them
    rt::stackInCreationOrder({gb_3, st_6, sle_stockcount, st_7, sle_buyprice, st_11, em_buytime,
                              st_10, sle_saleprice, st_12, em_saletime, cb_calculate, st_income,
                              st_fee, st_tax});
    gb_3->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QWidget *w :
         QList<QWidget *>{gb_3, st_6, st_7, st_11, st_10, st_12, st_income, st_fee, st_tax})
        w->setFocusPolicy(Qt::NoFocus);
    rt::setTabOrders(page, {{sle_stockcount, 10},
                            {sle_buyprice, 20},
                            {em_buytime, 30},
                            {sle_saleprice, 40},
                            {em_saletime, 50},
                            {cb_calculate, 60}});

    connect(cb_calculate, &QPushButton::clicked, this, &ProfitCalculator::cb_calculate_clicked);
}

void ProfitCalculator::cb_calculate_clicked()
{
    long count = 0;
    rt::Decimal debuyprice = 0, desaleprice = 0;
    QString refused;
    // The chain stops at the first input refused, so the user gets one message at a time, in the
    // order count, buying price, selling price.
    if (!readCount(sle_stockcount->text(), count))
        refused = u"---股票数目超出范围，只能是 -32768 到 32767 之间的整数！"_s;
    else if (!readPrice(sle_buyprice->text(), debuyprice))
        refused = u"---买入价超出范围，最多15位有效数字，小于1000000000000000！"_s;
    else if (!readPrice(sle_saleprice->text(), desaleprice))
        refused = u"---卖出价超出范围，最多15位有效数字，小于1000000000000000！"_s;
    // The dates are not part of the refusal: for a date that is not valid, ChargeRates gives a
    // rate of 0 and that leg carries no charge.
    const QDate dabuytime = rt::Date(em_buytime->text());
    const QDate dasaletime = rt::Date(em_saletime->text());

    // The labels go back to their bare captions, so results of an earlier calculation do not stand
    // beside input that was refused.
    if (!refused.isEmpty()) {
        st_fee->setText(u"手续费:"_s);
        st_tax->setText(u"印花税: "_s);
        st_income->setText(u" 收益:"_s);
        rt::MessageBox(u"提示"_s, refused);
        return;
    }

    // The rates start at 0, so without a connection the calculation still runs and the income is
    // the plain price difference times the count.
    rt::Decimal defeeratebuy = 0, defeeratesale = 0, detaxratebuy = 0, detaxratesale = 0;
    if (dz::sqlca) {
        defeeratebuy = ChargeRates::commissionForBuying(*dz::sqlca, dabuytime);
        defeeratesale = ChargeRates::commissionForSelling(*dz::sqlca, dasaletime);
        detaxratebuy = ChargeRates::stampTaxForBuying(*dz::sqlca, dabuytime);
        detaxratesale = ChargeRates::stampTaxForSelling(*dz::sqlca, dasaletime);
    }

    st_fee->setText(QString());
    st_tax->setText(QString());
    st_income->setText(QString());

    // The count becomes a Decimal so that the products below are formed in that type throughout.
    const rt::Decimal intstockcount(count);

    // Each leg is charged on its own amount. With 1000 shares bought at 10 and sold at 11, a
    // commission rate of 0.003 and a tax rate of 0.001 on both legs, the commission is 30 + 33 =
    // 63 and the tax 10 + 11 = 21.
    const rt::Decimal defeetotalbuy = (intstockcount * debuyprice) * defeeratebuy;
    const rt::Decimal detaxtotalbuy = (intstockcount * debuyprice) * detaxratebuy;
    const rt::Decimal defeetotalsale = (intstockcount * desaleprice) * defeeratesale;
    const rt::Decimal detaxtotalsale = (intstockcount * desaleprice) * detaxratesale;

    st_fee->setText(u"手续费:"_s + rt::decimalToString(defeetotalbuy + defeetotalsale));
    st_tax->setText(u"印花税: "_s + rt::decimalToString(detaxtotalbuy + detaxtotalsale));
    // The gross gain less the four charges; in the example above, 1000 * (11 - 10) - 84 = 916. A
    // negative result is a loss and is shown as such.
    const rt::Decimal income =
        intstockcount * (desaleprice - debuyprice) -
        (((defeetotalbuy + detaxtotalbuy) + defeetotalsale) + detaxtotalsale);
    st_income->setText(u" 收益:"_s + rt::decimalToString(income));
}
