// Writes a database file with generated trades: gen_trades FILE [COUNT]
#include "TradeData.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    // QCoreApplication comes first because app.arguments() reads the command line through it.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: gen_trades FILE [COUNT]\n");
        return 2;
    }
    // The default of 1000000 applies only when COUNT is absent. Text that is no number makes
    // toInt() return 0, so "abc" asks for 0 trades.
    const int count = args.size() > 2 ? args.at(2).toInt() : 1000000;
    bench::TradeData data;
    QString error;
    if (!bench::generateTrades(args.at(1), count, data, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("%d trades over %d days from %s\n", count, data.days,
                qPrintable(data.firstDay.toString(Qt::ISODate)));
    return 0;
}
