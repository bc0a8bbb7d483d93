#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
namespace rt {
class HyperlinkText;
}

// The analysis-service account window: where the user stores the account and the
// password with which the analysis-service window logs in. It shows neither; it
// only writes them, the password sealed for this user.
class w_rurezad_capflow : public QWidget
{
    Q_OBJECT

public:
    explicit w_rurezad_capflow(QWidget *parent = nullptr);

    void cb_save_clicked();

    QLabel *st_1;
    QLineEdit *sle_account;
    QLabel *st_2;
    QLineEdit *sle_password;
    QPushButton *cb_save;
    QLabel *st_3;
    rt::HyperlinkText *shl_1;
    QLabel *st_4;

protected:
    bool focusNextPrevChild(bool next) override;
};
