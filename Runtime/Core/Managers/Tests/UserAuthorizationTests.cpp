/*
 * Checks how a permission request moves from asking, through a dialog, to an answer, using a fake
 * host that builds and destroys real registered objects. The manager reaches the host solely
 * through GetAuthorizationDialog, so that call stands for a GUI pass: it makes the dialog while a
 * request is pending and removes it on the first call after the reply. The host's counters and the
 * operations' reference counts show what the manager did and which references it still holds.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/GameObjects/Component.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Managers/Tests/ManagerTestSupport.h"
#include "Runtime/Core/Managers/UserAuthorizationManager.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

namespace
{
using namespace ManagerTesting;

// Makes dialog objects as the scene would: a game object holding the dialog script.
struct FakeDialogHost : UserAuthorizationDialogHost
{
    int created = 0, destroyed = 0;
    bool fail = false;
    int CreateDialogObject() override
    {
        // 0 is the host contract's answer for a dialog that could not be made; created stays
        // unchanged.
        if (fail)
            return 0;
        ++created;
        Object* object = Object::Produce(Corva::GameObject::ClassID, 0, 39, kCreateAndRegister);
        Corva::GameObject* dialog = static_cast<Corva::GameObject*>(object);
        if (Object* script = Object::Produce(kStandInScriptClassID, 0, 39, kCreateAndRegister))
            dialog->AddComponentRaw(*static_cast<Corva::Component*>(script));
        return dialog->GetInstanceID();
    }
    void DestroyDialogObject(int instanceID) override
    {
        ++destroyed;
        Corva::GameObject* dialog = static_cast<Corva::GameObject*>(FindInstanceID(instanceID));
        ASSERT_NE(dialog, nullptr);
        if (dialog->GetComponentCount() > 0)
        {
            // Take the reference before the removal, since index 0 no longer leads to the script
            // afterwards, and detach it before destroying it so the game object is not left
            // listing a dead component.
            Corva::Component& script = dialog->GetComponentAtIndex(0);
            dialog->RemoveComponentAtIndex(0);
            DestroySingleObject(&script);
        }
        DestroySingleObject(dialog);
    }
};

// Passed as the callback's data pointer, so it has to outlive the operation's last use of it; here
// both functions have run by the time the reply returns.
struct Completion
{
    int calls = 0;
    static void Count(Object*, void* data) { ++static_cast<Completion*>(data)->calls; }
    static void Cleanup(void* data) { ++static_cast<Completion*>(data)->cleanups; }
    int cleanups = 0;
};

// Each test gets its own manager rather than the shared one, so bits granted in one test cannot
// satisfy a request in another.
class UserAuthorization : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureClassesInitialized();
        manager.SetDialogHost(&host);
    }
    UserAuthorizationManager manager;
    FakeDialogHost host;
};

TEST_F(UserAuthorization, NothingIsGrantedWithoutTheDialogsAnswer)
{
    // A mask needs all its bits granted: 3 would need both 1 and 2, while 0 asks for nothing and
    // passes even with no grants.
    EXPECT_FALSE(manager.HasUserAuthorization(1));
    EXPECT_FALSE(manager.HasUserAuthorization(3));
    EXPECT_TRUE(manager.HasUserAuthorization(0));

    AsyncOperation* operation = manager.RequestUserAuthorization(1);
    ASSERT_NE(operation, nullptr);
    EXPECT_FALSE(operation->IsDone());
    EXPECT_EQ(operation->GetReferenceCount(), 2) << "the caller's and the manager's";
    // The requesting script answering for itself, before any dialog was shown, grants nothing.
    manager.ReplyToUserAuthorizationRequest(true, true);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FALSE(manager.HasUserAuthorization(1));
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    operation->Release();
    EXPECT_EQ(manager.GetAuthorizationDialog(), nullptr);
    EXPECT_EQ(host.created, 0);
}

TEST_F(UserAuthorization, RequestDialogAndReply)
{
    AsyncOperation* operation = manager.RequestUserAuthorization(4);
    ASSERT_NE(operation, nullptr);
    Completion completion;
    operation->SetCompletionCallback(&Completion::Count, nullptr, &completion, &Completion::Cleanup);
    EXPECT_EQ(manager.GetUserAuthorizationRequestMode(), 4);
    EXPECT_FALSE(manager.HasUserAuthorization(4));

    // The GUI pass makes the dialog once, hidden, and hands out its script.
    Corva::Component* script = manager.GetAuthorizationDialog();
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->GetClassID(), kStandInScriptClassID);
    Object* dialog = FindInstanceID(manager.GetDialogInstanceID());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetHideFlags(), 1);
    EXPECT_EQ(manager.GetAuthorizationDialog(), script);
    EXPECT_EQ(host.created, 1);

    // A second request while one is pending: logged, answered done, the first undisturbed.
    ScopedConsoleCapture capture;
    AsyncOperation* second = manager.RequestUserAuthorization(8);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsDone());
    EXPECT_EQ(second->GetProgress(), 0.0f);
    EXPECT_EQ(capture.Count("A RequestUserAuthorization is already pending."), 1u);
    EXPECT_EQ(manager.GetUserAuthorizationRequestMode(), 4);
    second->Release();

    manager.ReplyToUserAuthorizationRequest(true, false);
    EXPECT_TRUE(manager.HasUserAuthorization(4));
    EXPECT_EQ(manager.GetUserAuthorizationRequestMode(), 0);
    EXPECT_TRUE(operation->IsDone());
    // Checked before the caller's Release, while the operation is still alive, so the cleanup must
    // come from the completion and not from destruction.
    EXPECT_EQ(completion.calls, 1);
    EXPECT_EQ(completion.cleanups, 1);
    operation->Release();

    // The next GUI pass removes the dialog.
    EXPECT_EQ(manager.GetAuthorizationDialog(), nullptr);
    EXPECT_EQ(host.destroyed, 1);
    EXPECT_EQ(manager.GetDialogInstanceID(), 0);

    // Granted bits answer at once with an operation that is already done, and show nothing.
    AsyncOperation* again = manager.RequestUserAuthorization(4);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsDone());
    EXPECT_EQ(again->GetReferenceCount(), 1);
    again->Release();
    EXPECT_EQ(manager.GetAuthorizationDialog(), nullptr);
    EXPECT_EQ(host.created, 1);
}

TEST_F(UserAuthorization, RefusalCompletesWithoutGranting)
{
    AsyncOperation* operation = manager.RequestUserAuthorization(2);
    ASSERT_NE(manager.GetAuthorizationDialog(), nullptr);
    manager.ReplyToUserAuthorizationRequest(false, true);
    EXPECT_FALSE(manager.HasUserAuthorization(2));
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(manager.GetUserAuthorizationRequestMode(), 0);
    operation->Release();
    // This pass clears the first dialog. Without it the next request would find that dialog still
    // available and reuse it, and host.fail would not be consulted.
    manager.GetAuthorizationDialog();
    EXPECT_EQ(host.destroyed, 1);

    // A dialog that cannot be made leaves the request pending and nothing shown.
    host.fail = true;
    AsyncOperation* next = manager.RequestUserAuthorization(2);
    EXPECT_EQ(manager.GetAuthorizationDialog(), nullptr);
    // Failing to show a dialog does not end the request: the requested mode is still 2, and IsDone
    // waits for 0.
    EXPECT_FALSE(next->IsDone());
    manager.ReplyToUserAuthorizationRequest(true, false);
    EXPECT_FALSE(manager.HasUserAuthorization(2)) << "no dialog was shown, so no answer came from one";
    next->Release();
}
} // namespace
