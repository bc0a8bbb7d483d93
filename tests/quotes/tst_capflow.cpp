/*
 * Works the capital-flow account window through its own edits and button, then checks the message
 * shown and what reached Config.ini. Every test starts with a fresh key folder, work directory,
 * message recorder, owner widget and open window, so nothing carries over. A save puts text into
 * the edits and clicks the button; the stored values are then read back by key, or the whole file
 * as raw bytes when the test must see that something is absent. The key folder is set through the
 * environment before the window opens, because sealing a password needs a key from there.
 */
#include "TestWorkDir.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/InternetService.h"
#include "platform/sys/ProtectedData.h"
#include "platform/ui/HyperlinkText.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Window.h"
#include "quotes/w_rurezad_capflow.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

class TestCapFlow : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> home; // the user's configuration, where the key lives
    std::unique_ptr<TestWorkDir> wd;
    std::unique_ptr<rt::MessageRecorder> boxes;
    std::unique_ptr<QWidget> owner;
    // Becomes null by itself when the window is deleted, so a test may delete it and cleanup may
    // still run its own delete.
    QPointer<w_rurezad_capflow> win;

    // The default "<missing>" tells a key that is absent from one stored empty; the check after
    // saving empty edits depends on that difference.
    QString stored(const QString &key)
    {
        return rt::ProfileString(u"Config.ini"_s, u"DIZUVURIROZ"_s, key, u"<missing>"_s);
    }
    QByteArray config() { return TestWorkDir::readFile(wd->file(u"Config.ini"_s)); }
    void save(const QString &account, const QString &password)
    {
        // as typed (Chinese comes through an input method, so the text is set)
        win->sle_account->setText(account);
        win->sle_password->setText(password);
        win->cb_save->click();
    }
    // One string per box, title and text joined by '|', so a single list comparison checks number,
    // order and wording together.
    QStringList messages() const
    {
        QStringList out;
        for (const auto &m : boxes->shown)
            out << m.title + u'|' + m.text;
        return out;
    }

