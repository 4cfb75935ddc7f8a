// CorvaEngine.AssetBundleCreateRequest: the created bundle and its compatibility check. The
// handle's first field holds the operation, as for every AsyncOperation; a handle without one
// (or holding another kind of operation) answers null and changes nothing.
#include <mono/metadata/object.h>

#include "Runtime/Player/Preload/AssetBundleCreateRequest.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"

namespace
{
AssetBundleCreateRequest* Request(MonoObject* self)
{
    return dynamic_cast<AssetBundleCreateRequest*>(static_cast<AsyncOperation*>(GetHandleObjectRecord(self)));
}

MonoObject* AssetBundleCreateRequest_get_assetBundle(MonoObject* self)
{
    AssetBundleCreateRequest* request = Request(self);
    if (!request || request->GetAssetBundleInstanceID() == 0)
        return nullptr;
    return ScriptingWrapperForPPtr(request->GetAssetBundleInstanceID());
}

void AssetBundleCreateRequest_DisableCompatibilityChecks(MonoObject* self)
{
    if (AssetBundleCreateRequest* request = Request(self))
        request->DisableCompatibilityChecks();
}

const InternalCallEntry kAssetBundleCreateRequestCalls[] = {
    {"CorvaEngine.AssetBundleCreateRequest::get_assetBundle", (const void*)&AssetBundleCreateRequest_get_assetBundle},
    {"CorvaEngine.AssetBundleCreateRequest::DisableCompatibilityChecks",
     (const void*)&AssetBundleCreateRequest_DisableCompatibilityChecks},
};
} // namespace

void AddAssetBundleCreateRequestBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kAssetBundleCreateRequestCalls));
}
