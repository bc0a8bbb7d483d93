// Feeds arbitrary bytes to the RTF reader, then checks that what it read comes
// back unchanged through the writer: a crash, a hang, a memory blow-up or a
// round trip that loses text is a finding.

#include "FuzzSupport.h"
#include "platform/richtext/RtfWriter.h"

#include <QTextCursor>
#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    startQtForFuzzing("rtf_roundtrip_fuzzer");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    readFuzzInput(data, size, cursor);

    const QByteArray rtf = rt::RtfWriter(&doc).write();
    QTextDocument back;
    QTextCursor backCursor(&back);
    if (!rt::RtfReader::insert(rtf, backCursor))
        std::abort();
    if (back.toRawText() != doc.toRawText()) {
        std::fprintf(stderr, "round trip changed the text\nread:  %s\nagain: %s\n",
                     doc.toRawText().toUtf8().constData(), back.toRawText().toUtf8().constData());
        std::abort();
    }
    return 0;
}
