/*
 * Holds the shared state of the running parse and the small operations on it: copying block
 * states, dropping programs, reporting errors and storing token texts. Token texts come from a
 * stack allocator first and from the general heap when that gives none, and FreeTokenText works
 * out which one a text belongs to.
 */
#include "Runtime/Shaders/Lumacrest/ParseContext.h"

#include <cstring>
#include <new>
#include <string>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/StackAllocator.h"
#include "Runtime/Shaders/Lumacrest/LumacrestScanner.h"
#include "Runtime/Shaders/Lumacrest/ParserState.h"
#include "Runtime/Core/Shaders/ShaderErrors.h"

namespace Lumacrest
{
ParseContext g_ParseContext;

void ParseContext::PushState()
{
    states.push_back(new ParserState(*states.back()));
}

void ParseContext::PopState()
{
    // Valid only for states made by PushState; the root that ParseShader pushes lives on the call
    // stack and must not be deleted.
    delete states.back();
    states.pop_back();
}

void ParseContext::ClearPrograms()
{
    for (ParserProgram*& program : programs)
    {
        delete program;
        program = nullptr;
    }
}

void ReportParseError(const char* message)
{
    // ParseShader clears the error list when it ends, so a later report is dropped.
    if (!g_ParseContext.errors)
        return;
    std::string text("Parse error: ");
    text += message;
    g_ParseContext.errors->Add(text.c_str(), g_ParseLine, false);
}

void CreateTempStrings()
{
    if (g_ParseContext.tempStrings)
        return;
    void* memory = NewWithLabel(sizeof(StackAllocator), kMemShader, 0, alignof(StackAllocator), __FILE__, __LINE__);
    g_ParseContext.tempStrings = new (memory) StackAllocator(kTempStringsSize, "ALLOC_TEMP_STRINGS");
}

void DestroyTempStrings()
{
    StackAllocator* allocator = g_ParseContext.tempStrings;
    if (!allocator)
        return;
    g_ParseContext.tempStrings = nullptr;
    // Placement new built the object in labelled memory, so it is destroyed and freed in two
    // steps.
    allocator->~StackAllocator();
    FreeWithLabel(allocator, kMemShader);
}

bool TempStringsEmpty()
{
    return !g_ParseContext.tempStrings || g_ParseContext.tempStrings->IsEmpty();
}

char* AllocateTokenText(const char* text, size_t length)
{
    if (!g_ParseContext.tempStrings)
        CreateTempStrings();
    char* copy = static_cast<char*>(g_ParseContext.tempStrings->Allocate(length + 1, 1));
    // Before the memory manager's set-up the stack has no overflow allocator to send long
    // texts to: they go to the overflow label directly.
    if (!copy)
        copy = static_cast<char*>(MallocWithLabel(length + 1, 16, kMemTempOverflow,
                                                  kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (!copy)
        return nullptr;
    memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

void FreeTokenText(char* text)
{
    if (!text)
        return;
    // Texts from the stack must be freed before DestroyTempStrings, because without the allocator
    // they would be taken for overflow memory.
    if (g_ParseContext.tempStrings && g_ParseContext.tempStrings->Contains(text))
        g_ParseContext.tempStrings->Deallocate(text);
    else
        FreeWithLabel(text, kMemTempOverflow);
}
} // namespace Lumacrest
