#include "TestWorkDir.h"
#include "ledger/ProfitCalculator.h"
#include "ledger/TradePage.h"
#include "ledger/w_rurezad_rate.h"
#include "ledger/w_rurezad_stock.h"
#include "platform/db/Transaction.h"
#include "platform/grid/DataWindow.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Convert.h"
#include "platform/sys/NumberText.h"
#include "platform/ui/Globals.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// What an entry point is expected to do with a text: refuse it (the editor
// keeps it, the user is told, the save stores nothing), or take it and show or
// store this text.
const QString kRefused = u"✗"_s;

// One grid cell that a user types into, in the window that holds it.
struct GridEntry
{
    QString name;
    QString column;
    QString header; // as the refusal names the column
    QString select; // what the save stored
    QString saved;  // the save's messages
    QString notSaved;
};

const GridEntry kEntries[] = {
    {u"buy count"_s, u"tradecount"_s, u"买进数量"_s,
     u"SELECT tradecount FROM RURezadTrade WHERE direction = '买进'"_s, u"---买入记录保存成功！"_s,
     u"---买入记录保存失败！"_s},
    {u"sell price"_s, u"tradeprice"_s, u"卖出价"_s,
     u"SELECT tradeprice FROM RURezadTrade WHERE direction = '卖出'"_s, u"---卖出记录保存成功！"_s,
     u"---卖出记录保存失败！"_s},
    {u"rate"_s, u"rate"_s, u"费率"_s, u"SELECT rate FROM RURezadRate"_s, u"---保存成功！"_s,
     u"---保存失败！"_s},
    {u"stock code"_s, u"stockcode"_s, u"代码"_s, u"SELECT stockcode FROM RURezad"_s,
     u"---保存成功！"_s, u"---保存失败！"_s},
};

} // namespace

