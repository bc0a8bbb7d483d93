#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace rt {
class Transaction;
}

// A fresh temporary working directory for one test: the process changes into it,
// and it holds a database made from data/schema.sql plus the resources asked for.
// The previous working directory is restored when the object goes away.
class TestWorkDir
{
public:
    explicit TestWorkDir(const QStringList &resources = {}, bool withDatabase = true);
    ~TestWorkDir();

    // The pictures the main window shows, and an empty news page: nothing goes out,
    // and Tab leaves the browser's area at once.
    static std::unique_ptr<TestWorkDir> forMainWindow();

    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const;
    QString databaseFile() const { return file(QStringLiteral("DIZuvurIrozDB.mdb")); }

    // Sets up and connects `t` the way the test run asks: DZ_TEST_DBMS=ODBC goes
    // through unixODBC's SQLite3 driver, anything else through QSQLITE.
    static int connect(rt::Transaction &t,
                       const QString &file = QStringLiteral("DIZuvurIrozDB.mdb"));
    static bool usingOdbc();

    static QString sourceDir();
    // Creates a database file from the schema; returns false on failure.
    static bool makeDatabase(const QString &path);
    // Runs one statement on the file through a separate connection (fixture data, checks).
    static bool exec(const QString &dbFile, const QString &sql);
    static QVariantList column(const QString &dbFile, const QString &sql);

    // Small fixture files: write fails the test when the file cannot be written.
    static void writeFile(const QString &path, const QByteArray &content);
    static QByteArray readFile(const QString &path);

private:
    QTemporaryDir m_dir;
    QString m_previous;
};
