#pragma once
// Parsing shader texts in tests, with the checks every parse must pass: an empty state stack,
// no text left in the token allocator and the labelled-memory totals where they were before.

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Runtime/Shaders/Lumacrest/ParserShader.h"
#include "Runtime/Core/Shaders/ShaderErrors.h"

struct ParseOutcome
{
    std::unique_ptr<Lumacrest::ParserShader> shader;
    Lumacrest::ShaderErrors errors;
};

// Parses twice: the first parse fills the process-wide name tables (tags, property names,
// keywords), so that the second one must leave the memory totals exactly as it found them.
// The second parse's outcome is returned; failed leak checks are reported as test failures.
ParseOutcome ParseChecked(const std::string& text, int platform = 8);

// All bytes the memory manager's allocators hold.
size_t LabelledMemoryTotal();

typedef std::tuple<std::string, int, bool> ErrorEntry;
std::vector<ErrorEntry> ErrorEntries(const Lumacrest::ShaderErrors& errors);

// Tag IDs as their texts.
std::map<std::string, std::string> TagTexts(const Lumacrest::ParserTagMap& tags);
int PropertyNameID(const char* name);
std::string ReadCorpusFile(const std::string& name);
