#pragma once

#include "TestWorkDir.h"
#include "platform/db/Transaction.h"
#include "platform/grid/DataWindow.h"
#include "platform/sys/InternetService.h"
#include "platform/ui/Globals.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Window.h"
#include "shell/w_rurezad_main.h"

#include <QApplication>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

// The main window on a fresh database, with the message boxes and the browser
// recorded. The history list is bound and read as the start of the day does.
struct QuotesFixture
{
    std::unique_ptr<TestWorkDir> wd;
    std::unique_ptr<rt::Transaction> sqlca;
    std::unique_ptr<rt::MessageRecorder> boxes;
    rt::InternetRecorder browser;
    QPointer<w_rurezad_main> win;

    void setUp()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        wd = std::make_unique<TestWorkDir>();
        sqlca = std::make_unique<rt::Transaction>();
        QCOMPARE(TestWorkDir::connect(*sqlca), 0);
        dz::sqlca = sqlca.get();
        boxes = std::make_unique<rt::MessageRecorder>();
        browser.opened.clear();
        rt::InternetService::install(&browser);
        win = rt::Open<w_rurezad_main>();
        QVERIFY(win);
        dz::w_rurezad_main = win.data();
        win->dw_stockrecord->SetTransObject(dz::sqlca);
        win->dw_stockrecord->Retrieve();
    }
    void tearDown()
    {
        delete win.data();
        rt::InternetService::install(nullptr);
        boxes.reset();
        dz::sqlca = nullptr;
        sqlca.reset();
        wd.reset();
    }

    // Statements on the shared transaction, committed.
    void run(const QStringList &statements)
    {
        for (const QString &sql : statements)
            QVERIFY2(sqlca->execute(sql) == 0, qPrintable(sqlca->SQLErrText + u": "_s + sql));
        QCOMPARE(sqlca->commit(), 0);
    }

    // A grid's rows top to bottom as "code name".
    static QStringList rowsOf(const rt::DataWindow *dw)
    {
        QStringList out;
        for (long r = 1; r <= dw->RowCount(); ++r)
            out << dw->GetItemString(r, u"stockcode"_s) + u' ' +
                       dw->GetItemString(r, u"stockname"_s);
        return out;
    }
    QStringList history() const { return rowsOf(win->dw_stockrecord); }

    // What another connection sees: only what is committed.
    QStringList durableHistory() const
    {
        QStringList out;
        for (const QVariant &v : TestWorkDir::column(
                 wd->databaseFile(),
                 u"SELECT stockcode || ' ' || stockname FROM RURezadRecord ORDER BY id DESC"_s))
            out << v.toString();
        return out;
    }
    // What the shared transaction sees, pending rows included.
    int historyCount() const
    {
        QVariantList into;
        sqlca->selectInto(u"SELECT count(*) FROM RURezadRecord"_s, {}, into);
        return into.value(0).toInt();
    }

    QStringList messages() const
    {
        QStringList out;
        for (const auto &m : boxes->shown)
            out << m.title + u": "_s + m.text;
        return out;
    }
};
