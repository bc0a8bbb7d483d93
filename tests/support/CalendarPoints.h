#pragma once

#include "platform/ui/Units.h"

#include <QPoint>
#include <QWidget>
#include <QtTest>

// Where things lie in the month calendar, in layout units of the control.
namespace calendar {

constexpr QPoint cbBack{76, 40};
constexpr QPoint cbNext{940, 40};
constexpr QPoint title{500, 40};

// the centre of a day cell; rows and columns (Sunday first) count from 1
inline QPoint cell(int row, int column)
{
    static constexpr int x[] = {9, 160, 315, 466, 622, 754, 873};
    static constexpr int width[] = {142, 146, 142, 146, 123, 110, 146};
    return {x[column - 1] + width[column - 1] / 2, 160 + 64 * (row - 1) + 30};
}

inline QPoint pixel(QPoint units)
{
    return {rt::unitsToPixelsX(units.x()), rt::unitsToPixelsY(units.y())};
}

inline void click(QWidget *calendar, QPoint units)
{
    QTest::mouseClick(calendar, Qt::LeftButton, Qt::NoModifier, pixel(units));
}

} // namespace calendar
