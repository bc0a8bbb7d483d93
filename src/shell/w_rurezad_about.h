#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The about window: the product's logo and title.
class w_rurezad_about : public QWidget
{
    Q_OBJECT

public:
    explicit w_rurezad_about(QWidget *parent = nullptr);

    QLabel *st_1;
    QLabel *p_qzlogo;
    QPushButton *cb_close;

    void cb_close_clicked();
};
