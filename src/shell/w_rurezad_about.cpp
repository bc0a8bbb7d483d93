/*
 * Builds a small window with a title, a logo and a Close button that the logo hides. The button is
 * there for the Esc key: as the cancel button it gets the click, and its handler closes the main
 * window rather than just this one.
 */
#include "shell/w_rurezad_about.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/Globals.h"
#include "platform/ui/Units.h"
#include "platform/ui/Window.h"
#include "shell/Picture.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

w_rurezad_about::w_rurezad_about(QWidget *parent)
    : QWidget(parent, rt::WindowWithoutMaximizeBox)
{
    setObjectName(u"w_rurezad_about"_s);
    setWindowTitle(u"关于青鸾股票助手"_s);
    setWindowIcon(loadIcon(u"RURezad.ico"_s));
    rt::centreOnScreen(this, 1714, 1004);

    st_1 = new QLabel(u"青鸾股票助手V3.0"_s, this);
    st_1->setObjectName(u"st_1"_s);
    st_1->setFont(rt::makeFont(u"宋体"_s, 12, true));
    rt::setUnitGeometry(st_1, 686, 40, 965, 64);

    p_qzlogo = makePicture(this, u"p_qzlogo"_s, u"RURezadLogo.jpg"_s);
    rt::setUnitGeometry(p_qzlogo, 133, 4, 489, 412);

    cb_close = new QPushButton(u"Close"_s, this);
    cb_close->setObjectName(u"cb_close"_s);
    cb_close->setFont(rt::makeFont(u"Tahoma"_s, 12));
    // Lies wholly within the logo's area: 137 to 594 across inside 133 to 622, and 120 to 216 down
    // inside 4 to 416.
    rt::setUnitGeometry(cb_close, 137, 120, 457, 96);
    rt::setCancelButton(cb_close);
    connect(cb_close, &QPushButton::clicked, this, &w_rurezad_about::cb_close_clicked);

    rt::stackInCreationOrder({st_1, p_qzlogo, cb_close});
}

void w_rurezad_about::cb_close_clicked()
{
    // Esc here ends the run, as in the other windows
    if (dz::w_rurezad_main)
        dz::w_rurezad_main->close();
}
