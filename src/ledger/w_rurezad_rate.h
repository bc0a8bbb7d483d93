#pragma once

#include "ledger/TableMaintenanceWindow.h"

// "费率设置": the commission and stamp-tax rates with the dates they apply from.
class w_rurezad_rate : public TableMaintenanceWindow
{
    Q_OBJECT

public:
    explicit w_rurezad_rate(QWidget *parent = nullptr);

    // controls, in creation order
    QPushButton *cb_save;
    QPushButton *cb_deletebuy;
    QPushButton *cb_insertbuy;
    rt::DataWindow *dw_stockrate;
    QPushButton *cb_close;

protected:
    void fillNewRow(long row) override;
};
