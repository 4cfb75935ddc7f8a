// Stack-trace text can carry outside data (exception messages, file names): the location parser
// must take any bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Runtime/Mono/SourceLocation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    int line = -1;
    std::string file;
    ExtractSourceLocationIn(text, "/app/Data", line, file);
    ExtractSourceLocationIn(text, "", line, file);
    return 0;
}