private slots:
    void init()
    {
        home = std::make_unique<QTemporaryDir>();
        // Has to be set before the window opens and saves: the key file is then created below this
        // folder, where the damaged-key case finds it.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home->path()));
        wd = std::make_unique<TestWorkDir>(QStringList{}, false);
        // The comment line and the [Settings] section are there to show that a save leaves the
        // rest of the file alone. The host is the one the hint and the link must display.
        TestWorkDir::writeFile(wd->file(u"Config.ini"_s),
                               "; mine\n[Settings]\nCapFlowHost=capflow.example\n");
        boxes = std::make_unique<rt::MessageRecorder>();
        owner = std::make_unique<QWidget>();
        win = rt::Open<w_rurezad_capflow>(owner.get());
        QVERIFY(win);
    }
    void cleanup()
    {
        // The window goes first, while its owner, the recorder and the files still exist. If a
        // test deleted it already, the pointer is null and the delete does nothing.
        delete win.data();
        owner.reset();
        boxes.reset();
        wd.reset();
        home.reset();
    }

    void windowAndControls()
    {
        QCOMPARE(win->windowTitle(), u"资金流量平台帐号维护"_s);
        QCOMPARE(win->parentWidget(), owner.get());
        QVERIFY(win->isWindow());
        QVERIFY(!(win->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(win->minimumSize(), win->maximumSize());
        QVERIFY(!win->windowIcon().isNull());
        QVERIFY(win->sle_account->text().isEmpty());
        QCOMPARE(win->sle_password->echoMode(), QLineEdit::Password);
        QCOMPARE(win->cb_save->text(), u"保  存"_s);
        QCOMPARE(win->st_3->text(), u"请登录:http://capflow.example  注册帐号和密码，"_s);
        QCOMPARE(win->st_4->text(), u"然后再在上面输入并保存，这样你就可以进行智能分析了！"_s);
        // the link lies over the address in the hint and opens the service's root
        QCOMPARE(win->shl_1->text(), u"http://capflow.example"_s);
        win->show();
        // childAt gives the topmost child at a point, so this fails if the hint label covers the
        // link and would swallow the click.
        QCOMPARE(win->childAt(win->shl_1->geometry().center()), win->shl_1);
        rt::InternetRecorder internet;
        rt::InternetService::install(&internet);
        QTest::mouseClick(win->shl_1, Qt::LeftButton);
        // The recorder is a local object, so it is taken out right after the click and the service
        // keeps no pointer to it beyond this test.
        rt::InternetService::install(nullptr);
        QCOMPARE(internet.opened, QStringList{u"http://capflow.example"_s});
        // Esc does nothing here
        QTest::keyClick(win->sle_account, Qt::Key_Escape);
        QVERIFY(win && win->isVisible());
    }

    void saveTrimsAndSealsThePassword()
    {
        // Blanks around both values and one inside the password: the outer ones must go and the
        // inner one must stay, so " pa55 word张 " comes back as "pa55 word张".
        save(u"  trader01 "_s, u" pa55 word张 "_s);
        QCOMPARE(messages(), QStringList{u"提示|---保存成功！"_s});
        QCOMPARE(stored(u"CapFlowAccount"_s), u"trader01"_s);
        const QString sealed = stored(u"CapFlowPassword"_s);
        QVERIFY(rt::isProtected(sealed));
        QCOMPARE(rt::unprotectSecret(sealed), u"pa55 word张"_s);
        const QByteArray file = config();
        // Searches the raw bytes of the file, so a clear password would be found under whatever
        // key or section it was written.
        QVERIFY(!file.contains("pa55"));
        QVERIFY(file.contains("; mine"));
        QCOMPARE(rt::ProfileString(u"Config.ini"_s, u"Settings"_s, u"CapFlowHost"_s, {}),
                 u"capflow.example"_s);
        // the edits keep what was typed, and the window stays
        QCOMPARE(win->sle_account->text(), u"  trader01 "_s);
        QVERIFY(win);

        // a new opening shows nothing stored; saving empty edits empties the account
        delete win.data();
        win = rt::Open<w_rurezad_capflow>(owner.get());
        QVERIFY(win->sle_account->text().isEmpty() && win->sle_password->text().isEmpty());
        win->cb_save->click();
        QCOMPARE(stored(u"CapFlowAccount"_s), QString());
        // Only the round trip is fixed here: whatever is stored for an empty password has to
        // unseal to an empty text.
        QCOMPARE(rt::unprotectSecret(stored(u"CapFlowPassword"_s)), QString());
    }

    void nextSaveReplacesAClearPassword()
    {
        // The section is written in small letters although stored() asks for capitals, so the save
        // has to find the existing section whatever its case.
        QVERIFY(rt::SetProfileString(u"Config.ini"_s, u"dizuvuriroz"_s, u"CapFlowPassword"_s,
                                     u"clear-text"_s) == 1);
        save(u"a"_s, u"new secret"_s);
        QVERIFY(!config().contains("clear-text"));
        QCOMPARE(rt::unprotectSecret(stored(u"CapFlowPassword"_s)), u"new secret"_s);
        // Either spelling of the header will do, but the sum must be 1: a second section would
        // leave two places for the same key.
        QCOMPARE(config().count("[DIZUVURIROZ]") + config().count("[dizuvuriroz]"), 1);
    }

    void failedSaveSaysSoAndChangesNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("read-only Config.ini") << u"file"_s;
        QTest::newRow("read-only folder") << u"folder"_s;
        QTest::newRow("damaged key") << u"key"_s;
    }
    void failedSaveSaysSoAndChangesNothing()
    {
        QFETCH(QString, fault);
        // A good save first, so that the file holds old values to preserve and the key file exists
        // for the damaged-key case to replace.
        save(u"old"_s, u"oldpass"_s);
        boxes->shown.clear();
        const QString path = wd->file(u"Config.ini"_s);
        const QByteArray folder = QFile::encodeName(wd->path());
        if (fault == u"file") {
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        } else if (fault == u"folder") {
            // Config.ini itself stays writable; root may write anywhere, so the save
            // runs as an ordinary user who owns the files
            if (::geteuid() == 0) {
                for (const QString &p : {wd->path(), path, home->path()})
                    QVERIFY(QProcess::execute(u"chown"_s, {u"-R"_s, u"65534"_s, p}) == 0);
            }
            // Without write permission on the folder, no file can be created, renamed or removed
            // in it, even though Config.ini could still be written in place.
            QVERIFY(::chmod(folder.constData(), 0555) == 0);
        } else {
            // a key that is not one: nothing can be sealed with it
            const QString key = home->filePath(u"DIZuvurIroz/secret.key"_s);
            QVERIFY(QFile::remove(key));
            TestWorkDir::writeFile(key, "short");
        }
        const QByteArray before = config();
        // Worked out before the switch of user. Afterwards geteuid() is no longer 0, and the way
        // back to root would be skipped.
        const bool asUser = fault == u"folder" && ::geteuid() == 0;
        if (asUser)
            QVERIFY(::seteuid(65534) == 0);
        save(u"newaccount"_s, u"newpass"_s);
        // The results are only collected here and compared after the return to root. A failing
        // QCOMPARE leaves the function at once, and the tests that follow would then run as the
        // ordinary user.
        const QStringList failed = messages();
        const QByteArray after = config();
        bool retried = false;
        if (fault == u"folder" && ::chmod(folder.constData(), 0755) == 0) {
            // the same user saves once the folder is writable again
            boxes->shown.clear();
            save(u"newaccount"_s, u"newpass"_s);
            retried = messages() == QStringList{u"提示|---保存成功！"_s};
        }
        if (asUser)
            QVERIFY(::seteuid(0) == 0);
        QCOMPARE(failed, QStringList{u"提示|---保存失败！"_s});
        // Compares whole files, so a half-done save, such as a new account beside the old
        // password, fails as well. In the folder case this copy was taken before the retry.
        QCOMPARE(after, before);
        QVERIFY(!after.contains("newpass"));
        if (fault == u"folder") {
            QVERIFY(retried);
            QCOMPARE(stored(u"CapFlowAccount"_s), u"newaccount"_s);
            QCOMPARE(rt::unprotectSecret(stored(u"CapFlowPassword"_s)), u"newpass"_s);
        }
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
};

QTEST_MAIN(TestCapFlow)
#include "tst_capflow.moc"
