// CorvaEngine.iPhone: the generation code of the device description's model (0 for a model the
// device table does not know).
#include "Classes/EnginePlatform/DeviceBindings.h"

#include "Classes/EnginePlatform/SystemInformation.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"

namespace
{
int iPhone_get_generation()
{
    return GetDeviceGenerationCode();
}

const InternalCallEntry kDeviceCalls[] = {
    {"CorvaEngine.iPhone::get_generation", (const void*)&iPhone_get_generation},
};
} // namespace

void AddDeviceBindings()
{
    static bool added = false;
    if (added)
        return;
    added = true;
    AddInternalCallTable(MakeInternalCallTable(kDeviceCalls));
}
