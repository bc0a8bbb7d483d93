#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

// A small HTTP server on 127.0.0.1 for browser tests: it records every request
// and answers each path with the page given for it, any other path with 404.
class LocalHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QByteArray method;
        QByteArray path;
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    LocalHttpServer();

    bool listening() const { return m_server.isListening(); }
    QUrl url(const QString &path = QStringLiteral("/")) const;
    void setPage(const QByteArray &path, const QByteArray &html) { m_pages.insert(path, html); }

    QList<Request> requests;
    // The requests that went to `path` with `method`.
    QList<Request> received(const QByteArray &method, const QByteArray &path) const;

private:
    void onConnection();
    void onReadable(QTcpSocket *socket);

    // the server goes first: the sockets it deletes still find their buffers
    QHash<QByteArray, QByteArray> m_pages;
    QHash<QTcpSocket *, QByteArray> m_pending;
    QTcpServer m_server;
};

// name=value pairs of a form post, decoded, in the order posted.
QList<std::pair<QString, QString>> formFields(const QByteArray &body);

// The folders of Qt WebEngine's own storage under XDG_DATA_HOME and
// XDG_CACHE_HOME; a private profile leaves none.
QStringList webEngineStorage();
