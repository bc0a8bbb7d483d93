#pragma once

#include <QWidget>

class QPushButton;
namespace rt {
class DataWindow;
}

// The look-up history maintenance window: delete single rows and save the
// deletions, or clear the whole history at once. Both refresh the main window's list.
class w_rurezad_findrecord_handle : public QWidget
{
    Q_OBJECT

public:
    explicit w_rurezad_findrecord_handle(QWidget *parent = nullptr);

    void onOpen();
    void cb_deletebuy_clicked();
    void cb_save_clicked();
    void cb_clear_clicked();
    void cb_close_clicked();

    // controls, in creation order
    QPushButton *cb_clear;
    QPushButton *cb_save;
    QPushButton *cb_deletebuy;
    rt::DataWindow *dw_stockrecord_handle;
    QPushButton *cb_close;

protected:
    bool focusNextPrevChild(bool next) override;
};
