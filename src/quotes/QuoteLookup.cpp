/*
 * Turns what was typed into an opened quote and a history row. The text is first counted in
 * RURezad; a count of zero ends the look-up with a message before the main window is touched.
 * Otherwise the quote is opened first and the history row is appended after it, with the code and
 * name as the table stores them.
 */
#include "quotes/QuoteLookup.h"

#include "platform/db/Transaction.h"
#include "platform/ui/MainFunctions.h"
#include "platform/ui/MessageService.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A failed query counts as 0, so the caller treats it like a value that was not found.
int countOf(rt::Transaction &sqlca, const QString &sql, const QString &value)
{
    QVariantList into;
    if (sqlca.selectInto(sql, {value}, into) != 0)
        return 0;
    return into.value(0).toInt();
}

// The stock as stored; where the table holds it twice, the earliest row.
QVariantList storedStock(rt::Transaction &sqlca, const QString &column, const QString &value)
{
    // The column name is joined into the statement because a placeholder can stand only for a
    // value, so callers must pass a fixed name. The value itself is bound.
    QVariantList into;
    sqlca.selectInto(u"SELECT StockCode, StockName FROM RURezad WHERE "_s + column +
                         u" = ? ORDER BY id"_s,
                     {value}, into);
    return into;
}

} // namespace

void insertHistoryRow(rt::Transaction &sqlca, const QString &stockcode, const QString &stockname)
{
    sqlca.execute(u"INSERT INTO RURezadRecord (stockcode, stockname) VALUES (?, ?)"_s,
                  {stockcode, stockname});
}

void lookUpQuote(rt::Transaction &sqlca, dz::MainFunctions &main, const QString &typed, bool byCode,
                 LookupTrigger trigger)
{
    QString strstockcode;
    QString strstockname;
    int intcount = 0;
    if (byCode) {
        strstockcode = typed.trimmed();
        intcount =
            countOf(sqlca, u"SELECT count(*) FROM RURezad WHERE StockCode = ?"_s, strstockcode);
        if (intcount == 0) {
            rt::MessageBox(u"提示"_s, trigger == LookupTrigger::Button
                                          ? u"----无此股票,请检查是否为空或输入错误!"_s
                                          : u"----无此股票,请检查!"_s);
            return;
        }
        // The quote opens with the trimmed input; the stored code and name replace it afterwards,
        // for the history row. This branch asks for an append on each look-up, without first
        // counting the name in the history as the branch below does.
        main.uf_display_webpage(strstockcode);
        const QVariantList stock = storedStock(sqlca, u"StockCode"_s, strstockcode);
        strstockcode = stock.value(0).toString();
        strstockname = stock.value(1).toString();
        main.uf_append_history(strstockcode, strstockname);
        return;
    }

    strstockname = typed.trimmed();
    intcount = countOf(sqlca, u"SELECT count(*) FROM RURezad WHERE StockName = ?"_s, strstockname);
    if (intcount == 0) {
        rt::MessageBox(u"提示"_s, u"----无此股票名称,请检查!"_s);
        return;
    }
    // read once: the quote and the history row name the same stored row
    const QVariantList stock = storedStock(sqlca, u"StockName"_s, strstockname);
    strstockcode = stock.value(0).toString();
    main.uf_display_webpage(strstockcode);
    // Counted only after the quote has opened, so a name already in the history still shows its
    // page.
    intcount =
        countOf(sqlca, u"SELECT count(*) FROM RURezadRecord WHERE StockName = ?"_s, strstockname);
    if (intcount != 0)
        return; // the name is in the history already
    strstockname = stock.value(1).toString();
    main.uf_append_history(strstockcode, strstockname);
}
