/*
 * Fills the records of compiled program variants from their parsed items. The helpers that take
 * numbers share one pattern: check them, report the first bad one and return false, otherwise
 * append a record and return true. Call order matters for vector and matrix parameters, which land
 * in the constant buffer added last. A program owns its variants and deletes them.
 */
#include "Runtime/Shaders/Lumacrest/ParserProgram.h"

#include <cstdio>
#include <cstring>

#include "Runtime/Core/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/Lumacrest/ShaderKeywordMap.h"

namespace Lumacrest
{
int GetParserProgramKind(const char* text)
{
    static const char* const kKinds[] = {"vp", "fp", "gp", "hp", "dp"};
    // The position plus one is the kind, so "gp" at position 2 gives 3 and 0 stays free to mean no
    // match.
    for (int i = 0; i < 5; ++i)
        if (strcmp(text, kKinds[i]) == 0)
            return i + 1;
    return 0;
}

ParserSubProgram::ParserSubProgram()
{
    // Reserving only sets capacity aside: the lists still start empty, and the numbering of
    // texture parameters relies on their size.
    vectorParams.reserve(8);
    matrixParams.reserve(4);
    textureParams.reserve(4);
}

ParserProgram::~ParserProgram()
{
    for (ParserSubProgram* program : subPrograms)
        delete program;
}

// Replaces the mask instead of adding to it, so an empty list clears it.
void SetKeywords(ParserSubProgram& program, const std::vector<std::string>& names)
{
    program.keywordMask = 0;
    for (const std::string& name : names)
    {
        const int index = ShaderKeywordMap::Create(name.c_str());
        // An index outside the 64 bits is left out of the mask without a report. The cast must
        // come before the shift, since 1 << 40 would overflow a plain int.
        if (index >= 0 && index < 64)
            program.keywordMask |= (UInt64)1 << index;
    }
}

namespace
{
// True when value lies in [low, high]; otherwise reports what of which parameter was wrong.
bool CheckRange(const char* name, const char* what, int value, int low, int high, ShaderErrors* errors, int line)
{
    if (value >= low && value <= high)
        return true;
    if (errors)
    {
        char message[256];
        // Cutting the name at 128 characters leaves room for the rest, so a long name cannot push
        // the number out of the message.
        snprintf(message, sizeof(message), "Shader program parameter '%.128s' has an invalid %s (%d)", name, what,
                 value);
        errors->Add(message, line, false);
    }
    return false;
}

// No int exceeds this bound, so a check from 0 up to it refuses only negative numbers.
const int kMaxInt = 0x7fffffff;

// Vector and matrix parameters go into the last constant buffer, or the program's own lists.
template <class Param>
std::vector<Param>& ParamList(ParserSubProgram& program, std::vector<Param> ParserSubProgram::*own,
                              std::vector<Param> ParserConstantBuffer::*inBuffer)
{
    // Once a buffer exists, nothing goes to the program's own list again: with A and then B added,
    // the next parameter goes into B.
    if (program.constantBuffers.empty())
        return program.*own;
    // This reference holds only until another buffer is added, because growing the vector may move
    // its elements.
    return program.constantBuffers.back().*inBuffer;
}
} // namespace

bool AddConstantBuffer(ParserSubProgram& program, const char* name, int size, ShaderErrors* errors, int line)
{
    if (!CheckRange(name, "size", size, 0, kMaxInt, errors, line))
        return false;
    program.constantBuffers.push_back(ParserConstantBuffer{name, size, {}, {}});
    return true;
}

// Kept in a list of its own and not matched against the buffers, so a binding may come before or
// after its buffer.
bool BindConstantBuffer(ParserSubProgram& program, const char* name, int index, ShaderErrors* errors, int line)
{
    if (!CheckRange(name, "index", index, 0, kMaxInt, errors, line))
        return false;
    program.constantBufferBindings.push_back(ParserBufferParam{name, index});
    return true;
}

bool AddBufferParam(ParserSubProgram& program, const char* name, int index, ShaderErrors* errors, int line)
{
    if (!CheckRange(name, "register index", index, 0, kMaxInt, errors, line))
        return false;
    program.bufferParams.push_back(ParserBufferParam{name, index});
    return true;
}

bool AddVectorParam(ParserSubProgram& program, int kind, int index, int dimension, const char* name,
                    ShaderErrors* errors, int line)
{
    // The first failure ends the checks: index -1 with dimension 5 reports only the register
    // index.
    if (!CheckRange(name, "register index", index, 0, kMaxInt, errors, line) ||
        !CheckRange(name, "dimension", dimension, 1, 4, errors, line))
        return false;
    ParamList(program, &ParserSubProgram::vectorParams, &ParserConstantBuffer::vectorParams)
        .push_back(ParserVectorParam{name, kind, index, dimension});
    return true;
}

bool AddMatrixParam(ParserSubProgram& program, int index, const char* name, int rows, ShaderErrors* errors,
                    int line)
{
    if (!CheckRange(name, "register index", index, 0, kMaxInt, errors, line) ||
        !CheckRange(name, "row count", rows, 1, 4, errors, line))
        return false;
    ParamList(program, &ParserSubProgram::matrixParams, &ParserConstantBuffer::matrixParams)
        .push_back(ParserMatrixParam{name, index, rows});
    return true;
}

// Textures go into the program's own list even after a constant buffer was added. The register and
// sampler are checked; the dimension is stored as given.
bool AddTextureParam(ParserSubProgram& program, int index, const char* name, int dimension, int sampler,
                     ShaderErrors* errors, int line)
{
    if (!CheckRange(name, "register index", index, 0, kMaxInt, errors, line) ||
        !CheckRange(name, "sampler index", sampler, 0, kMaxInt, errors, line))
        return false;
    program.textureParams.push_back(ParserTextureParam{name, index, dimension, sampler});
    return true;
}
} // namespace Lumacrest

namespace Lumacrest
{
bool AddTextureParam(ParserSubProgram& program, const char* name, int dimension, ShaderErrors* errors, int line)
{
    // Textures added with explicit numbers count too: after two of either form, the next gets
    // index 2 and sampler 2.
    const int next = (int)program.textureParams.size();
    return AddTextureParam(program, next, name, dimension, next, errors, line);
}
} // namespace Lumacrest
