#pragma once

// What both RTF fuzz targets share: a QGuiApplication on the offscreen platform
// (fonts and images want one), silence from Qt's warnings, which broken pictures
// raise on almost every run, and the read of one input.

#include "platform/richtext/RtfReader.h"

#include <QGuiApplication>
#include <QTextCursor>

#include <cstdlib>

inline void startQtForFuzzing(const char *name)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char *argv[] = {const_cast<char *>(name), nullptr};
    static QGuiApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
}

// Reads the input at the cursor; anything that starts like RTF must read.
inline void readFuzzInput(const std::uint8_t *data, std::size_t size, QTextCursor &cursor)
{
    // Qt trims its font caches from timers; without an event loop they would grow
    // with every new font name and slow each later run down
    static unsigned runs = 0;
    if (++runs % 256 == 0)
        QCoreApplication::processEvents();
    const QByteArrayView input(data, static_cast<qsizetype>(size));
    if (rt::RtfReader::insert(input, cursor))
        return;
    // most mutations lose the header; read them as a document body all the same
    const QByteArray wrapped = QByteArray("{\\rtf1 ") + input.toByteArray();
    if (!rt::RtfReader::insert(wrapped, cursor))
        std::abort();
}
