#pragma once
// One compiled variant of a GPU program: the device program made from its text, a parameter layout
// per fog mode (one shared layout unless the device asks for four) and its vertex channel bindings.

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/ShaderChannelBindings.h"

class GpuProgram;
class GpuProgramParameters;

namespace Lumacrest
{
class ShaderErrors;

constexpr int kFogModeCount = 4;

class SubProgram
{
public:
    // The device makes the program from the text; its messages go to errors (when given).
    SubProgram(const char* programText, size_t length, ShaderErrors* errors);
    ~SubProgram();
    SubProgram(const SubProgram&) = delete;
    SubProgram& operator=(const SubProgram&) = delete;

    GpuProgram* GetGpuProgram() const { return m_GpuProgram; }
    GpuProgramParameters& GetParams(int fogMode) const { return *m_Params[fogMode]; }
    GpuProgramParameters* const* GetParamsPerFogMode() const { return m_Params; }
    ShaderChannelBindings& GetChannels() { return m_Channels; }
    const ShaderChannelBindings& GetChannels() const { return m_Channels; }
    bool HasSeparateFogParams() const { return m_Params[0] != m_Params[1]; }

    // The parameter values last prepared for one of its parameter sets, with the versions of the sheet
    // and the global sheet they were read from; valid only while nothing they came from can change
    // without those versions (no built-in value among them).
    struct PreparedValues
    {
        const GpuProgramParameters* set = nullptr;
        uint64_t sheetVersion = 0;
        uint64_t globalVersion = 0;
        int size = 0;
        bool valid = false;
        uint8_t* bytes = nullptr;
        int capacity = 0;
    };
    PreparedValues& GetPreparedValues() { return m_Prepared; }
    // Room for at least size bytes, 16-byte aligned; the old contents are not kept.
    uint8_t* ReservePreparedBytes(int size);

    static void* operator new(size_t size);
    static void operator delete(void* block);

private:
    GpuProgramParameters* m_Params[kFogModeCount] = {};
    ShaderChannelBindings m_Channels;
    GpuProgram* m_GpuProgram = nullptr;
    PreparedValues m_Prepared;
};
} // namespace Lumacrest