// Hostile texts typed into every kind of field a user meets: the count and price
// cells of the trade grids, the rate and the stock code of the maintenance
// windows, the calculator's count and prices. Each field either takes a text as
// typed or refuses it with a message and keeps it; nothing crashes, nothing
// shows nan or a runaway text, and nothing is stored changed.
class TestHostileInput : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestWorkDir> wd;
    std::unique_ptr<rt::Transaction> sqlca;
    std::unique_ptr<rt::MessageRecorder> boxes;
    std::unique_ptr<QWidget> mainWindow;
    std::unique_ptr<TradePage> trades;
    std::unique_ptr<QWidget> page3;
    ProfitCalculator *calc = nullptr;
    QPointer<w_rurezad_rate> rates;
    QPointer<w_rurezad_stock> stocks;
    rt::FixedClock clock{QDateTime(QDate(2024, 4, 2), QTime(10, 30))};

    QStringList messages() const
    {
        QStringList out;
        for (const auto &m : boxes->shown)
            out << m.text;
        return out;
    }
    static QLineEdit *editor() { return qobject_cast<QLineEdit *>(QApplication::focusWidget()); }
    static QString currentColumn(rt::DataWindow *dw)
    {
        const QModelIndex i = dw->view()->currentIndex();
        return i.isValid() ? dw->definition().shown.at(i.column()).name : QString();
    }
    // Types a text as a user does: ASCII by keys, the rest as an input method
    // commits it, one character at a time.
    static void typeText(QWidget *w, const QString &text)
    {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c.unicode() < 0x80) {
                QTest::keyClick(w, char(c.unicode()));
                continue;
            }
            const qsizetype n = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            QInputMethodEvent commit;
            commit.setCommitString(text.mid(i, n));
            QCoreApplication::sendEvent(w, &commit);
            i += n - 1;
        }
    }
    static void activate(QWidget *w)
    {
        w->show();
        // windows opened meanwhile become active in events of their own: let them
        // come first, or one of them takes the activation back
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

    // The grid of an entry, a new line added by its "新增", and its "保存".
    std::tuple<QWidget *, rt::DataWindow *, QPushButton *, QPushButton *> gridOf(int entry)
    {
        switch (entry) {
        case 0:
            return {trades.get(), trades->dw_stockbuy, trades->cb_insertbuy, trades->cb_buysave};
        case 1:
            return {trades.get(), trades->dw_stocksale, trades->cb_insertsale, trades->cb_salesave};
        case 2:
            return {rates, rates->findChild<rt::DataWindow *>(u"dw_stockrate"_s),
                    rates->findChild<QPushButton *>(u"cb_insertbuy"_s),
                    rates->findChild<QPushButton *>(u"cb_save"_s)};
        default:
            return {stocks, stocks->findChild<rt::DataWindow *>(u"dw_stock"_s),
                    stocks->findChild<QPushButton *>(u"cb_insertbuy"_s),
                    stocks->findChild<QPushButton *>(u"cb_1"_s)};
        }
    }

    // The date field named: the calculator's on page 3 (no grid), or the date cell
    // of a line just added to the buy grid or the rate grid (dated 2024-04-02),
    // its editor open.
    std::pair<rt::DataWindow *, QLineEdit *> dateField(const QString &field)
    {
        if (field.startsWith(u"em_"_s)) {
            activate(page3.get());
            return {nullptr, page3->findChild<QLineEdit *>(field)};
        }
        auto [window, dw, insert, save] = gridOf(field == u"usetime"_s ? 2 : 0);
        activate(window);
        insert->click();
        dw->view()->setCurrentIndex(dw->model()->index(0, dw->definition().shownIndex(field)));
        dw->SetFocus();
        return {dw, editor()};
    }

    // Types `text` into the entry's cell of a new line, presses Tab, then "保存".
    void typeIntoGrid(int entry, const QString &text, const QString &expected)
    {
        const GridEntry &e = kEntries[entry];
        auto [window, dw, insert, save] = gridOf(entry);
        activate(window);
        insert->click();
        dw->view()->setCurrentIndex(dw->model()->index(0, dw->definition().shownIndex(e.column)));
        dw->SetFocus();
        QLineEdit *line = editor();
        QVERIFY2(line,
                 qPrintable(e.name + u" "_s + currentColumn(dw) + u" "_s +
                            (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                         : u"none"_s)));
        line->selectAll();
        typeText(line, text);
        QTest::keyClick(line, Qt::Key_Tab);
        boxes->shown.clear();
        if (expected == kRefused) {
            // Tab was refused: the editor stays with the text as typed, and
            // the user was told why (the message is cleared above: told again
            // by the save, which then fails and stores nothing)
            QCOMPARE(currentColumn(dw), e.column);
            QCOMPARE(editor(), line);
            // (a number cell shows full-width digits and point as ASCII)
            QCOMPARE(line->text(), rt::NumberText::foldFullWidth(text));
            QCOMPARE(dw->GetItemString(1, e.column), QString());
            save->click();
            QCOMPARE(messages().size(), 2);
            QVERIFY2(messages().first().startsWith(u"---"_s + e.header + u"："_s),
                     qPrintable(messages().first()));
            QCOMPARE(messages().last(), e.notSaved);
            QCOMPARE(TestWorkDir::column(wd->databaseFile(), e.select), QVariantList());
            // and the program goes on: a text the column takes is saved
            line->selectAll();
            QTest::keyClicks(line, u"7"_s);
            QTest::keyClick(line, Qt::Key_Tab);
            QCOMPARE(dw->GetItemString(1, e.column), u"7"_s);
            boxes->shown.clear();
            save->click();
            QCOMPARE(messages(), QStringList{e.saved});
            return;
        }
        QVERIFY2(currentColumn(dw) != e.column, qPrintable(messages().join(u'|')));
        save->click();
        QCOMPARE(messages(), QStringList{e.saved});
        const QVariantList stored = TestWorkDir::column(wd->databaseFile(), e.select);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().toString(), expected);
        QCOMPARE(dw->GetItemString(1, e.column), expected);
    }

    // The calculator with `text` in one input: what the profit label shows.
    void calculate(QLineEdit *into, const QString &text, const QString &expected)
    {
        activate(page3.get());
        calc->sle_stockcount->setText(u"1000"_s);
        calc->sle_buyprice->setText(u"10"_s);
        calc->sle_saleprice->setText(u"11"_s);
        into->clear();
        typeText(into, text);
        boxes->shown.clear();
        QTest::mouseClick(calc->cb_calculate, Qt::LeftButton);
        if (expected == kRefused) {
            QCOMPARE(calc->st_income->text(), u" 收益:"_s);
            QCOMPARE(messages().size(), 1);
        } else {
            QCOMPARE(calc->st_income->text(), u" 收益:"_s + expected);
            QVERIFY(messages().isEmpty());
        }
        for (QLabel *l : {calc->st_income, calc->st_fee, calc->st_tax}) {
            QVERIFY(l->text().size() < 60);
            QVERIFY(!l->text().contains(u"nan"_s) && !l->text().contains(u"inf"_s));
        }
        QCOMPARE(into->text(), rt::NumberText::foldFullWidth(text));
    }

