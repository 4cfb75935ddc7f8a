/*
 * Keeps one completion callback and finishes it either by invoking it or by only cleaning up. Both
 * ways clear m_Callback, which marks a completion as pending, so a second call does nothing.
 */
#include "Runtime/Core/Managers/AsyncOperation.h"

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

void AsyncOperation::SetCompletionCallback(CompletionCallback callback, Object* component, void* userData,
                                           CleanupCallback cleanup)
{
    m_Callback = callback;
    m_TargetComponent = component ? component->GetInstanceID() : 0;
    m_UserData = userData;
    m_Cleanup = cleanup;
}

void AsyncOperation::InvokeCompletionCallback()
{
    if (!m_Callback)
        return;
    // An operation given no component still completes; one whose component went does not.
    Object* component = m_TargetComponent != 0 ? InstanceIDToObjectThreadSafe(m_TargetComponent) : nullptr;
    if (m_TargetComponent == 0 || component)
        m_Callback(component, m_UserData);
    // Runs even when the callback was skipped for a destroyed component.
    if (m_Cleanup)
        m_Cleanup(m_UserData);
    m_Callback = nullptr;
}

void AsyncOperation::CleanupCompletionCallback()
{
    if (!m_Callback)
        return;
    if (m_Cleanup)
        m_Cleanup(m_UserData);
    // Without a callback set, the clean-up never runs.
    m_Callback = nullptr;
}
