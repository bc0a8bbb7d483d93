#pragma once

#include <QList>
#include <QTextOption>
#include <QWidget>

namespace rt {

// The tab bar above a rich-text editor: a ruler in centimetres with the tab
// stops of the current paragraph, measured from the text's left edge. A click on the ruler sets a
// left tab stop on the nearest quarter centimetre; a click on a stop removes it.
class TabRuler : public QWidget
{
    Q_OBJECT

public:
    explicit TabRuler(QWidget *parent = nullptr);

    void setTabs(const QList<QTextOption::Tab> &tabs);
    QList<QTextOption::Tab> tabs() const { return m_tabs; }
    // Where the text's left edge lies in the ruler, in pixels.
    void setOrigin(int x);
    int origin() const { return m_origin; }
    void setEditable(bool editable) { m_editable = editable; }

    QSize sizeHint() const override;

signals:
    void tabsEdited(const QList<QTextOption::Tab> &tabs);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QList<QTextOption::Tab> m_tabs;
    int m_origin = 0;
    bool m_editable = true;
};

} // namespace rt
