// The guard against two real GL ES contexts on the headless EGL display: each scope has its
// context current and the one before comes back, also when there was none.
#include <gtest/gtest.h>

#include <EGL/egl.h>

#include "Classes/ContextSwitchGuard.h"
#include "Platform/Graphics/Tests/GLTestRequirement.h"

namespace
{
TEST(ContextSwitchGuard, SwitchesForItsScopeAndRestoresThePreviousContext)
{
    HeadlessGLContext gl;
    CORVA_REQUIRE_GL(gl);
    const EGLDisplay display = eglGetCurrentDisplay();
    const EGLContext first = eglGetCurrentContext();
    ASSERT_NE(first, EGL_NO_CONTEXT);
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    const EGLContext second = eglCreateContext(display, nullptr, EGL_NO_CONTEXT, attributes);
    ASSERT_NE(second, EGL_NO_CONTEXT);

    {
        ContextSwitchGuard guard(second);
        EXPECT_EQ(eglGetCurrentContext(), second);
        {
            // The context already current: nothing changes, before or after.
            ContextSwitchGuard same(second);
            EXPECT_EQ(eglGetCurrentContext(), second);
        }
        EXPECT_EQ(eglGetCurrentContext(), second);
        {
            ContextSwitchGuard back(first);
            EXPECT_EQ(eglGetCurrentContext(), first);
        }
        EXPECT_EQ(eglGetCurrentContext(), second) << "the inner guard did not restore the outer one's context";
    }
    EXPECT_EQ(eglGetCurrentContext(), first);
    {
        ContextSwitchGuard none(nullptr);
        EXPECT_EQ(eglGetCurrentContext(), first) << "a guard without a context unbound the current one";
    }
    EXPECT_EQ(eglGetCurrentContext(), first);

    // With no context current, the guard's end leaves none current again.
    ASSERT_TRUE(eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT));
    {
        ContextSwitchGuard guard(second);
        EXPECT_EQ(eglGetCurrentContext(), second);
    }
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);

    eglDestroyContext(display, second);
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, first);
}
} // namespace
