#pragma once

#include "ledger/TableMaintenanceWindow.h"

// "股票权证资料维护": the codes and names of the known stocks and warrants.
class w_rurezad_stock : public TableMaintenanceWindow
{
    Q_OBJECT

public:
    explicit w_rurezad_stock(QWidget *parent = nullptr);

    // controls, in creation order
    QPushButton *cb_1;
    QPushButton *cb_deletebuy;
    QPushButton *cb_insertbuy;
    rt::DataWindow *dw_stock;
    QPushButton *cb_close;
};
