#pragma once

#include <QObject>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The profit calculator of page 3: for one bought-and-sold pair typed in, the
// commission and stamp tax of both legs and the profit left after them. It
// builds its controls onto the page it is given and lives as long as the page.
class ProfitCalculator : public QObject
{
    Q_OBJECT

public:
    explicit ProfitCalculator(QWidget *page);

    void cb_calculate_clicked();

    QGroupBox *gb_3;
    QLabel *st_6;
    QLineEdit *sle_stockcount;
    QLabel *st_7;
    QLineEdit *sle_buyprice;
    QLabel *st_11;
    QLineEdit *em_buytime;
    QLabel *st_10;
    QLineEdit *sle_saleprice;
    QLabel *st_12;
    QLineEdit *em_saletime;
    QPushButton *cb_calculate;
    QLabel *st_income;
    QLabel *st_fee;
    QLabel *st_tax;
};
