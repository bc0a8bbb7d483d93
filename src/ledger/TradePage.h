#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
namespace rt {
class DataWindow;
class Transaction;
} // namespace rt

// Page 2 of the main window's tab control, "交易记录": the working day's buys in
// the upper grid and its sells in the lower one, each with its buttons to add,
// delete and save lines. The two halves are twins and share every handler.
class TradePage : public QWidget
{
    Q_OBJECT

public:
    explicit TradePage(QWidget *parent = nullptr);
    ~TradePage() override;

    // Binds both grids to the transaction for their life; the start-of-day load
    // calls it once, before the first retrieval.
    void bind(rt::Transaction &sqlca);
    // Lists the day's buys in dw_stockbuy and its sells in dw_stocksale, dropping
    // every unsaved change of both grids; a null day lists nothing.
    void retrieveDay(const QDate &day);

    // controls, in creation order
    QPushButton *cb_salesave;
    QLabel *st_36;
    QPushButton *cb_tradequery;
    rt::DataWindow *dw_stocksale;
    QPushButton *cb_deletesale;
    QPushButton *cb_insertsale;
    QPushButton *cb_deletebuy;
    QPushButton *cb_insertbuy;
    QLabel *st_5;
    QPushButton *cb_buysave;
    rt::DataWindow *dw_stockbuy;
    QLabel *st_4;

private:
    struct Half;
    void wire(Half &half);
    void acceptTyping(const Half &half);
    void insertLine(Half &half);
    void deleteLine(Half &half);
    void saveLines(Half &half);
    int keyEnter(Half &half);
    void nameLookUp(Half &half, long row, const QString &column, const QString &data);
    void showQuote(Half &half, long row);
    void cb_tradequery_clicked();

    std::unique_ptr<Half> m_buy;
    std::unique_ptr<Half> m_sell;
};
