#pragma once

#include <QLabel>

namespace rt {

// The hyperlink text control: a label, always underlined, with a hand pointer;
// a click opens its link address (URL) in the default web browser through the
// runtime's internet service.
class HyperlinkText : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString URL READ URL WRITE setURL)

public:
    explicit HyperlinkText(QWidget *parent = nullptr);

    QString URL() const { return m_url; }
    void setURL(const QString &address) { m_url = address; }

protected:
    void changeEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void keepUnderlined();

    QString m_url;
};

} // namespace rt
