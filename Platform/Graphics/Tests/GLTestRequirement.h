#pragma once
// The one rule every test that draws with GL follows: when no headless GL ES context opens the test
// fails, so a machine without a display cannot turn the GL checks into passes. Only a person who knows
// there is no Mesa here sets CORVA_ALLOW_NO_GL=1 to make them skip instead.

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "Platform/Graphics/HeadlessGLContext.h"

// True when the environment allows GL tests to skip for want of a display.
inline bool GLMayBeMissing()
{
    const char* allow = std::getenv("CORVA_ALLOW_NO_GL");
    return allow != nullptr && std::strcmp(allow, "1") == 0;
}

// Use at the top of a test body with the test's HeadlessGLContext.
#define CORVA_REQUIRE_GL(gl)                                                                             \
    do                                                                                                   \
    {                                                                                                    \
        if (!(gl).Valid())                                                                               \
        {                                                                                                \
            if (GLMayBeMissing())                                                                        \
                GTEST_SKIP() << "no headless GL ES context (CORVA_ALLOW_NO_GL=1): " << (gl).Error();    \
            else                                                                                         \
                FAIL() << "no headless GL ES context: " << (gl).Error()                                  \
                       << " (EGL_PLATFORM=surfaceless with Mesa is needed; CORVA_ALLOW_NO_GL=1 skips)";  \
        }                                                                                                \
    } while (0)
