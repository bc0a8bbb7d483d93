#pragma once

#include <QColor>
#include <QRect>
#include <QStringView>

#include <array>

// The grid definition dw_timebar shown by the month calendar: positions and
// sizes in layout units, band-relative where an object lies in a band.
namespace timebar {

struct DayColumn
{
    QStringView name;  // column name, also the object's name when clicked
    QStringView title; // weekday title shown in the header
    int x;
    int width;
};

// Sunday first; a column's number is its index + 1
inline constexpr std::array<DayColumn, 7> dayColumns{{
    {u"sun", u"日", 9, 142},
    {u"mon", u"一", 160, 146},
    {u"tues", u"二", 315, 142},
    {u"wed", u"三", 466, 146},
    {u"thurs", u"四", 622, 123},
    {u"friday", u"五", 754, 110},
    {u"sat", u"六", 873, 146},
}};

inline constexpr int headerHeight = 160;
inline constexpr int rowHeight = 64;
inline constexpr int todayLineHeight = 144;
inline constexpr int cellY = 0;
inline constexpr int cellHeight = 60;

// header band
inline constexpr QRect cb_back{5, 4, 142, 72};
inline constexpr QRect cb_next{869, 4, 142, 72};
inline constexpr int weekdayTitleY = 96;
inline constexpr int weekdayTitleHeight = 60;
inline constexpr int l_1_x1 = 27;
inline constexpr int l_1_x2 = 1061;
inline constexpr int l_1_y = 156;
inline constexpr int l_1_width = 5;

// today line band
inline constexpr QRect p_1{23, 64, 197, 64};
inline constexpr QRect st_today{160, 68, 146, 56};
inline constexpr QRect compute_1{315, 64, 142, 60};
inline constexpr QRect compute_2{466, 64, 146, 60};

// background layer, in control coordinates
inline constexpr QRect st_title{14, 0, 1010, 84};
inline constexpr QRect p_focus{850, 212, 206, 80};
inline constexpr QRect oval_1{873, 220, 119, 60};
inline constexpr int oval_1_dx = 10; // the ellipse sits right of and below the picture
inline constexpr int oval_1_dy = 5;
inline constexpr int oval_1_penWidth = 5;

// the user object's own size
inline constexpr int controlWidth = 1042;
inline constexpr int controlHeight = 596;

inline constexpr QColor titleBackground{192, 220, 192};
inline constexpr QColor buttonFace{192, 192, 192};
inline constexpr QColor navy{0, 0, 128};
inline constexpr QColor selectedNumber{255, 255, 255};
inline constexpr QColor number{0, 0, 0};

inline constexpr QStringView focusPicture = u"focus.bmp";
inline constexpr QStringView settingsFile = u"timebar.ini";

} // namespace timebar
