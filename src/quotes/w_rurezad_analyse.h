#pragma once

#include <QWidget>

class QLabel;
namespace rt {
class WebBrowser;
}

// The analysis-service window: the online chip and capital-flow analysis service
// for one stock, logged in automatically with the saved account. Opened with the
// stock code as its parameter; every code gets a window of its own.
class w_rurezad_analyse : public QWidget
{
    Q_OBJECT

public:
    static constexpr bool OneWindowPerParm = true;

    explicit w_rurezad_analyse(QWidget *parent = nullptr);

    void onOpen();
    // resize(sizetype, newwidth, newheight) in layout units of the client area
    void ue_resize(int sizetype, int newwidth, int newheight);
    void ole_1_key(int key, int keyflags);

    // The log-in page: a form that posts the account, the password, the service's
    // key and the stock's page on the service as soon as it has loaded.
    static QString loginPage(const QString &host, const QString &account, const QString &password,
                             const QString &loginKey, const QString &stockcode);

    rt::WebBrowser *ole_1;
    QLabel *st_1;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
