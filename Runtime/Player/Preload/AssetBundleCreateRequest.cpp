/*
 * Derives completion and progress, either 0 or 1, from the bundle ID alone.
 */
#include "Runtime/Player/Preload/AssetBundleCreateRequest.h"

bool AssetBundleCreateRequest::IsDone()
{
    return m_AssetBundle != 0;
}

float AssetBundleCreateRequest::GetProgress()
{
    return IsDone() ? 1.0f : 0.0f;
}
