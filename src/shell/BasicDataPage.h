#pragma once

#include <QWidget>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

// Page 5 of the main window's tab control, "基础数据": the buttons that open the
// maintenance windows and the radio group that chooses the quote site.
class BasicDataPage : public QWidget
{
    Q_OBJECT

public:
    explicit BasicDataPage(QWidget *parent = nullptr);

    QPushButton *cb_assiid;
    QRadioButton *rb_capflow;
    QRadioButton *rb_cnfol;
    QRadioButton *rb_sohu;
    QRadioButton *rb_163;
    QPushButton *cb_findrecord;
    QRadioButton *rb_sina;
    QRadioButton *rb_yahoo;
    QRadioButton *rb_hexun;
    QRadioButton *rb_jrj;
    QRadioButton *rb_eastmoney;
    QPushButton *cb_radeset;
    QPushButton *cb_3;
    QGroupBox *gb_4;
    QGroupBox *gb_6;

private:
    QButtonGroup *m_sites;
};
