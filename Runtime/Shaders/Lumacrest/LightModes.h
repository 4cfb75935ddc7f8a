#pragma once
// The light modes by which the render loops pick passes (value of a pass's LightMode tag,
// compared without regard to ASCII case), and the named render queues of the Queue tag.

namespace Lumacrest
{
enum LightMode
{
    kLightModeAlways = 0,
    kLightModeVertex = 1,
    kLightModeVertexLM = 2,
    kLightModeVertexLMRGBM = 3,
    kLightModeForwardBase = 4,
    kLightModeForwardAdd = 5,
    kLightModePrepassBase = 6,
    kLightModePrepassFinal = 7,
    kLightModeShadowCaster = 8,
    kLightModeShadowCollector = 9,
    kLightModeCount = 10,
};

// "ALWAYS" .. "SHADOWCOLLECTOR"; null outside 0-9.
const char* GetLightModeName(int lightMode);
// The first light mode whose name equals text ignoring ASCII case; -1 when none does.
int FindLightModeByName(const char* text);

// Queue text: a queue name (ASCII case ignored) alone, or followed by a signed decimal offset
// ("Transparent+1" is 3001). False, out unchanged, when no name gives a value.
bool ParseQueue(const char* text, int& out);

// Tag names and values the runtime model compares, interned once on first use (and again after
// the tag table was emptied).
struct RuntimeTagIDs
{
    int lightMode;
    int queue;
    int ignoreProjector;
    int requireOptions;
    int shadowSupport;
    int forceNoShadowCasting;
    int valueTrue;
    int shadowCasterValue;
    int shadowCollectorValue;
    int vertexLMRGBMValue;
};
const RuntimeTagIDs& GetRuntimeTagIDs();
} // namespace Lumacrest
