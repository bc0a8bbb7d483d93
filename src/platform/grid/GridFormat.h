#pragma once

#include "platform/grid/GridDefinition.h"
#include "platform/grid/GridNumber.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace rt {

// Display formats and edit masks of the grid engine:
//   "[general]"            numbers in their shortest form, texts as they are;
//   "#,##0.00", "#####0.00" numbers with a fixed count of decimals, with or
//                          without thousands separators; a trailing "%" shows
//                          a fraction as a percentage ("0.00%");
//   "[shortdate] [time]"   the system's short date, a blank, the time.
class GridFormat
{
public:
    static QString number(const GridNumber &value, QStringView format);
    static QString value(const QVariant &value, ColumnType type, QStringView format);
    // The text of a value without a format, as GetItemString gives it.
    static QString plain(const QVariant &value, ColumnType type);
    static QString shortDateTime(const QDateTime &value);
    static QDateTime toDateTime(const QVariant &value);

    // Edit masks: "yyyy/mm/dd", "YYYY/MM/DD".
    static bool isDateMask(QStringView mask);
    static QString maskDateFormat(QStringView mask); // Qt date format of the mask
    static QString maskInputMask(QStringView mask);  // QLineEdit input mask
    // The date typed through the mask: a valid date, a null date for an empty
    // input, or false when the text is no real date.
    static bool parseMaskedDate(QStringView mask, const QString &text, QDate &date);
};

} // namespace rt
