#pragma once
// The player loop's once-a-frame call of the scripts' mouse dispatch,
// CorvaEngine.SendMouseEvents.DoSendMouseEvents. The dispatch casts rays through the 3D and the 2D
// physics calls; while either is unregistered the hook does nothing, so frames never raise for a
// call no module provides.

#include <string>
#include <vector>

// True when every call the dispatch makes is among the registered names.
bool MouseDispatchCallsRegistered(const std::vector<std::string>& registered);
// The player loop's sendMouseEvents hook; exceptions are logged.
void SendMouseEventsToScripts(int mouseUsed, int skipRenderTextureCameras);
