/*
 * Keeps one process-wide pointer to the procedural kit in use and hands it out by reference. The
 * pointer starts at a built-in kit that refuses every call, so callers need no null test and learn
 * from the error code that nothing can be linked or rendered.
 */
#include "Platform/ProceduralKit/ProceduralKit.h"

namespace
{
// No procedural system: every call fails and writes nothing.
class UnavailableProceduralKit final : public ProceduralKit
{
public:
    int CreateLinkerContext(void**, uint32_t, int) override { return kProceduralKitUnavailable; }
    int SetLinkerCallback(void*, int, ProceduralKitCollisionCallback) override { return kProceduralKitUnavailable; }
    int CreateLinkerHandle(void**, void*) override { return kProceduralKitUnavailable; }
    int PushAssemblyMemory(void*, const void*, uint32_t) override { return kProceduralKitUnavailable; }
    int CreateOutput(void*, uint32_t*, int, int, int, const ProceduralKitChannelArrangement&) override
    {
        return kProceduralKitUnavailable;
    }
    int SetConstantInput(void*, uint32_t, const int32_t[4]) override { return kProceduralKitUnavailable; }
    int SelectOutputs(void*, int, uint32_t) override { return kProceduralKitUnavailable; }
    int Link(void*, const void**, size_t*) override { return kProceduralKitUnavailable; }
    int ReleaseLinkerHandle(void*) override { return kProceduralKitUnavailable; }
    int ReleaseLinkerContext(void*) override { return kProceduralKitUnavailable; }
    int InitEngineHandle(void**, void*, const void*, size_t, void*) override { return kProceduralKitUnavailable; }
    // A caller that lists inputs until a nonzero answer stops at index 0 and sees none.
    int GetInputDescription(void*, uint32_t, ProceduralKitInputDescription*) override
    {
        return kProceduralKitUnavailable;
    }
    int ReleaseEngineHandle(void*) override { return kProceduralKitUnavailable; }
};

UnavailableProceduralKit s_Unavailable;
ProceduralKit* s_Kit = &s_Unavailable;
}

ProceduralKit& GetProceduralKit()
{
    return *s_Kit;
}

void SetProceduralKit(ProceduralKit* kit)
{
    // Null is mapped to the built-in kit here, which keeps s_Kit non-null. The kit is not owned:
    // it must outlive its use, and the one it replaces is not deleted.
    s_Kit = kit ? kit : &s_Unavailable;
}
