#pragma once

#include "platform/grid/GridCellText.h"

#include <QWidget>

namespace rt {

class DataWindow;
class GridModel;

// The totals band under the lines: texts and sums placed in layout units, moving
// with the lines when they scroll sideways.
class GridTotalsBand : public QWidget
{
    Q_OBJECT

public:
    GridTotalsBand(DataWindow *window, GridModel *model, QWidget *parent = nullptr);

    void setOffset(int pixels);
    // Where an object of the band lies, in the band's pixels.
    QRect itemRect(int item) const;
    QString itemText(int item) const;
    int itemAt(const QPoint &pos) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    DataWindow *m_window;
    GridModel *m_model;
    int m_origin = 0;
    int m_offset = 0;
    CellTexts m_texts;
};

} // namespace rt
