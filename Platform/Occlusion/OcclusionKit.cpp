#include "Platform/Occlusion/OcclusionKit.h"

#include "Platform/Occlusion/NoDataOcclusionKit.h"

namespace
{
NoDataOcclusionKit s_NoDataKit;
// The one installed kit: the no-data backend, or the one a test installed.
OcclusionKit* s_Kit = &s_NoDataKit;
}  // namespace

OcclusionKit& GetOcclusionKit()
{
    return *s_Kit;
}

void SetOcclusionKit(OcclusionKit* kit)
{
    s_Kit = kit ? kit : &s_NoDataKit;
}