private slots:
    void init()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        wd = std::make_unique<TestWorkDir>(QStringList{u"RURezad.ico"_s});
        sqlca = std::make_unique<rt::Transaction>();
        QCOMPARE(TestWorkDir::connect(*sqlca), 0);
        dz::sqlca = sqlca.get();
        dz::daworkdateglobal = QDate(2024, 4, 2);
        rt::Clock::install(&clock);
        boxes = std::make_unique<rt::MessageRecorder>();
        mainWindow = std::make_unique<QWidget>();
        dz::w_rurezad_main = mainWindow.get();
        trades = std::make_unique<TradePage>();
        trades->bind(*sqlca);
        trades->retrieveDay(dz::daworkdateglobal);
        trades->resize(900, 640);
        page3 = std::make_unique<QWidget>();
        page3->resize(900, 300);
        calc = new ProfitCalculator(page3.get());
        rates = rt::Open<w_rurezad_rate>(mainWindow.get());
        stocks = rt::Open<w_rurezad_stock>(mainWindow.get());
        QVERIFY(rates && stocks);
    }
    void cleanup()
    {
        delete rates.data();
        delete stocks.data();
        trades.reset();
        page3.reset();
        dz::w_rurezad_main = nullptr;
        mainWindow.reset();
        boxes.reset();
        rt::Clock::install(nullptr);
        dz::sqlca = nullptr;
        sqlca.reset();
        wd.reset();
    }

    void hostileTexts_data()
    {
        QTest::addColumn<QString>("text");
        // per entry point: buy count, sell price, rate, stock code (what is stored;
        // the code cell takes the first ten characters typed),
        // then the profit with the text as count (bought at 10, sold at 11, no
        // rates) and as buy price (1000 shares sold at 11)
        QTest::addColumn<QStringList>("expected");
        const QString x = kRefused;
        const QString digits20 = u"12345678901234567890"_s;
        const QString digits309 = QString(309, u'9');
        const QString digits10k = QString(10000, u'7');
        const QString wide = u"1"_s + u"𠀀𠀁😀😁😂"_s; // 6 characters, 11 UTF-16 units
        const auto row = [](const char *name, const QString &text, const QStringList &e) {
            QTest::newRow(name) << text << e;
        };
        row("huge exponent", u"1e9999999999"_s, {x, x, x, u"1e99999999"_s, x, x});
        row("large exponent", u"1e99999999"_s, {x, x, x, u"1e99999999"_s, x, x});
        row("exponent of millions", u"1e20000000"_s, {x, x, x, u"1e20000000"_s, x, x});
        row("fraction", u"1.5"_s, {x, u"1.5"_s, u"1.5"_s, u"1.5"_s, u"1"_s, u"9500"_s});
        row("decimal comma", u"10,5"_s, {x, x, x, u"10,5"_s, u"0"_s, u"11000"_s});
        row("20 digits", digits20, {x, x, x, u"1234567890"_s, x, x});
        // 2^31 is exactly a single, 2^31 - 1 is not
        row("past a long", u"2147483648"_s,
            {x, u"2147483648"_s, u"2147483648"_s, u"2147483648"_s, x, u"-2147483637000"_s});
        row("largest long", u"2147483647"_s,
            {u"2147483647"_s, x, x, u"2147483647"_s, x, u"-2147483636000"_s});
        row("smallest long", u"-2147483648"_s,
            {u"-2147483648"_s, u"-2147483648"_s, u"-2147483648"_s, u"-214748364"_s, x,
             u"2147483659000"_s});
        row("largest 64-bit", u"9223372036854775807"_s, {x, x, x, u"9223372036"_s, x, x});
        row("309 digits", digits309, {x, x, x, QString(10, u'9'), x, x});
        row("30 digits", u"1.23456789012345678901234567890"_s, {x, x, x, u"1.23456789"_s, x, x});
        row("rate beyond single precision", u"0.00123456789"_s,
            {x, x, x, u"0.00123456"_s, u"0"_s, u"10998.76543211"_s});
        row("rate within single precision", u"0.0012345"_s,
            {x, u"0.0012345"_s, u"0.0012345"_s, u"0.0012345"_s, u"0"_s, u"10998.7655"_s});
        // a number cell takes them as ASCII; a text cell keeps what was typed
        row("full-width digits", u"１２３"_s,
            {u"123"_s, u"123"_s, u"123"_s, u"１２３"_s, u"123"_s, u"-112000"_s});
        row("full-width point", u"．５"_s, {x, u"0.5"_s, u"0.5"_s, u"．５"_s, u"0"_s, u"10500"_s});
        row("minus alone", u"-"_s, {x, x, x, u"-"_s, u"0"_s, u"11000"_s});
        row("plus alone", u"+"_s, {x, x, x, u"+"_s, u"0"_s, u"11000"_s});
        row("point alone", u"."_s, {x, x, x, u"."_s, u"0"_s, u"11000"_s});
        row("negative zero", u"-0"_s, {u"0"_s, u"0"_s, u"0"_s, u"-0"_s, u"0"_s, u"11000"_s});
        row("hexadecimal", u"0x10"_s, {x, x, x, u"0x10"_s, u"0"_s, u"11000"_s});
        row("underflow", u"1e-400"_s, {x, x, x, u"1e-400"_s, x, x});
        row("nan", u"nan"_s, {x, x, x, u"nan"_s, u"0"_s, u"11000"_s});
        row("inf", u"inf"_s, {x, x, x, u"inf"_s, u"0"_s, u"11000"_s});
        row("10,000 digits", digits10k, {x, x, x, QString(10, u'7'), x, x});
        row("blank", u"   "_s, {u""_s, u""_s, u""_s, u"   "_s, u"0"_s, u"11000"_s});
        row("beyond the basic plane", wide, {x, x, x, wide, u"0"_s, u"11000"_s});
    }
    void hostileTexts()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        for (int entry = 0; entry < 4; ++entry) {
            typeIntoGrid(entry, text, expected.at(entry));
            if (QTest::currentTestFailed()) {
                qWarning("in %s", qPrintable(kEntries[entry].name));
                return;
            }
        }
        calculate(calc->sle_stockcount, text, expected.at(4));
        calculate(calc->sle_buyprice, text, expected.at(5));
    }

    // The rate a rate row shows is the rate a trade line gets from it: a typed
    // rate the single-precision column cannot hold is refused (see above), one
    // set by code is kept at the column's precision.
    void aRateRowShowsWhatATradeLineGets_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("set");
        QTest::addColumn<QString>("shown");
        QTest::newRow("typed") << u"0.0012345"_s << 0.0 << u"0.0012345"_s;
        QTest::newRow("set by code") << QString() << 0.00123456789 << u"0.0012345678"_s;
    }
    void aRateRowShowsWhatATradeLineGets()
    {
        QFETCH(QString, typed);
        QFETCH(double, set);
        QFETCH(QString, shown);
        auto [window, dw, insert, save] = gridOf(2);
        activate(window);
        insert->click(); // dated today, 2024-04-02
        if (typed.isEmpty()) {
            QCOMPARE(dw->SetItem(1, u"rate"_s, set), 1);
        } else {
            dw->view()->setCurrentIndex(
                dw->model()->index(0, dw->definition().shownIndex(u"rate")));
            dw->SetFocus();
            QVERIFY(editor());
            typeText(editor(), typed);
            QTest::keyClick(editor(), Qt::Key_Tab);
        }
        QCOMPARE(dw->SetItem(1, u"class"_s, u"手续费"_s), 1);
        QCOMPARE(dw->SetItem(1, u"direction"_s, u"买进"_s), 1);
        QCOMPARE(dw->cellText(1, u"rate"_s), shown);
        save->click();
        QCOMPARE(messages().last(), u"---保存成功！"_s);
        QCOMPARE(dw->Retrieve(), 1L);
        QCOMPARE(dw->cellText(1, u"rate"_s), shown);

        dz::daworkdateglobal = QDate(2024, 4, 3);
        activate(trades.get());
        trades->cb_insertbuy->click();
        QCOMPARE(trades->dw_stockbuy->GetItemString(1, u"feerate"_s), shown);
    }

    void charactersAreNeverCutInTwo()
    {
        auto [window, dw, insert, save] = gridOf(3);
        activate(window);
        const QString nine = u"123456789"_s;
        const QString wide = u"𠀀"_s; // one character, two UTF-16 units
        // by code: ten characters kept, eleven UTF-16 units
        insert->click();
        QCOMPARE(dw->SetItem(1, u"stockcode"_s, QString(nine + wide + wide)), 1);
        QCOMPARE(dw->GetItemString(1, u"stockcode"_s), nine + wide);
        // by typing: the eleventh character does not enter, in part or whole
        insert->click();
        dw->view()->setCurrentIndex(dw->model()->index(1, 0));
        dw->SetFocus();
        QLineEdit *line = editor();
        QVERIFY(line);
        typeText(line, u"12345678"_s + wide + wide + u"😀"_s);
        QCOMPARE(line->text(), u"12345678"_s + wide + wide);
        QTest::keyClick(line, Qt::Key_Tab);
        save->click();
        QCOMPARE(messages().last(), u"---保存成功！"_s);
        // what the file holds is whole UTF-8
        const QVariantList hex = TestWorkDir::column(
            wd->databaseFile(), u"SELECT hex(stockcode) FROM RURezad ORDER BY id"_s);
        QStringList stored;
        for (const QVariant &h : hex) {
            const QByteArray bytes = QByteArray::fromHex(h.toString().toLatin1());
            QCOMPARE(QString::fromUtf8(bytes).toUtf8(), bytes);
            stored << QString::fromUtf8(bytes);
        }
        QCOMPARE(stored, (QStringList{nine + wide, u"12345678"_s + wide + wide}));
    }

    // A click into the middle of an empty date field, then the digits of a date:
    // the date is the one typed, wherever the click landed.
    void anEmptyDateFieldTakesTheDateWhereverClicked_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        const QString digits = u"20100301"_s;
        const QString wide = u"２０１００３０１"_s; // as an input method types them
        QTest::newRow("calculator buy date") << u"em_buytime"_s << digits;
        QTest::newRow("calculator sell date") << u"em_saletime"_s << digits;
        QTest::newRow("calculator, full width") << u"em_buytime"_s << wide;
        QTest::newRow("buy trade time") << u"tradetime"_s << digits;
        QTest::newRow("buy trade time, full width") << u"tradetime"_s << wide;
        QTest::newRow("rate start date") << u"usetime"_s << digits;
    }
    void anEmptyDateFieldTakesTheDateWhereverClicked()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        auto [dw, line] = dateField(field);
        QVERIFY(line);
        line->clear(); // the new line's date, taken away
        QTest::mouseClick(line, Qt::LeftButton, {}, line->rect().center());
        QCOMPARE(line->cursorPosition(), 0);
        typeText(line, typed);
        QCOMPARE(line->text(), u"2010/03/01"_s);
        if (dw) {
            QTest::keyClick(line, Qt::Key_Tab);
            QCOMPARE(dw->GetItemDate(1, field), QDate(2010, 3, 1));
        } else {
            QCOMPARE(rt::Date(line->text()), QDate(2010, 3, 1));
        }
    }

    // A key the mask refuses, typed over the selected date of a date field,
    // leaves the date as it was (the field would empty itself without a word).
    void aRefusedKeyLeavesTheDate_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("calculator, a letter") << u"em_saletime"_s << u"a"_s << u"2024/04/02"_s;
        QTest::newRow("buy trade time, a letter") << u"tradetime"_s << u"a"_s << u"2024/04/02"_s;
        QTest::newRow("rate start date, a full-width letter")
            << u"usetime"_s << u"ａ"_s << u"2024/04/02"_s;
    }
    void aRefusedKeyLeavesTheDate()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        auto [dw, line] = dateField(field);
        QVERIFY(line);
        if (!dw) {
            line->setFocus();
            line->setText(u"2024/04/02"_s);
        }
        line->selectAll();
        for (QChar c : typed) {
            QTest::sendKeyEvent(QTest::Press, line, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, line, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        QCOMPARE(line->text(), shown);
        if (dw) {
            QTest::keyClick(line, Qt::Key_Tab);
            QCOMPARE(dw->GetItemDate(1, field), QDate::fromString(shown, u"yyyy/MM/dd"_s));
        }
    }
};

QTEST_MAIN(TestHostileInput)
#include "tst_hostileinput.moc"
