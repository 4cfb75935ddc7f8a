// CorvaEngine.AsyncOperation: giving back the managed object's reference to its operation.
#include <mono/metadata/object.h>

#include "Runtime/Core/Managers/AsyncOperation.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/Mono/MainThreadReleaseQueue.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"

namespace
{
void ReleaseOperation(void* record)
{
    static_cast<AsyncOperation*>(record)->Release();
}

// The field is cleared, so a second call (a dispose, then the finaliser) raises instead of
// releasing the operation twice. The finaliser thread's release waits for the main thread.
void AsyncOperation_InternalDestroy(MonoObject* self)
{
    AsyncOperation* operation = GetHandleRecordOrRaise<AsyncOperation>(self, "GetRef");
    SetHandleObjectRecord(self, nullptr);
    ReleaseOnMainThread(&ReleaseOperation, operation);
}

const InternalCallEntry kAsyncOperationCalls[] = {
    {"CorvaEngine.AsyncOperation::InternalDestroy", (const void*)&AsyncOperation_InternalDestroy},
};
} // namespace

void AddAsyncOperationBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kAsyncOperationCalls));
}
