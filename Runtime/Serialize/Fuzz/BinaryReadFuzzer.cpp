// Feeds arbitrary bytes to the binary read transfer: it must refuse bad counts and lengths,
// never read outside the range it was given and never allocate from an unchecked count.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Serialize/Streams/MemoryCachers.h"
#include "Runtime/Serialize/Transfers/BinaryReadTransfer.h"

namespace
{
struct Leaf
{
    SInt16 m_Short = 0;
    std::string m_Name;
    static const char* GetTypeString() { return "Leaf"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Short, "m_Short");
        transfer.Align();
        transfer.Transfer(m_Name, "m_Name");
    }
};

// Holds one member for each shape of data the transfer reads. The order in Transfer decides which
// input bytes reach which member, so a change there gives saved inputs a new meaning.
struct Everything
{
    UInt8 m_Byte = 0;
    bool m_Flag = false;
    SInt32 m_Int = 0;
    double m_Double = 0;
    std::string m_Text;
    std::vector<SInt32> m_Ints;
    dynamic_array<UInt8> m_Bytes;
    std::vector<std::string> m_Strings;
    std::vector<Leaf> m_Leaves;
    std::vector<std::vector<float>> m_Nested;
    UInt32 m_RawCount = 0;
    std::vector<UInt8> m_Raw;
    SInt32 m_Reference = 0;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Byte, "m_Byte");
        transfer.Transfer(m_Flag, "m_Flag");
        transfer.Align();
        transfer.Transfer(m_Int, "m_Int");
        transfer.Transfer(m_Double, "m_Double");
        transfer.Transfer(m_Text, "m_Text");
        transfer.Transfer(m_Ints, "m_Ints");
        transfer.Transfer(m_Bytes, "m_Bytes");
        transfer.TransferStringVector(m_Strings);
        transfer.Transfer(m_Leaves, "m_Leaves");
        transfer.Transfer(m_Nested, "m_Nested");
        transfer.TransferTypeless(m_RawCount, "m_Raw");
        // Allocates whatever count TransferTypeless let through, so a count it failed to bound
        // shows up here. The pointer must be taken after the resize, which may move the data.
        m_Raw.resize(m_RawCount);
        transfer.TransferTypelessData(m_RawCount, m_Raw.empty() ? nullptr : m_Raw.data());
        transfer.TransferPPtr(m_Reference);
    }
};

int Silence(int, const char*, va_list)
{
    return 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetConsoleOutputHook(Silence);
    // Both selector bytes must exist before they are read and skipped.
    if (size < 2)
        return 0;
    // The first two bytes choose the object's range inside the rest.
    const size_t start = data[0] % 8;
    const size_t trim = data[1] % 8;
    dynamic_array<UInt8> bytes;
    bytes.assign(data + 2, data + size);
    // With 20 input bytes, start 3 and trim 2, 18 bytes remain and the length is 13, leaving two
    // real bytes past the range. The comparison keeps the unsigned subtraction from wrapping; for
    // short input the length is 0, and start may lie past the end.
    const size_t length = bytes.size() > start + trim ? bytes.size() - start - trim : 0;

    MemoryCacheReader reader(bytes);
    BinaryReadTransfer transfer;
    transfer.GetStream().Init(reader, start, length);
    // A new object for each input, so no result depends on an earlier one.
    Everything object;
    object.Transfer(transfer);
    transfer.GetStream().End();
    return 0;
}
