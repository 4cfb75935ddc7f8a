/*
 * Checks when the engine refuses to destroy an object, in which order a hierarchy is prepared and
 * freed, and what happens when hooks interfere halfway. Further tests cover lookups by tag, the
 * main camera, component searches along a hierarchy, broadcasts and the finishing of a new object.
 * Tests build objects through ComponentTestSupport, install hooks that act as script code, then
 * compare captured log lines, recorded events and instance-ID lookups, where a null lookup means
 * the object is gone. The event lists and the flag against immediate destruction outlive a single
 * test, so they are cleared before use or reset afterwards.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/GameObjects/AddComponent.h"
#include "Runtime/Core/GameObjects/DestroyObjectChecked.h"
#include "Runtime/Core/GameObjects/GameObjectDestruction.h"
#include "Runtime/Core/GameObjects/GameObjectQueries.h"
#include "Runtime/Core/GameObjects/Tests/ComponentTestSupport.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

namespace
{
using namespace ComponentTesting;
using Corva::Component;
using Corva::GameObject;

class DestroyObjectTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureComponentTestClasses(); }
    void TearDown() override
    {
        // A test that stops early could leave the flag set for the next one. A ScopedHost in the
        // test body has already been removed at this point, so the cleanup below runs without a
        // scripting host.
        SetDisallowImmediateDestroy(0);
        DestroyEverything();
    }
};

Component& Add(GameObject& gameObject, int classID)
{
    std::string error;
    // Takes the engine's own path, which also adds required components: a HingeJoint brings a
    // Rigidbody with it. No managed class is passed, so tests that need a script component make
    // the call themselves.
    Component* component = AddComponentWithRequirements(gameObject, classID, nullptr, &error);
    EXPECT_NE(component, nullptr) << error;
    return *component;
}

StandInComponent& AddStandIn(GameObject& gameObject, int classID)
{
    // Gives access to m_Hooks; valid only for IDs registered with StandInComponent or a type
    // derived from it.
    return static_cast<StandInComponent&>(Add(gameObject, classID));
}

// Every unregistration, in order, by the label given to the object.
std::vector<std::string>& Unregistered()
{
    // Shared by the whole process, so a test clears it before the destruction it wants to record.
    static std::vector<std::string> names;
    return names;
}

void RecordDestroyed(void* userData, Object*, int kind)
{
    // userData points to the label string, which must outlive the object it was registered for.
    // Other event kinds are ignored.
    if (kind == kObjectEventDestroyed)
        Unregistered().push_back(*static_cast<std::string*>(userData));
}

TEST_F(DestroyObjectTest, EveryRefusalLogsItsTextAndKeepsTheObject)
{
    // Each case prepares a fresh game object and picks the victim; the loop then applies the same
    // checks to it.
    struct Case
    {
        const char* what;
        std::function<Object*(GameObject&)> arrange;  // answers the object to destroy
        const char* message;
    };
    const Case cases[] = {
        {"a transform", [](GameObject& g) { return g.GetTransform(); },
         "Can't destroy Transform component of 'G'. If you want to destroy the game object, please call 'Destroy' on the game object instead. Destroying the transform component is not allowed."},
        {"a rigidbody a joint depends on",
         [](GameObject& g) {
             // Adding the joint creates the Rigidbody it needs, and that implicit component is the
             // victim.
             Add(g, kHingeJoint);
             return g.GetComponentExactClass(kRigidbody);
         },
         "Can't remove Rigidbody because HingeJoint depends on it"},
        {"a game object during a physics callback",
         [](GameObject& g) {
             // Stays set when the lambda returns, so that it covers the destruction in the loop.
             SetDisallowImmediateDestroy(1);
             return &g;
         },
         "Destroying GameObjects immediately is not permitted during physics trigger/contact, animation event callbacks or OnValidate. You must use Destroy instead."},
        {"a component during a physics callback",
         [](GameObject& g) {
             Component& camera = Add(g, kCamera);
             SetDisallowImmediateDestroy(1);
             return &camera;
         },
         "Destroying components immediately is not permitted during physics trigger/contact, animation event callbacks or OnValidate. You must use Destroy instead."},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        GameObject& gameObject = GameObjectTesting::MakeGameObject("G");
        Object* victim = test.arrange(gameObject);
        const int victimID = victim->GetInstanceID();
        const int gameObjectID = gameObject.GetInstanceID();
        // Taken after arrange, so components added there are included and only a loss through the
        // refused destruction would change the count.
        const int components = gameObject.GetComponentCount();
        CoreTesting::LogCapture log;
        DestroyObjectChecked(victim, false);
        // Cleared at once, or the following cases would be refused for this reason instead of
        // their own.
        SetDisallowImmediateDestroy(0);
        EXPECT_EQ(log.Count(test.message), 1);
        // Comparing the lookup with the old pointer shows that the same object is still
        // registered, without reading through a pointer that might be stale.
        EXPECT_EQ(FindInstanceID(victimID), victim);
        EXPECT_EQ(FindInstanceID(gameObjectID), &gameObject);
        EXPECT_EQ(gameObject.GetComponentCount(), components);
    }
}

TEST_F(DestroyObjectTest, DestroyingDuringActivationIsRefused)
{
    GameObject& gameObject = GameObjectTesting::MakeGameObject("G");
    StandInComponent& camera = AddStandIn(gameObject, kCamera);
    StandInComponent& listener = AddStandIn(gameObject, kAudioListener);
    CoreTesting::LogCapture log;
    // Runs inside SetActive(false), while the game object is halfway through its change. It tries
    // the object itself and then a sibling component, which have separate messages.
    camera.m_Hooks.onDeactivate = [&](Component&, int) {
        DestroyObjectChecked(&gameObject, false);
        DestroyObjectChecked(&listener, false);
    };
    gameObject.SetActive(false);
    // The hook captures locals by reference, so it must not stay installed until TearDown destroys
    // the camera after they are gone.
    camera.m_Hooks.onDeactivate = nullptr;
    EXPECT_EQ(log.Count("Cannot destroy GameObject while it is being activated or deactivated."), 1);
    EXPECT_EQ(log.Count("Cannot destroy Component while GameObject is being activated or deactivated."), 1);
    // Transform, camera and listener: neither attempt removed anything.
    EXPECT_EQ(gameObject.GetComponentCount(), 3);

    // A child of an object being (de)activated may not go either.
    GameObject& child = GameObjectTesting::MakeGameObject("Child");
    child.GetTransform()->SetParent(gameObject.GetTransform());
    camera.m_Hooks.onDeactivate = [&](Component&, int) { DestroyObjectChecked(&child, false); };
    // The object is inactive from the first part; without this, the next SetActive(false) would
    // have nothing to deactivate and the hook would not run.
    gameObject.SetActive(true);
    // Drops the message from the first part, which has the same text and would make the count
    // below 2.
    log.Clear();
    gameObject.SetActive(false);
    camera.m_Hooks.onDeactivate = nullptr;
    EXPECT_EQ(log.Count("Cannot destroy GameObject while it is being activated or deactivated."), 1);
    EXPECT_EQ(child.GetTransform()->GetParent(), gameObject.GetTransform());
}

TEST_F(DestroyObjectTest, DestroyingAgainFromTheDestroyStepIsRefused)
{
    ScopedHost scripted;
    ScriptingClass& player = scripted.host.AddScriptClass("Player");
    GameObject& gameObject = GameObjectTesting::MakeGameObject("G");
    std::string error;
    // Add passes no managed class, so the script component is created directly with Player.
    auto* behaviour = static_cast<StandInBehaviour*>(AddComponentWithRequirements(gameObject, kMonoBehaviour, &player, &error));
    ASSERT_NE(behaviour, nullptr) << error;
    StandInComponent& camera = AddStandIn(gameObject, kCamera);
    const int gameObjectID = gameObject.GetInstanceID();
    CoreTesting::LogCapture log;
    // The script's OnDisable and OnDestroy run from the destroy step.
    behaviour->m_Hooks.onBeforeDestroy = [&](Component& self) {
        // Three different targets are tried from one hook: the owner, the component whose step is
        // running, and a sibling. Destruction of the owner covers them all, so each is refused.
        DestroyObjectChecked(&gameObject, false);
        DestroyObjectChecked(&self, false);
        DestroyObjectChecked(&camera, false);
    };
    DestroyObjectChecked(&gameObject, false);
    // One line for each attempt in the hook.
    EXPECT_EQ(log.Count("Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy."), 3);
    EXPECT_EQ(FindInstanceID(gameObjectID), nullptr) << "the first destruction still completes";
}

TEST_F(DestroyObjectTest, DependantsAndTwins)
{
    ScopedHost scripted;
    ScriptedHost& host = scripted.host;
    GameObject& gameObject = GameObjectTesting::MakeGameObject("G");
    Component& rigidbody = Add(gameObject, kRigidbody);
    Add(gameObject, kHingeJoint);
    Add(gameObject, kHingeJoint);
    std::string message;
    EXPECT_FALSE(CanRemoveComponent(rigidbody, -1, &message));
    // The text names each dependent component, so two joints of the same class appear twice.
    EXPECT_EQ(message, "Can't remove Rigidbody because HingeJoint, HingeJoint depends on it");

    // A second component of exactly the same class lifts the refusal.
    auto* twin = static_cast<Component*>(Object::Produce(kRigidbody, 0, kMemBaseObject, kCreateAndRegister));
    // Produced and attached by hand, which bypasses the requirement handling in Add.
    gameObject.AddComponentInternal(*twin);
    EXPECT_TRUE(CanRemoveComponent(rigidbody, -1, &message));
    // Success empties the text left by the earlier refusal.
    EXPECT_EQ(message, "");
    DestroyObjectChecked(twin, false);
    // With the twin gone, the Rigidbody is again the only one the joints can rely on.
    EXPECT_FALSE(CanRemoveComponent(rigidbody, -1, &message));

    // Requirements of an abstract base never block: the filter requires AudioBehaviour, not AudioSource.
    GameObject& audio = GameObjectTesting::MakeGameObject("Audio");
    Component& source = Add(audio, kAudioSource);
    Add(audio, kAudioLowPassFilter);
    EXPECT_TRUE(CanRemoveComponent(source, -1, &message));
    const int sourceID = source.GetInstanceID();
    // Goes through the real destruction as well, to show that it agrees with CanRemoveComponent.
    DestroyObjectChecked(&source, false);
    EXPECT_EQ(FindInstanceID(sourceID), nullptr);

    // A script's declared requirement names the script; another component meeting it, or a
    // replacement of a class that does, lifts it.
    ScriptingClass& mover = host.AddScriptClass("Mover");
    mover.declaresRequirements = true;
    // Requirements are managed classes, so the camera is given as the host's class for its native
    // ID.
    mover.required = {host.NativeClass(kCamera)};
    GameObject& scripted_ = GameObjectTesting::MakeGameObject("S");
    // Added before the script, so this camera is the one that meets the requirement.
    Component& camera = Add(scripted_, kCamera);
    std::string error;
    ASSERT_NE(AddComponentWithRequirements(scripted_, kMonoBehaviour, &mover, &error), nullptr) << error;
    EXPECT_FALSE(CanRemoveComponent(camera, -1, &message));
    EXPECT_EQ(message, "Can't remove Camera because Mover (Script) depends on it");
    // The second argument is the class that would replace the component: a Camera (20) still
    // satisfies Mover, a Rigidbody (54) does not. The other calls pass -1 for no replacement.
    EXPECT_TRUE(CanRemoveComponent(camera, kCamera, &message));
    EXPECT_FALSE(CanRemoveComponent(camera, kRigidbody, &message));

    // Not on a game object: no text.
    auto* loose = static_cast<Component*>(Object::Produce(kCamera, 0, kMemBaseObject, kCreateAndRegister));
    // A marker value, since a refusal without text must be told apart from one that empties the
    // string.
    message = "unchanged";
    EXPECT_FALSE(CanRemoveComponent(*loose, -1, &message));
    EXPECT_EQ(message, "unchanged");
    // DestroyEverything finds components only through game objects, so the test must destroy this
    // one itself.
    DestroyObjectChecked(loose, false);  // only its destroy step runs, then it is freed
}

TEST_F(DestroyObjectTest, AThreeLevelHierarchyIsFreedDeepestFirst)
{
    GameObject& root = GameObjectTesting::MakeGameObject("root");
    GameObject& child = GameObjectTesting::MakeGameObject("child");
    GameObject& grandchild = GameObjectTesting::MakeGameObject("grandchild");
    GameObject& sibling = GameObjectTesting::MakeGameObject("sibling");
    child.GetTransform()->SetParent(root.GetTransform());
    sibling.GetTransform()->SetParent(root.GetTransform());
    grandchild.GetTransform()->SetParent(child.GetTransform());
    // The callbacks keep raw pointers to these strings. Holding them through unique_ptr keeps
    // their addresses fixed while the vector grows.
    std::vector<std::unique_ptr<std::string>> labels;
    auto label = [&](Object& object, const std::string& name) {
        labels.push_back(std::make_unique<std::string>(name));
        AddEventCallback(object, &RecordDestroyed, labels.back().get());
    };
    for (GameObject* gameObject : {&root, &child, &grandchild, &sibling})
    {
        const std::string name = gameObject->GetName();
        Add(*gameObject, kCamera);
        label(*gameObject->GetTransform(), name + ".Transform");
        label(*gameObject->GetComponentExactClass(kCamera), name + ".Camera");
        label(*gameObject, name);
    }
    std::vector<std::string> destroySteps;
    for (GameObject* gameObject : {&root, &child, &grandchild, &sibling})
    {
        // Records the owner's name, which works because the component is still attached when its
        // destroy step runs.
        static_cast<StandInComponent*>(gameObject->GetComponentExactClass(kCamera))->m_Hooks.onBeforeDestroy =
            [&destroySteps](Component& c) { destroySteps.push_back(c.GetGameObject()->GetName()); };
    }
    // Removes entries left by earlier destructions in the same process.
    Unregistered().clear();
    CoreTesting::LogCapture log;
    DestroyObjectChecked(&root, false);
    EXPECT_TRUE(log.Lines().empty());
    // This list and the next show two separate passes: destroy steps go down from the root, and
    // freeing begins only at the leaves.
    EXPECT_EQ(destroySteps, (std::vector<std::string>{"root", "child", "grandchild", "sibling"}))
        << "the preparation runs parents before children";
    // Children are freed before their parent, branch by branch: the whole child branch goes before
    // sibling, although sibling is nearer the root than grandchild. Within one object the
    // components go in list order and the game object last.
    EXPECT_EQ(Unregistered(), (std::vector<std::string>{
                                  "grandchild.Transform", "grandchild.Camera", "grandchild",
                                  "child.Transform", "child.Camera", "child",
                                  "sibling.Transform", "sibling.Camera", "sibling",
                                  "root.Transform", "root.Camera", "root"}));
}

TEST_F(DestroyObjectTest, AComponentThatDestroysItselfFirstEndsQuietly)
{
    // The component disappears at one of two points of its own destruction, and the code that
    // started it must notice both times and not touch it again.
    for (bool inDeactivate : {true, false})
    {
        SCOPED_TRACE(inDeactivate ? "in its deactivation" : "in its destroy step");
        GameObject& gameObject = GameObjectTesting::MakeGameObject("G");
        StandInComponent& camera = AddStandIn(gameObject, kCamera);
        // Detaches the component before freeing it, so the owner's list does not keep a pointer to
        // freed memory.
        auto destroySelf = [](Component& self) {
            GameObject* owner = self.GetGameObject();
            owner->RemoveComponentAtIndex(owner->GetComponentIndex(&self));
            DestroySingleObject(&self);
        };
        int deactivations = 0;
        if (inDeactivate)
            camera.m_Hooks.onDeactivate = [&](Component& self, int operation) {
                ++deactivations;
                // Removing one component has its own operation code, which tells it apart from the
                // deactivation of a whole object.
                EXPECT_EQ(operation, kWillDestroySingleComponentDeactivate);
                destroySelf(self);
            };
        else
            camera.m_Hooks.onBeforeDestroy = destroySelf;
        const int id = camera.GetInstanceID();
        CoreTesting::LogCapture log;
        DestroyObjectChecked(&camera, false);
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(FindInstanceID(id), nullptr);
        // Only the Transform is left, so the component was taken off the list once and nothing
        // else went with it.
        EXPECT_EQ(gameObject.GetComponentCount(), 1);
        // The counting hook is installed only in the first round, so the second must end at 0.
        EXPECT_EQ(deactivations, inDeactivate ? 1 : 0);
    }
}

TEST_F(DestroyObjectTest, ObjectsAddedWhileTheHierarchyIsPreparedAreDestroyedToo)
{
    GameObject& root = GameObjectTesting::MakeGameObject("root");
    GameObject& child = GameObjectTesting::MakeGameObject("child");
    child.GetTransform()->SetParent(root.GetTransform());
    StandInComponent& camera = AddStandIn(child, kCamera);
    std::vector<int> added;
    // Script code in the child's destroy step adds components to the root, which was counted
    // already: five objects were counted, eleven are destroyed. (New children cannot be
    // parented to an object being destroyed.)
    camera.m_Hooks.onBeforeDestroy = [&](Component&) {
        // Counted before this ran: root and its Transform, then child, its Transform and its
        // camera, which makes 5. Six colliders bring the total to 11, more than twice the count,
        // so the list of objects to free has to grow. IDs are stored because the pointers will
        // dangle.
        for (int i = 0; i < 6; ++i)
            added.push_back(Add(root, kBoxCollider).GetInstanceID());
    };
    DestroyObjectChecked(&root, false);
    // Confirms that the hook ran exactly once; otherwise the loop below could pass without
    // checking anything.
    ASSERT_EQ(added.size(), 6u);
    for (int id : added)
        EXPECT_EQ(FindInstanceID(id), nullptr) << id;
}

TEST_F(DestroyObjectTest, AHierarchyWithACycleFromADamagedFileIsDestroyed)
{
    GameObject& a = GameObjectTesting::MakeGameObject("a");
    GameObject& b = GameObjectTesting::MakeGameObject("b");
    // This link is regular; the next one is pushed straight into the child list, giving a to b and
    // back to a. A walk that does not remember where it has been would not end.
    b.GetTransform()->SetParent(a.GetTransform());
    // What a damaged file could hold if nothing refused it at load: a's transform is b's child too.
    b.GetTransform()->GetChildrenInternal().push_back(CachedRef<Transform>(a.GetTransform()));
    // Read beforehand, since a and b are dangling references after the call.
    const int ids[] = {a.GetInstanceID(), b.GetInstanceID()};
    CoreTesting::LogCapture log;  // the activation walk reports the cycle on its own
    DestroyGameObjectHierarchy(a);
    for (int id : ids)
        EXPECT_EQ(FindInstanceID(id), nullptr);
}

TEST_F(DestroyObjectTest, DestroyingByInstanceIDsSkipsIDsWithoutObjects)
{
    StandInAsset& one = MakeAsset(kMaterial, "one");
    StandInAsset& two = MakeAsset(kMesh, "two");
    StandInAsset& kept = MakeAsset(kMesh, "kept");
    const int ids[] = {one.GetInstanceID(), 0, -999998, two.GetInstanceID(), one.GetInstanceID()};
    // Of the four IDs handed over, 0 and -999998 have no object. They must be skipped without
    // ending the loop, because the live mesh comes after them.
    DestroyObjectsByInstanceIDs(ids, 4);
    EXPECT_EQ(FindInstanceID(ids[0]), nullptr);
    EXPECT_EQ(FindInstanceID(ids[3]), nullptr);
    EXPECT_EQ(FindInstanceID(kept.GetInstanceID()), &kept);
    DestroyObjectChecked(&kept, false);
}

TEST_F(DestroyObjectTest, FindingByTag)
{
    TagManager::RegisterDefaultTagsAndLayers();
    GameObject& untagged = GameObjectTesting::MakeGameObject("untagged");
    GameObject& first = GameObjectTesting::MakeGameObject("first");
    GameObject& second = GameObjectTesting::MakeGameObject("second");
    GameObject& inactive = GameObjectTesting::MakeGameObject("inactive", false);
    // Nothing has a tag yet, so a lookup of tag 0 must not return one of the four untagged
    // objects.
    EXPECT_EQ(FindGameObjectWithTag(0), nullptr) << "untagged objects are never on the tagged list";
    EXPECT_EQ(FindMainCamera(), nullptr);
    first.SetTag(5);
    second.SetTag(5);
    inactive.SetTag(5);
    // Gives the inactive object both the tag and a camera, so its inactivity is the only reason
    // left to pass over it.
    Add(inactive, kCamera);
    EXPECT_EQ(FindMainCamera(), nullptr) << "inactive objects are not on the list";
    // Only second gets a camera, so the search must go on past first, which has the tag but no
    // camera.
    Component& camera = Add(second, kCamera);
    std::vector<GameObject*> found;
    FindGameObjectsWithTag(5, found);
    ASSERT_EQ(found.size(), 2u);
    // Compares with the list itself, because the test does not assume which of the two objects
    // comes first.
    EXPECT_EQ(FindGameObjectWithTag(5), found[0]);
    EXPECT_EQ(FindMainCamera(), &camera) << "the first main-camera object that has a camera";
    EXPECT_EQ(FindGameObjectWithTag(0), nullptr);
    (void)untagged;

    // Tag strings arrive as managed strings, and an unknown tag is reported as an exception; both
    // go through the installed host.
    ScopedHost scripted;
    EXPECT_EQ(TagFromScriptingString(TestString("MainCamera")), 5);
    EXPECT_TRUE(scripted.host.exceptions.empty());
    // Differs from the defined tag in one non-ASCII letter. It must give -1 and appear intact as
    // UTF-8 in the exception text.
    EXPECT_EQ(TagFromScriptingString(TestString("Mainçamera")), -1);
    EXPECT_EQ(scripted.host.exceptions, std::vector<std::string>{"Tag: Mainçamera is not defined!"});
}

TEST_F(DestroyObjectTest, TheMainCameraIsTheFirstEnabledOne)
{
    TagManager::RegisterDefaultTagsAndLayers();
    GameObject& one = GameObjectTesting::MakeGameObject("one");
    GameObject& two = GameObjectTesting::MakeGameObject("two");
    one.SetTag(5);
    two.SetTag(5);
    std::vector<GameObject*> tagged;
    // From here on, first and second refer to positions in the tag list, not to the order of
    // creation, so the checks hold whichever way the list is ordered.
    FindGameObjectsWithTag(5, tagged);
    ASSERT_EQ(tagged.size(), 2u);
    auto& first = static_cast<StandInComponent&>(Add(*tagged[0], kCamera));
    auto& second = static_cast<StandInComponent&>(Add(*tagged[1], kCamera));
    // The enabled flag belongs to Behaviour, so the checks below mean something only if the class
    // table puts Camera under it.
    ASSERT_TRUE(Object::IsDerivedFrom(first.GetClassID(), Behaviour::ClassID)) << "a Camera is a Behaviour";

    first.SetEnabled(false);
    EXPECT_EQ(FindMainCamera(), &second) << "a disabled camera is passed over";
    first.SetEnabled(true);
    EXPECT_EQ(FindMainCamera(), &first) << "list order decides among enabled ones";
    first.SetEnabled(false);
    second.SetEnabled(false);
    EXPECT_EQ(FindMainCamera(), nullptr) << "no enabled camera, no main camera";
    // Both tags are removed before second is enabled again, so the tag alone explains the null
    // result.
    two.SetTag(0);
    one.SetTag(0);
    second.SetEnabled(true);
    EXPECT_EQ(FindMainCamera(), nullptr) << "an enabled camera counts only on a main-camera object";
}

TEST_F(DestroyObjectTest, ComponentsInChildrenAndParents)
{
    GameObject& root = GameObjectTesting::MakeGameObject("root");
    // Only child is switched off itself; grandchild is inactive merely because of its parent.
    GameObject& child = GameObjectTesting::MakeGameObject("child", false);
    GameObject& grandchild = GameObjectTesting::MakeGameObject("grandchild");
    child.GetTransform()->SetParent(root.GetTransform());
    grandchild.GetTransform()->SetParent(child.GetTransform());
    Component& rootCollider = Add(root, kBoxCollider);
    Component& childCollider = Add(child, kBoxCollider);
    Component& grandCollider = Add(grandchild, kBoxCollider);
    std::vector<Component*> out;
    // 56 is matched through inheritance: the BoxColliders (65) are found by it here, while the
    // exact-class search further down finds none.
    GetComponentsInChildren(root, false, 56, out);
    EXPECT_EQ(out, std::vector<Component*>{&rootCollider}) << "below an inactive child nothing is active";
    out.clear();
    GetComponentsInChildren(root, true, 56, out);
    // With inactive objects included, results come parent before child.
    EXPECT_EQ(out, (std::vector<Component*>{&rootCollider, &childCollider, &grandCollider}));
    out.clear();
    GetComponentsInChildrenB(root, kBoxCollider, out);
    // This variant has no switch for inactive objects and still finds the colliders on child and
    // grandchild.
    EXPECT_EQ(out.size(), 3u);
    // The search starts on the object itself, so its own collider is returned before those of its
    // parents.
    EXPECT_EQ(GetComponentInParents(grandchild, 56), &grandCollider);
    EXPECT_EQ(GetComponentInParentsB(grandchild, 56), nullptr) << "exact class only";
    Add(root, kCamera);
    // Climbs two levels, past the inactive child, to the only camera in the hierarchy.
    EXPECT_EQ(GetComponentInParentsB(grandchild, kCamera), root.GetComponentExactClass(kCamera));
}

TEST_F(DestroyObjectTest, BroadcastReachesActiveObjectsInInstanceIDOrder)
{
    using GameObjectTesting::Events;
    GameObject& a = GameObjectTesting::MakeGameObject("a");
    GameObject& b = GameObjectTesting::MakeGameObject("b", false);
    GameObject& c = GameObjectTesting::MakeGameObject("c");
    GameObjectTesting::AddRecorder(a, "a");
    GameObjectTesting::AddRecorder(b, "b");
    GameObjectTesting::AddRecorder(c, "c");
    // Drops whatever was recorded while the objects were being set up.
    Events().clear();
    MessageData data;
    BroadcastMessageToAll(kOnLayersChanged, data);
    // Runtime instance IDs count down: c was made last and has the smallest ID.
    ASSERT_LT(c.GetInstanceID(), a.GetInstanceID());
    // b is inactive and gets nothing. With a made before c, ascending ID order reverses the order
    // of creation.
    EXPECT_EQ(Events(), (std::vector<std::string>{"c:layers", "a:layers"}));
}

TEST_F(DestroyObjectTest, FinishingACreatedObjectRunsItsSetUpSteps)
{
    GameObject& gameObject = GameObjectTesting::MakeGameObject("G");
    GameObjectTesting::RecordingComponent& recorder = GameObjectTesting::AddRecorder(gameObject, "r");
    // Leaves only what FinishObjectCreation causes, so the comparison shows that exactly one event
    // was recorded.
    GameObjectTesting::Events().clear();
    FinishObjectCreation(recorder);
    EXPECT_EQ(GameObjectTesting::Events(), std::vector<std::string>{"r:afterload:0"});
}

} // namespace
