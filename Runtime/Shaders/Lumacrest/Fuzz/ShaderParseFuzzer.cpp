// Feeds arbitrary bytes to the shader parse entry on both renderer types. Besides what the
// sanitizers catch, a parse that returns no shader must have said why, and every parse must
// leave the state stack and the token-text allocator empty.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Shaders/Lumacrest/ParseContext.h"
#include "Runtime/Shaders/Lumacrest/ParseShader.h"
#include "Runtime/Shaders/Lumacrest/ParserShader.h"
#include "Runtime/Core/Shaders/ShaderErrors.h"

// The engine parses shaders on its main thread after the memory manager's set-up.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    MemoryManagerThreadInitialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (int renderer : {8, 11})
    {
        Lumacrest::ShaderErrors errors;
        Lumacrest::ParserShader* shader =
            Lumacrest::ParseShader(reinterpret_cast<const char*>(data), size, renderer, errors);
        if (!shader && !errors.HasErrors())
            __builtin_trap();
        if (!Lumacrest::g_ParseContext.states.empty() || Lumacrest::LastParseLeftTempStrings())
            __builtin_trap();
        delete shader;
    }
    return 0;
}
