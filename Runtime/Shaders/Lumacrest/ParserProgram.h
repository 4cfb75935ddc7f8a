#pragma once
// The compiled program variants of a pass as the text gives them: one ParserProgram per program
// kind, each with its ParserSubProgram variants and their declared parameters.

#include <string>
#include <vector>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Shaders/Lumacrest/ParserChannelBindings.h"

namespace Lumacrest
{
class ShaderErrors;

// Program kinds, the index of a pass's program slot; slot 0 is never filled.
enum ParserProgramKind
{
    kParserProgramVertex = 1,
    kParserProgramFragment = 2,
    kParserProgramGeometry = 3,
    kParserProgramHull = 4,
    kParserProgramDomain = 5,
    kParserProgramSlotCount = 6,
};
// The kind named by "vp", "fp", "gp", "hp" or "dp" (exactly); 0 for any other text.
int GetParserProgramKind(const char* text);

struct ParserVectorParam
{
    std::string name;
    int kind; // 0 float, 1 int, 2 bool
    int index;
    int dimension;
};

struct ParserMatrixParam
{
    std::string name;
    int index;
    int rows;
};

struct ParserTextureParam
{
    std::string name;
    int index;
    int dimension;
    int sampler;
};

struct ParserBufferParam
{
    std::string name;
    int index;
};

struct ParserConstantBuffer
{
    std::string name;
    int size;
    std::vector<ParserVectorParam> vectorParams;
    std::vector<ParserMatrixParam> matrixParams;
};

struct ParserSubProgram
{
    std::string source;
    ParserChannelBindings bindings;
    UInt64 keywordMask = 0;
    std::vector<ParserVectorParam> vectorParams;
    std::vector<ParserMatrixParam> matrixParams;
    std::vector<ParserTextureParam> textureParams;
    std::vector<ParserBufferParam> bufferParams;
    std::vector<ParserConstantBuffer> constantBuffers;
    std::vector<ParserBufferParam> constantBufferBindings;

    ParserSubProgram();
};

struct ParserProgram
{
    std::vector<ParserSubProgram*> subPrograms;

    ParserProgram() = default;
    ParserProgram(const ParserProgram&) = delete;
    ParserProgram& operator=(const ParserProgram&) = delete;
    ~ParserProgram();
};

// The helpers that fill a sub-program from its items. Numbers a program cannot have (negative
// registers, sizes and samplers; dimensions and rows outside 1-4) are refused: the parameter is
// not stored and an error naming it goes into errors at the given line.
void SetKeywords(ParserSubProgram& program, const std::vector<std::string>& names);
bool AddConstantBuffer(ParserSubProgram& program, const char* name, int size, ShaderErrors* errors, int line);
bool BindConstantBuffer(ParserSubProgram& program, const char* name, int index, ShaderErrors* errors, int line);
bool AddBufferParam(ParserSubProgram& program, const char* name, int index, ShaderErrors* errors, int line);
bool AddVectorParam(ParserSubProgram& program, int kind, int index, int dimension, const char* name,
                    ShaderErrors* errors, int line);
bool AddMatrixParam(ParserSubProgram& program, int index, const char* name, int rows, ShaderErrors* errors,
                    int line);
bool AddTextureParam(ParserSubProgram& program, int index, const char* name, int dimension, int sampler,
                     ShaderErrors* errors, int line);
// Without explicit numbers: index and sampler are the number of texture parameters so far.
bool AddTextureParam(ParserSubProgram& program, const char* name, int dimension, ShaderErrors* errors, int line);
} // namespace Lumacrest
