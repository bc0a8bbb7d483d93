/*
 * Answers a setting's name with text, from Config.ini where it is given there and otherwise from a
 * built-in table. The lookup takes the default first and hands it to the INI read as the fallback,
 * so the table is consulted on each call.
 */
#include "platform/sys/Settings.h"

#include "platform/sys/IniFile.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace rt {
namespace {

const QHash<QString, QString> &defaults()
{
    // Built on the first call and kept for the whole run, so the reference handed out stays valid.
    static const QHash<QString, QString> d = {
        // database: SQLITE is the embedded default; ODBC keeps the Access path open
        {u"DatabaseInterface"_s, u"SQLITE"_s},
        {u"DatabaseFile"_s, u".\\DIZuvurIrozDB.mdb"_s},
        {u"OdbcDriver"_s, u"Microsoft Access Driver (*.mdb)"_s},
        {u"DatabaseUser"_s, u"admin"_s},
        {u"DatabasePassword"_s, QString()},
        // pages
        {u"NewsPageAddress"_s, u"https://finance.sina.com.cn/stock/"_s},
        {u"ProductPageAddress"_s, u"http://www.dizuvuriroz.com"_s},
        // quote sites
        {u"QuoteHostSina"_s, u"finance.sina.com.cn"_s},
        {u"QuoteHostYahoo"_s, u"cn.finance.yahoo.com"_s},
        {u"QuoteHostEastMoney"_s, u"quote.eastmoney.com"_s},
        {u"QuoteHostJrj"_s, u"stock.jrj.com.cn"_s},
        {u"QuoteHostHexun"_s, u"stockdata.stock.hexun.com"_s},
        {u"QuoteHost163"_s, u"quotes.money.163.com"_s},
        {u"QuoteHostSohu"_s, u"q.stock.sohu.com"_s},
        {u"QuoteHostCnfol"_s, u"quote.cnfol.com"_s},
        // analysis service
        {u"CapFlowHost"_s, u"www.capflow.cn"_s},
        {u"CapFlowLoginKey"_s, QString()},
    };
    return d;
}

} // namespace

QString Settings::defaultValue(const QString &name)
{
    // QHash gives a default-constructed QString for a name it does not hold, so an unlisted name
    // needs no check.
    return defaults().value(name);
}

QString Settings::value(const QString &name)
{
    return ProfileString(u"Config.ini"_s, u"Settings"_s, name, defaultValue(name));
}

} // namespace rt
