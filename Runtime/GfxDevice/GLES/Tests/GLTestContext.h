#pragma once
// The fixture of every GL test of the layer: a headless context of the binary's API (capped through
// MESA_GLES_VERSION_OVERRIDE in CTest), the layer's tables loaded for it, and GL_DEBUG_OUTPUT on with a
// callback that records every message of error type; a test fails when one arrived.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Graphics/Tests/GLTestRequirement.h"

#ifndef CORVA_TEST_GLES_API
#define CORVA_TEST_GLES_API 2
#endif

class GLTestContext : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A new context made current (the old one, if any, destroyed), with the layer's tables and the
    // debug recorder; false when it cannot be made. Messages received so far are kept.
    bool OpenContext();
    // Error-type debug messages received so far (the test may take them, expecting one).
    std::vector<std::string> TakeDebugErrors();

    std::unique_ptr<HeadlessGLContext> context;
    bool ready = false;
};

// Sets the fixture up or ends the test (failing without a context unless CORVA_ALLOW_NO_GL=1).
#define CORVA_GL_TEST_READY()                                                                            \
    do                                                                                                   \
    {                                                                                                    \
        CORVA_REQUIRE_GL(*context);                                                                      \
        ASSERT_TRUE(ready) << "the GL debug output could not be turned on";                             \
    } while (0)
