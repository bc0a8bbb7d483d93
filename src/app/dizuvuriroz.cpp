#include "app/dizuvuriroz.h"

#include "platform/db/ConnectString.h"
#include "platform/db/Transaction.h"
#include "platform/sys/ProtectedData.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Globals.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Window.h"
#include "shell/w_rurezad_main.h"

#include <QApplication>

using namespace Qt::Literals::StringLiterals;

dizuvuriroz::dizuvuriroz() = default;

dizuvuriroz::~dizuvuriroz()
{
    destroy();
}

void dizuvuriroz::create()
{
    AppName = u"dizuvuriroz"_s;
    dz::message = new rt::Message;
    dz::sqlca = new rt::Transaction;
}

bool dizuvuriroz::open(const QString &commandline)
{
    Q_UNUSED(commandline); // there are no command-line options
    rt::Transaction &sqlca = *dz::sqlca;
    sqlca.DBMS = rt::Settings::value(u"DatabaseInterface"_s).toUpper();
    sqlca.AutoCommit = false;
    const QString file = rt::Settings::value(u"DatabaseFile"_s);
    if (sqlca.DBMS == u"ODBC"_s) {
        // the password is a setting, kept sealed; a clear value is read as it stands
        const QString password = rt::unprotectSecret(rt::Settings::value(u"DatabasePassword"_s));
        sqlca.DBParm = rt::connectStringParm(
            rt::odbcConnectString(rt::Settings::value(u"OdbcDriver"_s), file,
                                  rt::Settings::value(u"DatabaseUser"_s), password));
    } else {
        sqlca.Database = file;
    }
    sqlca.connect();
    if (sqlca.SQLCode != 0) {
        rt::MessageBox(u"错误提示"_s, u"数据库连接失败，请确认数据库是否运行或者网络是否连接！"_s);
        return false;
    }
    // the window variable is set before the window's open handler runs
    rt::Open<w_rurezad_main>(nullptr, &dz::w_rurezad_main);
    if (dz::w_rurezad_main.isNull())
        return false;
    // closing the main window ends the run, also while windows opened without a
    // parent (the analysis-service windows) are still open
    QObject::connect(dz::w_rurezad_main.data(), &QObject::destroyed, qApp, &QCoreApplication::quit);
    return true;
}

void dizuvuriroz::destroy()
{
    if (dz::sqlca) {
        // look-up history rows appended since the last save would otherwise be lost
        if (dz::sqlca->isConnected())
            dz::sqlca->commit();
        delete dz::sqlca;
        dz::sqlca = nullptr;
    }
    delete dz::message;
    dz::message = nullptr;
}
