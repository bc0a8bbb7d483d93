// Feeds arbitrary bytes to the RTF reader, then checks that what it read comes
// back unchanged through the writer: a crash, a hang, a memory blow-up or a
// round trip that loses text is a finding.

#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
QString rawText(const QTextDocument &doc)
{
    return doc.toRawText();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "rtf_reader_fuzzer";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv); // fonts and images want one
    // broken pictures make the image decoders complain on every run; that is expected
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView input(data, static_cast<qsizetype>(size));
    QTextDocument doc;
    QTextCursor cursor(&doc);
    if (!rt::RtfReader::insert(input, cursor)) {
        // most mutations lose the header; read them as a document body all the same
        const QByteArray wrapped = QByteArray("{\\rtf1 ") + input.toByteArray();
        if (!rt::RtfReader::insert(wrapped, cursor))
            std::abort();
    }

    const QByteArray rtf = rt::RtfWriter(&doc).write();
    QTextDocument back;
    QTextCursor backCursor(&back);
    if (!rt::RtfReader::insert(rtf, backCursor))
        std::abort();
    if (rawText(back) != rawText(doc)) {
        std::fprintf(stderr, "round trip changed the text\nread:  %s\nagain: %s\n",
                     rawText(doc).toUtf8().constData(), rawText(back).toUtf8().constData());
        std::abort();
    }
    return 0;
}
