// Shows the buy and sell grids on a small real database, as the trade page
// places them, and writes a screenshot: grid_preview [PNG] (default grids.png).
// A tool for the eye; run it under xvfb-run.
#include "TradeData.h"
#include "ledger/TradeGridDefinitions.h"
#include "platform/db/Transaction.h"
#include "platform/grid/DataWindow.h"
#include "platform/ui/Units.h"

#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The default path is made absolute while the caller's directory is still current. After the
    // change below it would point into the temporary directory, which is removed with its contents
    // when main returns.
    const QString png = app.arguments().value(1, QDir::current().absoluteFilePath(u"grids.png"_s));
    QTemporaryDir dir;
    // The database file is created in this directory and then named without a path in the
    // transaction.
    QDir::setCurrent(dir.path());
    bench::TradeData data;
    QString error;
    // A count of 0 asks for no generated trades; the rows to look at are the ones inserted below.
    if (!bench::generateTrades(dir.filePath(u"DIZuvurIrozDB.mdb"_s), 0, data, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    rt::Transaction t;
    t.Database = u"DIZuvurIrozDB.mdb"_s;
    if (t.connect() != 0)
        return 1;
    const QDate day(2024, 3, 5);
    const QString buy = u"买进"_s;
    const QString sell = u"卖出"_s;
    struct Trade
    {
        const char *code;
        QVariant count;
        QVariant price;
        double tax;
        // A reference to buy or sell above, so both strings must outlive the array.
        const QString &direction;
        const char *memo;
    };
    // The rows cover narrow, wide and missing values. 1000 at 411.5 is 411500, and a rate of 0.003
    // on that is 1234.5, a charge with four digits before the point; 1000 at 10 gives only 30. The
    // empty QVariant stands for a trade without a price.
    const Trade trades[] = {
        {"600000", 1000, 10.0, 0.001, buy, "1000 at 10"},
        {"600036", 1000, 411.5, 0.003, buy, "charges over 1000"},
        {"000001", 500, QVariant(), 0.0, buy, "no price yet"},
        {"600000", 1000, 10.0, 0.001, sell, "1000 at 10"},
        {"600519", 1000, 411.5, 0.003, sell, "charges over 1000"},
    };
    // The values are bound in the order of the column list, so the tax goes before the price
    // although the struct holds them the other way round. The fee rate is the same 0.003 for each
    // row.
    for (const Trade &tr : trades)
        t.execute(
            u"INSERT INTO RURezadTrade (stockcode, stockname, tradecount, memo, direction, "
            "tradetime, feerate, taxrate, tradeprice) VALUES (?, ?, ?, ?, ?, ?, 0.003, ?, ?)"_s,
            {QString::fromLatin1(tr.code), u"Stock"_s, tr.count, QString::fromLatin1(tr.memo),
             tr.direction, day, tr.tax, tr.price});
    t.commit();

    QWidget page;
    page.setWindowTitle(u"grid preview"_s);
    rt::setUnitGeometry(&page, 0, 0, 2490, 2400);
    auto *dwBuy = new rt::DataWindow(dw_stockbuy(), &page);
    auto *dwSale = new rt::DataWindow(dw_stocksale(), &page);
    dwBuy->setObjectName(u"dw_stockbuy"_s);
    dwSale->setObjectName(u"dw_stocksale"_s);
    rt::setUnitGeometry(dwBuy, 5, 104, 2473, 1056);
    rt::setUnitGeometry(dwSale, 5, 1292, 2473, 1092);
    for (auto *dw : {dwBuy, dwSale})
        dw->SetTransObject(&t);
    // Day and direction are the same values the rows were inserted with, so each grid gets its own
    // side of the trades.
    dwBuy->Retrieve({day, buy});
    dwSale->Retrieve({day, sell});
    dwBuy->InsertRow(0); // an unsaved line, empty until typed
    page.show();
    // The delay lets the event loop lay out and paint the page before it is grabbed. The lambda
    // captures locals by reference, which holds because main stays in app.exec() until quit() is
    // called.
    QTimer::singleShot(300, &app, [&] {
        page.grab().save(png);
        std::printf("%s\n", qPrintable(png));
        // and once more scrolled to the right end
        for (auto *dw : {dwBuy, dwSale})
            if (auto *bar = dw->findChild<QScrollBar *>(u"hscroll"_s))
                bar->setValue(bar->maximum());
        // The second picture is named after the first: grids.png gives grids-right.png.
        QString right = png;
        right.replace(u".png"_s, u"-right.png"_s);
        page.grab().save(right);
        std::printf("%s\n", qPrintable(right));
        app.quit();
    });
    return app.exec();
}
