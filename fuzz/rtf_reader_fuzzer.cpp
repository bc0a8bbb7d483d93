// Feeds arbitrary bytes to the RTF reader alone: a crash, a hang or a memory
// blow-up is a finding. Without the writer's round trip each input costs a
// fraction of what the round-trip target spends, so it covers far more inputs.

#include "FuzzSupport.h"

#include <QTextDocument>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    startQtForFuzzing("rtf_reader_fuzzer");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    readFuzzInput(data, size, cursor);
    return 0;
}
