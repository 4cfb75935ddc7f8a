/*
 * Has the graphics device build a program from its text, then copies the parameters, channel
 * bindings and messages out of the temporary output into longer-lived storage. The fog slots may
 * share one parameter set, which construction and destruction both allow for.
 */
#include "Runtime/Shaders/Lumacrest/SubProgram.h"

#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/GfxDevice/GLES/CreateGpuProgramOutput.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Core/Shaders/ShaderErrors.h"

namespace Lumacrest
{
SubProgram::SubProgram(const char* programText, size_t length, ShaderErrors* errors)
{
    CreateGpuProgramOutput output;
    m_GpuProgram = GetGfxDevice().CreateGpuProgram(programText, length, output);
    const bool separateFogParams = output.word == 1;
    m_Params[0] = NewObjectWithLabel<GpuProgramParameters>(kMemShader);
    // Without separate sets all four slots alias slot 0, which is what HasSeparateFogParams
    // detects by comparing the first two.
    for (int fog = 1; fog < kFogModeCount; ++fog)
        m_Params[fog] = separateFogParams ? NewObjectWithLabel<GpuProgramParameters>(kMemShader) : m_Params[0];
    if (output.params)
        *m_Params[0] = *output.params;
    if (output.channels)
        m_Channels = *output.channels;
    if (output.errors && errors)
        for (const ShaderError& error : output.errors->GetErrors())
            errors->Add(error.message.c_str(), error.line, error.warning);
}

SubProgram::~SubProgram()
{
    // The device forgets the program first when it is the current one.
    GetGfxDevice().DestroySubProgram(m_GpuProgram);
    // A set already met in an earlier slot is skipped, so a shared one is deleted once, at fog 0,
    // and not four times.
    for (int fog = 0; fog < kFogModeCount; ++fog)
    {
        bool seen = false;
        for (int earlier = 0; earlier < fog; ++earlier)
            seen = seen || m_Params[earlier] == m_Params[fog];
        if (!seen)
            DeleteObjectWithLabel(m_Params[fog], kMemShader);
    }
    if (m_Prepared.bytes)
        FreeWithLabel(m_Prepared.bytes, kMemShader);
}

uint8_t* SubProgram::ReservePreparedBytes(int size)
{
    // The block only grows: with a capacity of 64, a request for 48 returns the same block and one
    // for 80 replaces it, so pointers from earlier calls may dangle.
    if (size > m_Prepared.capacity)
    {
        if (m_Prepared.bytes)
            FreeWithLabel(m_Prepared.bytes, kMemShader);
        m_Prepared.bytes = static_cast<uint8_t*>(MallocWithLabel((size_t)size, 16, kMemShader, 0, __FILE__, __LINE__));
        m_Prepared.capacity = size;
    }
    return m_Prepared.bytes;
}

void* SubProgram::operator new(size_t size) { return MallocWithLabel(size, 16, kMemShader, 0, __FILE__, __LINE__); }

void SubProgram::operator delete(void* block) { FreeWithLabel(block, kMemShader); }
} // namespace Lumacrest
