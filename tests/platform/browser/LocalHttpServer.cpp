/*
 * A small HTTP server on the loopback address that serves prepared pages and records what was
 * asked for, plus two helpers for checking form posts and browser storage. Incoming bytes are
 * gathered per socket until a request is complete; it is then stored, answered and the connection
 * closed. Tests can afterwards look up the stored requests by method and path. It is driven by
 * signals, so it needs a running event loop in its thread.
 */
#include "LocalHttpServer.h"

#include <QDirIterator>
#include <QTcpSocket>

using namespace Qt::Literals::StringLiterals;

LocalHttpServer::LocalHttpServer()
{
    // Port 0 lets the system pick a free port, so url() has to ask the server for the real number.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &LocalHttpServer::onConnection);
}

QUrl LocalHttpServer::url(const QString &path) const
{
    return QUrl(u"http://127.0.0.1:"_s + QString::number(m_server.serverPort()) + path);
}

// Matches both values exactly and keeps the order of arrival. The path is taken as sent, so a
// query string is part of it.
QList<LocalHttpServer::Request> LocalHttpServer::received(const QByteArray &method,
                                                          const QByteArray &path) const
{
    QList<Request> out;
    for (const Request &r : requests)
        if (r.method == method && r.path == path)
            out << r;
    return out;
}

void LocalHttpServer::onConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied. Each socket's
    // buffer is dropped on disconnect, before the socket is deleted, as the socket pointer is the
    // key.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_pending.remove(socket);
            socket->deleteLater();
        });
    }
}

void LocalHttpServer::onReadable(QTcpSocket *socket)
{
    // A request can arrive in several pieces, so this is a reference to the socket's stored buffer
    // and keeps its content between calls.
    QByteArray &buffer = m_pending[socket];
    buffer += socket->readAll();
    // one request per connection: wait until the head and the whole body are in
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    Request request;
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // Lines without a colon or with nothing before it are skipped. Names are lowercased so
        // that the content-length lookup works however the client spells it; trimming also removes
        // the carriage return left by the split.
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                   lines[i].mid(colon + 1).trimmed());
    }
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    // The 4 is the blank-line marker itself. With the marker at 100 and a length of 20, the
    // request is complete at 124 bytes; until then the head is simply parsed again at the next
    // call.
    if (buffer.size() < headEnd + 4 + length)
        return;
    request.body = buffer.mid(headEnd + 4, length);
    buffer.clear();
    // Recorded before the reply is written, so a client that has its answer is sure to find its
    // request in the list. Unknown paths are recorded too.
    requests << request;

    const bool known = m_pages.contains(request.path);
    const QByteArray body = known ? m_pages.value(request.path) : QByteArray("not found");
    socket->write((known ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") +
                  QByteArray("Content-Type: text/html; charset=utf-8\r\nContent-Length: ") +
                  QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    // Closes after the pending bytes are written, so the reply is not cut short.
    socket->disconnectFromHost();
}

QList<std::pair<QString, QString>> formFields(const QByteArray &body)
{
    QList<std::pair<QString, QString>> out;
    for (QByteArray pair : body.split('&')) {
        // Must come before percent decoding: a+b%2B becomes "a b+", whereas the other order would
        // turn the encoded plus into a space as well. The result is a list, so field order and
        // repeated names survive.
        pair.replace('+', ' ');
        const qsizetype eq = pair.indexOf('=');
        out.append({QUrl::fromPercentEncoding(pair.left(eq)),
                    QUrl::fromPercentEncoding(pair.mid(eq + 1))});
    }
    return out;
}

// Lists directories at any depth whose path contains QtWebEngine. The whole path is tested, so
// directories below a matching one are listed too.
QStringList webEngineStorage()
{
    QStringList out;
    for (const char *var : {"XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        QDirIterator it(QString::fromLocal8Bit(qgetenv(var)), QDir::Dirs | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            if (const QString dir = it.next(); dir.contains(u"QtWebEngine"_s))
                out << dir;
    }
    return out;
}
