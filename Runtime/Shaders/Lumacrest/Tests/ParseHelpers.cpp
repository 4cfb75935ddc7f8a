/*
 * Runs shader texts through the parser for the tests and turns the results into plain values that
 * can be compared. A checked text is parsed three times: once to fill the name tables, once
 * between two readings of the allocators' totals, and once for the outcome handed back. The middle
 * parse also looks for leftovers in the global parse context, so no other parse may run meanwhile.
 */
#include "Runtime/Shaders/Lumacrest/Tests/ParseHelpers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/DynamicHeapAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/Lumacrest/ParseContext.h"
#include "Runtime/Shaders/Lumacrest/ParseShader.h"
#include "Runtime/Shaders/Lumacrest/ShaderTags.h"

using namespace Lumacrest;

size_t LabelledMemoryTotal()
{
    MemoryManager& manager = GetMemoryManager();
    size_t total = 0;
    bool fallbackCounted = false;
    for (int i = 0; i < manager.GetAllocatorCount(); ++i)
    {
        BaseAllocator* allocator = manager.GetAllocatorAt(i);
        total += allocator->GetAllocatedMemorySize();
        // The fallback allocator may also be in the manager's list; the flag keeps it from being
        // added twice.
        fallbackCounted |= allocator == (BaseAllocator*)manager.GetFallbackAllocator();
    }
    if (!fallbackCounted && manager.GetFallbackAllocator())
        total += manager.GetFallbackAllocator()->GetAllocatedMemorySize();
    return total;
}

ParseOutcome ParseChecked(const std::string& text, int platform)
{
    {
        ShaderErrors warmUp;
        delete ParseShader(text.data(), text.size(), platform, warmUp);
    }
    ParseOutcome outcome;
    const size_t before = LabelledMemoryTotal();
    {
        ShaderErrors errors;
        ParserShader* shader = ParseShader(text.data(), text.size(), platform, errors);
        EXPECT_TRUE(g_ParseContext.states.empty());
        EXPECT_FALSE(LastParseLeftTempStrings());
        for (ParserProgram* program : g_ParseContext.programs)
            EXPECT_EQ(program, nullptr) << "a program slot outlived the parse";
        // Deleted inside the block, where the error list ends too, so that both are gone when the
        // total is read again.
        delete shader;
    }
    EXPECT_EQ(LabelledMemoryTotal(), before) << "the parse leaked";
    // The shader to keep is made after the measurement, since its memory would count as a leak.
    outcome.shader.reset(ParseShader(text.data(), text.size(), platform, outcome.errors));
    if (!outcome.shader)
    {
        EXPECT_TRUE(outcome.errors.HasErrors()) << "a failed parse must say why";
    }
    return outcome;
}

std::vector<ErrorEntry> ErrorEntries(const ShaderErrors& errors)
{
    std::vector<ErrorEntry> entries;
    for (const ShaderError& error : errors.GetErrors())
        entries.emplace_back(error.message, error.line, error.warning);
    return entries;
}

std::map<std::string, std::string> TagTexts(const ParserTagMap& tags)
{
    std::map<std::string, std::string> texts;
    for (const ParserTagMap::value_type& tag : tags)
        texts[GetShaderTagName(tag.first)] = GetShaderTagName(tag.second);
    return texts;
}

int PropertyNameID(const char* name)
{
    ShaderPropertyName property;
    property.Init(name);
    return property.index;
}

std::string ReadCorpusFile(const std::string& name)
{
    // Binary mode leaves \r\n untouched, so the scanner gets the file's real bytes.
    std::ifstream file(std::string(LUMACREST_CORPUS_DIR) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
