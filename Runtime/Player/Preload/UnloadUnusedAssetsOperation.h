#pragma once
// The asynchronous sweep of assets nothing references: no loading work, the sweep itself runs
// in its main-thread integration.

#include "Runtime/Player/Preload/PreloadManagerOperation.h"

class UnloadUnusedAssetsOperation final : public PreloadManagerOperation
{
public:
    void Perform() override {}
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() override { return true; }
};

// Queues a sweep on the preload manager; the caller owns the returned reference.
AsyncOperation* UnloadUnusedAssetsAsync();
