#pragma once
// The passes of a parsed subshader: a normal pass with its state, stages and programs, a
// reference to another shader's pass, or a grab pass. A subshader deletes them through the base.

#include <string>
#include <vector>

#include "Runtime/Shaders/Lumacrest/ParserProgram.h"
#include "Runtime/Shaders/Lumacrest/ParserState.h"
#include "Runtime/Shaders/Lumacrest/ParserTextureStage.h"

namespace Lumacrest
{
enum ParserPassType
{
    kParserPassNormal = 0,
    kParserPassUse = 1,
    kParserPassGrab = 2,
};

struct ParserBasePass
{
    int type;

    explicit ParserBasePass(int type_) : type(type_) {}
    ParserBasePass(const ParserBasePass&) = delete;
    ParserBasePass& operator=(const ParserBasePass&) = delete;
    virtual ~ParserBasePass() {}
};

struct ParserPass : ParserBasePass
{
    ParserState state;
    std::vector<ParserTextureStage> stages;
    // Indexed by program kind 1 to 5; slot 0 stays empty.
    ParserProgram* programs[kParserProgramSlotCount] = {};

    explicit ParserPass(const ParserState& state_) : ParserBasePass(kParserPassNormal), state(state_) {}
    ~ParserPass() override;
};

struct ParserUsePass : ParserBasePass
{
    std::string name;

    explicit ParserUsePass(const char* name_) : ParserBasePass(kParserPassUse), name(name_) {}
};

struct ParserGrabPass : ParserBasePass
{
    std::string name;
    std::string textureName;
    ParserTagMap tags;

    ParserGrabPass() : ParserBasePass(kParserPassGrab) {}
};
} // namespace Lumacrest
