#pragma once
// The base of the GL ES GPU programs: the GL object name, the unsupported flag and the program text.

#include <string>

#include "Runtime/GfxDevice/GpuProgram.h"

class GpuProgramGL : public GpuProgram
{
public:
    GpuProgramGL() = default;
    ~GpuProgramGL() override = default;
    bool IsSupported() const override { return !m_NotSupported; }
    int GetType() const override { return m_Kind; }

protected:
    int m_GLName = -1;
    bool m_NotSupported = false;
    bool m_SecondFlag = false;
    int m_Kind = 0;
    std::string m_Source;
};
