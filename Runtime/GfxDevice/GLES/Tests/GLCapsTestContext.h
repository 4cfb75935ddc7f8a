#pragma once
// The GL test fixture for tests that change the process's graphics caps: the caps are saved before
// the test's own set-up and put back just before the context goes, so the next test of the binary
// starts from the caps the binary started with.

#include "Runtime/GfxDevice/GLES/Tests/GLTestContext.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

class GLCapsTestContext : public GLTestContext
{
protected:
    void SetUp() override
    {
        GLTestContext::SetUp();
        savedCaps = GetGraphicsCaps();
        if (ready)
            SetUpWithContext();
    }
    // The fixture's own set-up, run only when the context is ready (the test then ends at
    // CORVA_GL_TEST_READY otherwise).
    virtual void SetUpWithContext() {}
    void TearDown() override
    {
        GetGraphicsCaps() = savedCaps;
        GLTestContext::TearDown();
    }

    GraphicsCaps savedCaps;
};
