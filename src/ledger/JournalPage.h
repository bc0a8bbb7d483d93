#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// Page 1 of the main window's tab control, "操盘计划": the working day's journal,
// three plain-text editors and the button that stores them under the day.
class JournalPage : public QWidget
{
    Q_OBJECT

public:
    explicit JournalPage(QWidget *parent = nullptr);

    // Fills the three editors with the day's journal; a day without a row, a
    // failed read or a null day leave them empty.
    void loadDay(const QDate &day);
    void cb_save_clicked();

    QPushButton *cb_save;
    QPlainTextEdit *mle_explesson;
    QLabel *st_experlesson;
    QPlainTextEdit *mle_aftermarketsummary;
    QLabel *st_aftermarkesummary;
    QPlainTextEdit *mle_beforemarketplan;
    QLabel *st_beforemarketplan;
};
