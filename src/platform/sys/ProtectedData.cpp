#include "platform/sys/ProtectedData.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace rt {
namespace {

const QString kPrefix = u"dzp1:"_s;

QString keyFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           u"/DIZuvurIroz"_s;
}

QString keyPath()
{
    return keyFolder() + u"/secret.key"_s;
}

// Only this user may list or open what lies in the key's folder.
bool makeKeyFolder()
{
    const QByteArray dir = QFile::encodeName(keyFolder());
    QDir().mkpath(keyFolder());
    struct stat st;
    if (::stat(dir.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    return (st.st_mode & 0777) == 0700 || ::chmod(dir.constData(), 0700) == 0;
}

bool writeAll(int fd, const unsigned char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Creates the key file whole, mode 0600, only when it does not exist: the bytes
// go to a file without a name that is linked in once complete, so a crash leaves
// no key or the whole key and never a copy under another name. Returns 1 when
// written, 0 when another process created the key first, -1 on failure.
int createKeyFile(const unsigned char *key, size_t size)
{
    const QByteArray dir = QFile::encodeName(keyFolder());
    const QByteArray path = QFile::encodeName(keyPath());
    int fd = ::open(dir.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    QByteArray named; // the fallback where the file system has no unnamed files
    if (fd < 0) {
        named = path + ".XXXXXX";
        fd = ::mkostemp(named.data(), O_CLOEXEC); // mode 0600
        if (fd < 0)
            return -1;
    }
    int rc = -1;
    if (::fchmod(fd, 0600) == 0 && writeAll(fd, key, size) && ::fsync(fd) == 0) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        const int linked = named.isEmpty() ? ::linkat(AT_FDCWD, self.constData(), AT_FDCWD,
                                                      path.constData(), AT_SYMLINK_FOLLOW)
                                           : ::link(named.constData(), path.constData());
        if (linked == 0)
            rc = 1;
        else if (errno == EEXIST)
            rc = 0;
    }
    ::close(fd);
    if (!named.isEmpty())
        ::unlink(named.constData());
    if (rc == 1) {
        const int dfd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            ::fsync(dfd); // the new name survives a power cut too
            ::close(dfd);
        }
    }
    return rc;
}

bool readKey(unsigned char key[crypto_secretbox_KEYBYTES], bool &exists)
{
    QFile f(keyPath());
    exists = f.open(QIODevice::ReadOnly);
    if (!exists)
        return false;
    const QByteArray k = f.read(crypto_secretbox_KEYBYTES + 1);
    if (k.size() != crypto_secretbox_KEYBYTES)
        return false;
    memcpy(key, k.constData(), crypto_secretbox_KEYBYTES);
    return true;
}

// Reads the user's key, creating it when `create` is set and it is missing.
bool loadKey(unsigned char key[crypto_secretbox_KEYBYTES], bool create)
{
    if (sodium_init() < 0)
        return false;
    bool exists = false;
    if (readKey(key, exists)) {
        makeKeyFolder();
        return true;
    }
    if (exists || !create || !makeKeyFolder())
        return false;
    crypto_secretbox_keygen(key);
    switch (createKeyFile(key, crypto_secretbox_KEYBYTES)) {
    case 1:
        return true;
    case 0: // another run of the system made one meanwhile: seal with that one
        return readKey(key, exists);
    default:
        return false;
    }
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
