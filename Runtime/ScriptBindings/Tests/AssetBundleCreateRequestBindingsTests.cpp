// The AssetBundleCreateRequest internal calls from C#, over native requests handed to managed
// handles here (no bundle loader hands them out yet).
#include <gtest/gtest.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/GameObjects/DestroyObjectChecked.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Mono/ScriptingObjectWithHandle.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/Player/Preload/AssetBundleCreateRequest.h"
#include "Runtime/ScriptBindings/Tests/BindingsTestSupport.h"

namespace
{
using namespace BindingsTesting;

// Another kind of operation in a request's handle must not be read as a request. Its fields lie
// where a request keeps its bundle and its flag, so reading it as one would show.
class OtherOperation final : public AsyncOperation
{
public:
    bool IsDone() override { return false; }
    float GetProgress() override { return 0.5f; }
    int bait = 0;
    bool flag = true;
};

MonoObject* NewHandle(AsyncOperation* record)
{
    MonoObject* handle = ScriptingObjectNew(MonoTesting::EngineClass("AssetBundleCreateRequest"));
    SetHandleObjectRecord(handle, record);
    return handle;
}

MonoObject* Bundle(MonoObject* handle)
{
    return Call("RendererProbe", "Bundle", {handle});
}

void DisableChecks(MonoObject* handle)
{
    Call("RendererProbe", "DisableChecks", {handle});
}

TEST(AssetBundleCreateRequestCalls, TheBundleAppearsOnceCreatedAndTheChecksCanBeTurnedOff)
{
    EnsureWorld();
    auto* request = new AssetBundleCreateRequest;
    MonoObject* handle = NewHandle(request);
    EXPECT_TRUE(request->GetEnableCompatibilityChecks());
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(nullptr, Bundle(handle)) << "no bundle while its reference is 0";

    Corva::GameObject& bundle = MakeGameObject("bundle");
    request->SetAssetBundleInstanceID(bundle.GetInstanceID());
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(1.0f, request->GetProgress());
    EXPECT_EQ(Wrap(&bundle), Bundle(handle)) << "the created bundle's own wrapper";

    DisableChecks(handle);
    EXPECT_FALSE(request->GetEnableCompatibilityChecks());
    DisableChecks(handle);
    EXPECT_FALSE(request->GetEnableCompatibilityChecks()) << "a second call keeps it off";

    // A bundle destroyed since resolves to nothing.
    DestroyObjectChecked(&bundle, true);
    EXPECT_EQ(nullptr, Bundle(handle));

    // The base class's release gives back the handle's reference and clears the field.
    request->Retain();
    EXPECT_EQ("done", Text(Call("WebProbe", "Destroy", {handle})));
    EXPECT_EQ(1, request->GetReferenceCount());
    EXPECT_EQ(nullptr, GetHandleObjectRecord(handle));
    EXPECT_EQ(nullptr, Bundle(handle));
    request->Release();
}

TEST(AssetBundleCreateRequestCalls, AHandleWithoutARequestAnswersNullAndDoesNothing)
{
    EnsureWorld();
    MonoObject* empty = NewHandle(nullptr);
    EXPECT_EQ(nullptr, Bundle(empty));
    DisableChecks(empty);
    EXPECT_EQ(nullptr, GetHandleObjectRecord(empty));

    Corva::GameObject& live = MakeGameObject("not a bundle");
    auto* other = new OtherOperation;
    other->bait = live.GetInstanceID();
    MonoObject* foreign = NewHandle(other);
    EXPECT_EQ(nullptr, Bundle(foreign));
    DisableChecks(foreign);
    EXPECT_TRUE(other->flag);
    EXPECT_EQ(other, GetHandleObjectRecord(foreign));
    EXPECT_EQ(1, other->GetReferenceCount());
    SetHandleObjectRecord(foreign, nullptr);
    other->Release();
    DestroyObjectChecked(&live, true);
}
} // namespace
