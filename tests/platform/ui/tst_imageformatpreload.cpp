/*
 * Creates and destroys an rt::ImageFormatPreload, then looks in /proc/self/maps for each installed
 * image format plugin, so the test depends on Linux.
 */
#include "platform/ui/ImageFormatPreload.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

class TestImageFormatPreload : public QObject
{
    Q_OBJECT

private slots:
    void everyPluginIsLoadedOnceThePreloadIsGone()
    {
        const QDir folder(QLibraryInfo::path(QLibraryInfo::PluginsPath) + u"/imageformats"_s);
        const QFileInfoList plugins = folder.entryInfoList({u"*.so"_s}, QDir::Files);
        if (plugins.isEmpty())
            QSKIP("no image format plugins installed");
        {
            // The inner scope ends the preload's life before the maps are read; its destructor
            // must not return while plugins are still loading.
            const rt::ImageFormatPreload preload;
        }
        // what the process has mapped: a thread still loading would miss some
        QFile maps(u"/proc/self/maps"_s);
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QString mapped = QString::fromUtf8(maps.readAll());
        // The maps list real paths, so symbolic links are resolved before comparing.
        for (const QFileInfo &plugin : plugins)
            QVERIFY2(mapped.contains(plugin.canonicalFilePath()), qPrintable(plugin.fileName()));
    }
};

QTEST_MAIN(TestImageFormatPreload)
#include "tst_imageformatpreload.moc"
