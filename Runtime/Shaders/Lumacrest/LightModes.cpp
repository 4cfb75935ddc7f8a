/*
 * Turns the text of shader tags into the numbers the renderer compares. Light mode names and queue
 * names are looked up in fixed tables, with ASCII case ignored, and ParseQueue adds an optional
 * offset to the queue it finds. The tag IDs are kept in one process-wide record that
 * GetRuntimeTagIDs refills whenever the tag table's generation differs from the one it was filled
 * for.
 */
#include "Runtime/Shaders/Lumacrest/LightModes.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Shaders/Lumacrest/ShaderTags.h"

namespace Lumacrest
{
namespace
{
// Indexed by the LightMode values, so the order here must match that enum.
const char* const kLightModeNames[kLightModeCount] = {
    "ALWAYS",      "VERTEX",       "VERTEXLM",     "VERTEXLMRGBM", "FORWARDBASE",
    "FORWARDADD",  "PREPASSBASE",  "PREPASSFINAL", "SHADOWCASTER", "SHADOWCOLLECTOR",
};

struct NamedQueue
{
    const char* name;
    int queue;
};
const NamedQueue kNamedQueues[] = {
    {"BACKGROUND", 1000}, {"GEOMETRY", 2000}, {"ALPHATEST", 2450}, {"TRANSPARENT", 3000}, {"OVERLAY", 4000},
};

int s_TagIDsGeneration = -1;
RuntimeTagIDs s_TagIDs;
} // namespace

const char* GetLightModeName(int lightMode)
{
    return lightMode >= 0 && lightMode < kLightModeCount ? kLightModeNames[lightMode] : nullptr;
}

int FindLightModeByName(const char* text)
{
    if (text == nullptr)
        return -1;
    for (int i = 0; i < kLightModeCount; ++i)
        if (StrICmp(text, kLightModeNames[i]) == 0)
            return i;
    return -1;
}

bool ParseQueue(const char* text, int& out)
{
    if (text == nullptr)
        return false;
    std::string upper(text);
    // Plain ASCII arithmetic keeps the result independent of the C locale, unlike toupper.
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = (char)(c - 'a' + 'A');
    for (const NamedQueue& named : kNamedQueues)
    {
        const size_t nameLength = std::strlen(named.name);
        // Only the start of the text has to match, which leaves the offset for the code below.
        if (upper.size() < nameLength || upper.compare(0, nameLength, named.name) != 0)
            continue;
        if (upper.size() == nameLength)
        {
            out = named.queue;
            return true;
        }
        // A signed decimal number after the name; without a digit this name gives nothing.
        const char* p = upper.c_str() + nameLength;
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')
            ++p;
        bool negative = false;
        // The digits must follow the sign directly: "Geometry -100" gives 1900, while "Geometry -
        // 100" is refused.
        if (*p == '+' || *p == '-')
            negative = *p++ == '-';
        if (!std::isdigit((unsigned char)*p))
            continue;
        long long number = 0;
        while (std::isdigit((unsigned char)*p))
        {
            // Saturate instead of overflowing on an absurdly long offset.
            if (number < 0x7FFFFFFF)
                number = number * 10 + (*p - '0');
            ++p;
        }
        // The loop can overshoot by one step, at most to 21474836469, which still fits the long
        // long and is cut back here.
        if (number > 0x7FFFFFFF)
            number = 0x7FFFFFFF;
        // The sum is done in 64 bits: "Overlay+2147483647" makes 2147487647, which is then held at
        // 2147483647.
        long long value = named.queue + (negative ? -number : number);
        if (value > 0x7FFFFFFF)
            value = 0x7FFFFFFF;
        if (value < -0x7FFFFFFFLL - 1)
            value = -0x7FFFFFFFLL - 1;
        out = (int)value;
        return true;
    }
    return false;
}

const RuntimeTagIDs& GetRuntimeTagIDs()
{
    if (s_TagIDsGeneration != GetShaderTagTableGeneration())
    {
        s_TagIDs.lightMode = GetShaderTagID("LightMode");
        s_TagIDs.queue = GetShaderTagID("Queue");
        s_TagIDs.ignoreProjector = GetShaderTagID("IgnoreProjector");
        s_TagIDs.requireOptions = GetShaderTagID("RequireOptions");
        s_TagIDs.shadowSupport = GetShaderTagID("ShadowSupport");
        s_TagIDs.forceNoShadowCasting = GetShaderTagID("ForceNoShadowCasting");
        s_TagIDs.valueTrue = GetShaderTagID("true");
        s_TagIDs.shadowCasterValue = GetShaderTagID("SHADOWCASTER");
        s_TagIDs.shadowCollectorValue = GetShaderTagID("SHADOWCOLLECTOR");
        s_TagIDs.vertexLMRGBMValue = GetShaderTagID("VertexLMRGBM");
        // Stored last, after the IDs have been looked up again in the present table.
        s_TagIDsGeneration = GetShaderTagTableGeneration();
    }
    return s_TagIDs;
}
} // namespace Lumacrest
