#pragma once
// The fixture of both devices' capability-probe tests: the context's extension words for the test to
// derive expected fields from, its integer limits, and the caps record put back after each test.

#include <set>
#include <string>

#include "Runtime/GfxDevice/GLES/Tests/GLCapsTestContext.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

class CapsProbeTest : public GLCapsTestContext
{
protected:
    void SetUp() override;

    bool Has(const char* name) const { return extensions.count(name) != 0; }
    static int Integer(unsigned pname);
    // A fresh record filled by `probe`, its console lines kept out of the test output.
    static GraphicsCaps ProbeQuietly(void (*probe)(GraphicsCaps&));

    std::set<std::string> extensions;
};
