#pragma once

#include <QProxyStyle>

// The main window's tab bar: tabs of one fixed width, the selected tab's caption
// in bold, otherwise the application's style. Set on the tab bar alone, where a
// style sheet on the tab control would pass to every control of its five pages,
// each of them then polished and drawn through the sheet (a good part of the
// start-up).
class TabBarStyle : public QProxyStyle
{
public:
    explicit TabBarStyle(int tabWidth);

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;

    // Draws a one-pixel border in the palette's dark colour around `page` whenever
    // it paints, under its controls.
    static void drawBorderOn(QWidget *page);

private:
    int m_tabWidth;
};
