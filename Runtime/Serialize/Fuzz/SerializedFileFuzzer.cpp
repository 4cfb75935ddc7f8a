// Feeds arbitrary bytes to the serialized-file reader as a file in memory, then reads every
// object its table lists: offsets, sizes and counts from the file must never lead outside it.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/SerializedFile/SerializedFile.h"
#include "Runtime/Serialize/Tests/PersistTestClasses.h"

namespace
{
int Silence(int, const char*, va_list)
{
    return 0;
}

constexpr size_t kMaximumObjectsRead = 64;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool initialized = [] {
        SetConsoleOutputHook(Silence);
        SerializeTesting::EnsurePersistTestClasses();
        return true;
    }();
    (void)initialized;
    std::vector<UInt8> bytes(data, data + size);
    std::vector<UInt8*> blocks;
    for (size_t offset = 0; offset < size; offset += SerializedFile::kMemoryBlockSize)
        blocks.push_back(bytes.data() + offset);
    // The first byte picks the options: plain, built-in resources, byte order preset.
    const UInt32 options = size > 0 ? ((data[0] & 1) ? (UInt32)kSerializedFileBuiltinResources : 0u) |
                                          ((data[0] & 2) ? (UInt32)kSerializedFileSwapEndianess : 0u)
                                    : 0u;
    SerializedFile file;
    if (!file.InitializeMemoryBlocks("fuzz", blocks.data(), size, 0, options))
        return 0;
    for (size_t i = 0; i < file.GetObjectCount() && i < kMaximumObjectsRead; ++i)
    {
        const SerializedObjectInfo info = file.GetObjectInfo(i);
        Object* object = nullptr;
        bool typeTree = false;
        file.ReadObject(info.localID, 0, kCreateAndRegister, false, typeTree, object);
        if (object)
            DestroySingleObject(object);
    }
    std::vector<SInt32> ids;
    file.GetAllFileIDs(ids);
    // One past the highest ID, which no object has (none past the largest ID there is).
    if (file.GetHighestID() < std::numeric_limits<SInt32>::max())
        file.MarkObjectDestroyed(file.GetHighestID() + 1);
    return 0;
}
