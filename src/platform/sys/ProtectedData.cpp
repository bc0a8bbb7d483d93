#include "platform/sys/ProtectedData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <sodium.h>

using namespace Qt::Literals::StringLiterals;

namespace rt {
namespace {

const QString kPrefix = u"dzp1:"_s;

QString keyPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           u"/DIZuvurIroz/secret.key"_s;
}

// Reads the user's key, creating it (mode 0600) when `create` is set and it is missing.
bool loadKey(unsigned char key[crypto_secretbox_KEYBYTES], bool create)
{
    if (sodium_init() < 0)
        return false;
    QFile f(keyPath());
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray k = f.readAll();
        if (k.size() != crypto_secretbox_KEYBYTES)
            return false;
        memcpy(key, k.constData(), crypto_secretbox_KEYBYTES);
        return true;
    }
    if (!create)
        return false;
    QDir().mkpath(QFileInfo(keyPath()).absolutePath());
    crypto_secretbox_keygen(key);
    QSaveFile out(keyPath());
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    out.write(reinterpret_cast<const char *>(key), crypto_secretbox_KEYBYTES);
    return out.commit();
}

} // namespace

bool isProtected(const QString &stored)
{
    return stored.startsWith(kPrefix);
}

QString protectSecret(const QString &clear)
{
    unsigned char key[crypto_secretbox_KEYBYTES];
    if (!loadKey(key, true))
        return QString();
    const QByteArray msg = clear.toUtf8();
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + msg.size(), '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(box.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(msg.constData()),
                          static_cast<unsigned long long>(msg.size()), nonce, key);
    sodium_memzero(key, sizeof key);
    return kPrefix + QString::fromLatin1(box.toBase64());
}

QString unprotectSecret(const QString &stored)
{
    if (!isProtected(stored))
        return stored;
    const QByteArray box = QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1());
    if (box.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return QString();
    unsigned char key[crypto_secretbox_KEYBYTES];
    if (!loadKey(key, false))
        return QString();
    const auto *nonce = reinterpret_cast<const unsigned char *>(box.constData());
    const qsizetype cipherLen = box.size() - crypto_secretbox_NONCEBYTES;
    QByteArray msg(cipherLen - crypto_secretbox_MACBYTES, '\0');
    const int rc = crypto_secretbox_open_easy(
        reinterpret_cast<unsigned char *>(msg.data()), nonce + crypto_secretbox_NONCEBYTES,
        static_cast<unsigned long long>(cipherLen), nonce, key);
    sodium_memzero(key, sizeof key);
    if (rc != 0)
        return QString();
    // an empty secret still comes back as a non-null text
    return msg.isEmpty() ? u""_s : QString::fromUtf8(msg);
}

} // namespace rt
