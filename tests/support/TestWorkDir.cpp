/*
 * Gives a test its own temporary directory with a SQLite file and copied resources, and reaches
 * that file for setup and checks. The constructor switches the process's working directory, which
 * is shared by the whole process, so relative names resolve there until the destructor switches
 * back. The schema, statement and column helpers go through one short-lived connection per call,
 * separate from the transaction that connect() sets up.
 */
#include "TestWorkDir.h"

#include "platform/db/ConnectString.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// If the file can't be opened, f is not run and the caller gets the value-initialised result:
// false or an empty list.
template <class F> auto withConnection(const QString &dbFile, F f)
{
    // Qt keeps connections in a registry keyed by name, and adding a name twice replaces the
    // earlier connection, hence a fresh one per call.
    const QString name = u"fixture-"_s + QUuid::createUuid().toString();
    decltype(f(std::declval<QSqlDatabase &>())) result{};
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(dbFile);
        if (db.open())
            result = f(db);
        db.close();
    }
    // Must stay outside the inner block: Qt requires that no QSqlDatabase handle or query still
    // uses the connection when it is removed.
    QSqlDatabase::removeDatabase(name);
    return result;
}

} // namespace

QString TestWorkDir::sourceDir()
{
    const QByteArray env = qgetenv("DZ_SOURCE_DIR");
    return env.isEmpty() ? QString::fromUtf8(DZ_SOURCE_DIR_DEFAULT) : QString::fromUtf8(env);
}

TestWorkDir::TestWorkDir(const QStringList &resources, bool withDatabase)
    : m_previous(QDir::currentPath())
{
    QVERIFY2(m_dir.isValid(), "no temporary directory");
    QDir::setCurrent(m_dir.path());
    if (withDatabase && !makeDatabase(databaseFile()))
        qFatal("cannot create the test database");
    for (const QString &r : resources) {
        const QString target = file(r);
        QDir().mkpath(QFileInfo(target).absolutePath());
        // The source is looked up by bare file name while the target keeps its subdirectory:
        // "DIZuvurIroz/RURezadLogo.jpg" is copied from resources/RURezadLogo.jpg.
        if (!QFile::copy(sourceDir() + u"/resources/"_s + QFileInfo(r).fileName(), target))
            qWarning("resource %s not copied", qPrintable(r));
    }
}

TestWorkDir::~TestWorkDir()
{
    // Runs before m_dir is destroyed, so the process has left the directory by the time it is
    // deleted.
    QDir::setCurrent(m_previous);
}

QString TestWorkDir::file(const QString &name) const
{
    return m_dir.filePath(name);
}

bool TestWorkDir::makeDatabase(const QString &path)
{
    QFile schema(sourceDir() + u"/data/schema.sql"_s);
    if (!schema.open(QIODevice::ReadOnly))
        return false;
    QString sql = QString::fromUtf8(schema.readAll());
    // drop comment lines, then run statement by statement
    QStringList lines;
    for (const QString &l : sql.split(u'\n'))
        if (!l.trimmed().startsWith(u"--"_s))
            lines << l;
    sql = lines.join(u'\n');
    return withConnection(path, [&](QSqlDatabase &db) {
        // The split knows no SQL syntax, so the schema must keep semicolons out of literals and
        // trigger bodies.
        for (const QString &stmt : sql.split(u';')) {
            if (stmt.trimmed().isEmpty())
                continue;
            QSqlQuery q(db);
            if (!q.exec(stmt)) {
                qWarning("schema: %s", qPrintable(q.lastError().text()));
                return false;
            }
        }
        return true;
    });
}

bool TestWorkDir::exec(const QString &dbFile, const QString &sql)
{
    return withConnection(dbFile, [&](QSqlDatabase &db) {
        QSqlQuery q(db);
        if (!q.exec(sql)) {
            qWarning("fixture: %s", qPrintable(q.lastError().text()));
            return false;
        }
        return true;
    });
}

QVariantList TestWorkDir::column(const QString &dbFile, const QString &sql)
{
    return withConnection(dbFile, [&](QSqlDatabase &db) {
        QVariantList out;
        QSqlQuery q(db);
        if (!q.exec(sql))
            qWarning("fixture: %s", qPrintable(q.lastError().text()));
        // After a failed query next() returns false, so an error yields an empty list, just like
        // no rows.
        while (q.next())
            out << q.value(0);
        return out;
    });
}

bool TestWorkDir::usingOdbc()
{
    return qgetenv("DZ_TEST_DBMS") == "ODBC";
}

int TestWorkDir::connect(rt::Transaction &t, const QString &file)
{
    t.AutoCommit = false;
    if (usingOdbc()) {
        t.DBMS = u"ODBC"_s;
        t.DBParm = rt::connectStringParm(rt::odbcConnectString(u"SQLite3"_s, file, u"admin"_s, {}));
    } else {
        t.DBMS = u"SQLITE"_s;
        t.Database = file;
    }
    return t.connect();
}

std::unique_ptr<TestWorkDir> TestWorkDir::forMainWindow()
{
    auto wd = std::make_unique<TestWorkDir>(
        QStringList{QStringLiteral("RURezad.ico"), QStringLiteral("RURezadLogo.jpg"),
                    QStringLiteral("DIZuvurIroz/RURezadLogo.jpg")});
    writeFile(wd->file(QStringLiteral("Config.ini")), "[Settings]\nNewsPageAddress=about:blank\n");
    return wd;
}

void TestWorkDir::writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(content);
}

QByteArray TestWorkDir::readFile(const QString &path)
{
    QFile f(path);
    // A file that can't be opened reads the same as an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
