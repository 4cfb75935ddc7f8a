/*
 * Tracks which capability bits are granted and carries one request at a time from asking to
 * answer. A request sets m_Requested and m_Pending, a GUI pass shows the dialog and sets
 * m_Presented, and the reply grants the bits if they were shown, then completes the operation. The
 * GUI pass after that removes the dialog.
 */
#include "Runtime/Core/Managers/UserAuthorizationManager.h"

#include <new>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Objects/PPtr.h"

UserAuthorizationManager& GetUserAuthorizationManager()
{
    static UserAuthorizationManager manager;
    return manager;
}

AsyncOperation* UserAuthorizationManager::RequestUserAuthorization(int mode)
{
    if (m_Pending)
    {
        LogEngineMessage("A RequestUserAuthorization is already pending.", 0, "", 69, kLogModeError, 0, 0);
        return new (std::nothrow) UserAuthorizationManagerErrorOperation();
    }
    if (HasUserAuthorization(mode))
        return new (std::nothrow) UserAuthorizationManagerErrorOperation();
    UserAuthorizationManagerOperation* operation = new (std::nothrow) UserAuthorizationManagerOperation(*this);
    if (!operation)
        return nullptr;
    m_Requested = mode;
    m_Presented = false;
    m_Pending = operation;
    // The manager's own reference, released in the reply; the creation reference goes to the
    // caller.
    operation->Retain();
    return operation;
}

void UserAuthorizationManager::ReplyToUserAuthorizationRequest(bool reply, bool)
{
    // A yes counts only once the player has been shown the request; otherwise it is a no.
    if (reply && m_Presented && m_Dialog != 0 && IsObjectAvailable(m_Dialog))
        m_Authorized |= m_Requested;
    // State is cleared before the callback runs: IsDone reads m_Requested, so the operation
    // already reports done, and the callback can make a new request without being refused as
    // pending.
    m_Requested = 0;
    m_Presented = false;
    if (m_Pending)
    {
        UserAuthorizationManagerOperation* operation = m_Pending;
        m_Pending = nullptr;
        operation->InvokeCompletionCallback();
        operation->Release();
    }
}

Corva::Component* UserAuthorizationManager::GetAuthorizationDialog()
{
    if (m_Requested == 0)
    {
        if (m_Dialog != 0 && IsObjectAvailable(m_Dialog) && m_Host)
            m_Host->DestroyDialogObject(m_Dialog);
        m_Dialog = 0;
        return nullptr;
    }
    // An ID whose object has since been destroyed counts as no dialog, so a new one is made.
    if (m_Dialog == 0 || !IsObjectAvailable(m_Dialog))
    {
        m_Dialog = m_Host ? m_Host->CreateDialogObject() : 0;
        if (Object* dialog = PPtr<Corva::GameObject>(m_Dialog).Resolve())
            dialog->SetHideFlags(1);
    }
    Corva::GameObject* dialog = PPtr<Corva::GameObject>(m_Dialog).Resolve();
    if (!dialog)
        return nullptr;
    m_Presented = true;
    return dialog->GetComponentExactClass(114);
}
