/*
 * Allocates the sweep operation and queues it; when its turn comes the sweep runs synchronously,
 * and only then are full progress and completion reported.
 */
#include "Runtime/Player/Preload/UnloadUnusedAssetsOperation.h"

#include "Runtime/Player/AssetUnloading/UnloadUnusedAssets.h"
#include "Runtime/Player/Preload/PreloadManager.h"

void UnloadUnusedAssetsOperation::IntegrateMainThread()
{
    UnloadUnusedAssets(true);
    SetProgress(1.0f);
    SetDone();
}

AsyncOperation* UnloadUnusedAssetsAsync()
{
    auto* operation = new UnloadUnusedAssetsOperation;
    GetPreloadManager().AddToQueue(operation);
    return operation;
}
