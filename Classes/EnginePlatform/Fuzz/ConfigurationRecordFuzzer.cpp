// Configuration records of any text: parsed over a record of defaults, which a refused record must
// leave as it was.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Classes/EnginePlatform/ConfigurationRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    ConfigurationRecord record;
    record.masterServerHost = "kept.invalid";
    std::string error;
    if (!ParseConfigurationRecord(text, "fuzz.json", record, error))
    {
        if (record.masterServerHost != "kept.invalid" || error.compare(0, 9, "fuzz.json") != 0)
            __builtin_trap();
    }
    return 0;
}
