#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// Fills a database file (made from data/schema.sql) with generated trades: a
// few hundred a day over consecutive days, buys and sells mixed.
namespace bench {

struct TradeData
{
    QDate firstDay;
    int days = 0;
};

// Creates `file` afresh with `count` trades; false with a message on failure.
bool generateTrades(const QString &file, int count, TradeData &data, QString &error);
// Puts the delivered files (icon, pictures, help text) into the working directory
// `dir` as the program's set-up does, keeping what is there; false with a message
// on failure.
bool prepareWorkDir(const QString &dir, QString &error);
// The schema text of the repository.
QString schemaText();
// The value after `name` among the command-line arguments, or `fallback`.
QString option(const QStringList &args, const QString &name, const QString &fallback);

} // namespace bench
