#pragma once
// The asynchronous creation of an asset bundle as scripts see it: the bundle's reference, 0
// until the bundle exists, and whether its compatibility with this player is checked. Done once
// the bundle has been handed over.

#include "Runtime/Core/Managers/AsyncOperation.h"

class AssetBundleCreateRequest final : public AsyncOperation
{
public:
    bool IsDone() override;
    float GetProgress() override;

    // The instance ID of the created bundle.
    int GetAssetBundleInstanceID() const { return m_AssetBundle; }
    void SetAssetBundleInstanceID(int instanceID) { m_AssetBundle = instanceID; }
    bool GetEnableCompatibilityChecks() const { return m_EnableCompatibilityChecks; }
    void DisableCompatibilityChecks() { m_EnableCompatibilityChecks = false; }

private:
    int m_AssetBundle = 0;
    bool m_EnableCompatibilityChecks = true;
};
