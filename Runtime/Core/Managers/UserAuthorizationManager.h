#pragma once
// Capabilities a script asks the player to grant, named by bits of a mask. At most one request
// is pending; a dialog object presents it during the GUI passes and answers through
// ReplyToUserAuthorizationRequest.

#include "Runtime/Core/Managers/AsyncOperation.h"

namespace Corva
{
class Component;
}

// Nothing is granted before the player has answered a request for it.
constexpr int kInitiallyAuthorizedModes = 0;

// What the manager needs of the scene to present a request: a dialog game object (a Transform
// and the dialog script) made and destroyed on demand.
class UserAuthorizationDialogHost
{
public:
    virtual ~UserAuthorizationDialogHost() = default;
    // The instance ID of the new dialog object, 0 when it could not be made.
    virtual int CreateDialogObject() = 0;
    virtual void DestroyDialogObject(int instanceID) = 0;
};

class UserAuthorizationManager
{
public:
    class UserAuthorizationManagerErrorOperation : public AsyncOperation
    {
    public:
        bool IsDone() override { return true; }
        float GetProgress() override { return 0.0f; }
    };

    class UserAuthorizationManagerOperation : public AsyncOperation
    {
    public:
        explicit UserAuthorizationManagerOperation(UserAuthorizationManager& manager) : m_Manager(manager) {}
        bool IsDone() override { return m_Manager.GetUserAuthorizationRequestMode() == 0; }
        float GetProgress() override { return 0.0f; }

    private:
        UserAuthorizationManager& m_Manager;
    };

    // The caller owns one reference of the result; null when it could not be allocated.
    AsyncOperation* RequestUserAuthorization(int mode);
    bool HasUserAuthorization(int mode) const { return (mode & m_Authorized) == mode; }
    // Grants only what the dialog presented to the player; remember is accepted and ignored.
    void ReplyToUserAuthorizationRequest(bool reply, bool remember);
    int GetUserAuthorizationRequestMode() const { return m_Requested; }
    // Called once per GUI pass: makes or destroys the dialog object and hands out its script.
    Corva::Component* GetAuthorizationDialog();

    void SetDialogHost(UserAuthorizationDialogHost* host) { m_Host = host; }
    int GetDialogInstanceID() const { return m_Dialog; }

private:
    int m_Authorized = kInitiallyAuthorizedModes;
    int m_Requested = 0;
    UserAuthorizationManagerOperation* m_Pending = nullptr;
    int m_Dialog = 0;
    // Set once the dialog of the pending request exists, so that an answer can come from it.
    bool m_Presented = false;
    UserAuthorizationDialogHost* m_Host = nullptr;
};

UserAuthorizationManager& GetUserAuthorizationManager();
