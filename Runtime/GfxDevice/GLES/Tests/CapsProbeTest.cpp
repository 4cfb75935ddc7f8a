/*
 * Gathers the context's space-separated extension names into a set and reads its integer limits,
 * so that a probe's record can be compared with the context itself.
 */
#include "Runtime/GfxDevice/GLES/Tests/CapsProbeTest.h"

#include <GLES2/gl2.h>

#include <sstream>

#include "Runtime/Core/Logging/Tests/LogCapture.h"

void CapsProbeTest::SetUp()
{
    GLCapsTestContext::SetUp();
    // Without a ready context there is no extension string to split.
    if (!ready)
        return;
    std::istringstream words(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
    for (std::string word; words >> word;)
        extensions.insert(word);
}

int CapsProbeTest::Integer(unsigned pname)
{
    GLint value = 0;
    glGetIntegerv(pname, &value);
    return value;
}

GraphicsCaps CapsProbeTest::ProbeQuietly(void (*probe)(GraphicsCaps&))
{
    // Lives until the return, so it covers the whole probe.
    CoreTesting::LogCapture quiet;
    GraphicsCaps caps;
    probe(caps);
    return caps;
}
