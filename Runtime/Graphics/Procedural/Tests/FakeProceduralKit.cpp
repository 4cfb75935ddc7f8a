/*
 * Plays a scripted kit for the tests. Calls that can be made to fail go through Record, which logs
 * them, counts them per name and picks the result. Creating calls return early on a scripted
 * failure, so their out-parameters and open counters change on success only. Release calls lower
 * their counter first, so a scripted failure there still leaves the counters balanced.
 */
#include "Runtime/Graphics/Procedural/Tests/FakeProceduralKit.h"

#include <sstream>

// Matches from the start of the logged text, so "release" counts the handle, context and engine
// releases together, and an empty prefix counts each logged call.
size_t FakeProceduralKit::Count(const std::string& prefix) const
{
    size_t n = 0;
    for (const std::string& call : calls)
        if (call.compare(0, prefix.size(), prefix) == 0)
            ++n;
    return n;
}

// The call is logged before the failure is decided, so a failing call shows up in the log too.
// With failCall "push", failOccurrence 2 and failCode 7, the first push returns 0, the second 7
// and the third 0 again.
int FakeProceduralKit::Record(const std::string& name, const std::string& arguments)
{
    calls.push_back(arguments.empty() ? name : name + " " + arguments);
    const int occurrence = ++m_Occurrences[name];
    return name == failCall && occurrence == failOccurrence ? failCode : 0;
}

int FakeProceduralKit::CreateLinkerContext(void** context, uint32_t version, int value)
{
    // The version is logged in hex and the value in decimal: 0x10 and 3 give "context 0x10 3". The
    // hex setting sticks to the stream, so it must be switched back before the value.
    std::ostringstream a;
    a << std::hex << "0x" << version << std::dec << " " << value;
    if (int error = Record("context", a.str()))
        return error;
    *context = &m_Context;
    ++openContexts;
    return 0;
}

int FakeProceduralKit::SetLinkerCallback(void*, int kind, ProceduralKitCollisionCallback callback)
{
    if (int error = Record("callback", std::to_string(kind)))
        return error;
    m_Callback = callback;
    return 0;
}

int FakeProceduralKit::CreateLinkerHandle(void** handle, void*)
{
    if (int error = Record("handle", ""))
        return error;
    *handle = &m_Handle;
    ++openHandles;
    return 0;
}

int FakeProceduralKit::PushAssemblyMemory(void*, const void* data, uint32_t size)
{
    // Logs the size and the first byte, which tells pushed assemblies apart. The byte is read
    // unconditionally, so data must hold at least one.
    if (int error = Record("push", std::to_string(size) + " " + std::to_string(*static_cast<const uint8_t*>(data))))
        return error;
    // Counts successful pushes only, since a scripted failure has returned by now. The renames are
    // delivered before the push returns.
    auto it = renamesOnPush.find(++m_Pushes);
    if (it != renamesOnPush.end() && m_Callback)
        for (const Rename& rename : it->second)
            m_Callback(nullptr, rename.kind, rename.previous, rename.renamed);
    return 0;
}

int FakeProceduralKit::CreateOutput(void*, uint32_t* newIdentifier, int formatCode, int mipmaps, int mode,
                                    const ProceduralKitChannelArrangement& arrangement)
{
    if (int error = Record("output", std::to_string(formatCode) + " " + std::to_string(mipmaps) + " " +
                                         std::to_string(mode)))
        return error;
    arrangements.push_back(arrangement);
    *newIdentifier = nextOutputIdentifier++;
    return 0;
}

int FakeProceduralKit::SetConstantInput(void*, uint32_t identifier, const int32_t values[4])
{
    std::ostringstream a;
    a << identifier << " " << values[0] << " " << values[1] << " " << values[2] << " " << values[3];
    return Record("constant", a.str());
}

int FakeProceduralKit::SelectOutputs(void*, int mode, uint32_t identifier)
{
    return Record("select", std::to_string(mode) + " " + std::to_string(identifier));
}

int FakeProceduralKit::Link(void*, const void** data, size_t* length)
{
    if (int error = Record("link", ""))
        return error;
    *data = linkedBytes.data();
    *length = linkedBytes.size();
    return 0;
}

int FakeProceduralKit::ReleaseLinkerHandle(void*)
{
    --openHandles;
    return Record("release-handle", "");
}

int FakeProceduralKit::ReleaseLinkerContext(void*)
{
    --openContexts;
    return Record("release-context", "");
}

int FakeProceduralKit::InitEngineHandle(void** engine, void*, const void* data, size_t length, void*)
{
    if (int error = Record("engine", std::to_string(length) + " " +
                                         std::to_string(data ? *static_cast<const uint8_t*>(data) : 0)))
        return error;
    *engine = &m_Engine;
    ++openEngines;
    return 0;
}

int FakeProceduralKit::GetInputDescription(void*, uint32_t index, ProceduralKitInputDescription* description)
{
    // Not logged, and cannot be made to fail through failCall. An index past the scripted
    // descriptions returns 1 and leaves the output untouched.
    if (index >= descriptions.size())
        return 1;
    *description = descriptions[index];
    return 0;
}

int FakeProceduralKit::ReleaseEngineHandle(void*)
{
    --openEngines;
    return Record("release-engine", "");
}
