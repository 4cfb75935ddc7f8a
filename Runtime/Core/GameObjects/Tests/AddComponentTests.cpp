/*
 * Checks what may be added to a game object, in which order prerequisites appear, and where a
 * failure is reported. Most tests start from a bare game object, add a component by class ID, name
 * or script type, and compare the whole component list and the error text. Tests with scripts hold
 * a ScopedHost, which supplies the scripting side; without one script components cannot be made.
 * Direct additions return their error to the caller, while the entries called by scripts write it
 * to the log, so the tests watch both.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/GameObjects/AddComponent.h"
#include "Runtime/Core/GameObjects/ComponentRequirements.h"
#include "Runtime/Core/GameObjects/GameObjectDestruction.h"
#include "Runtime/Core/GameObjects/GameObjectQueries.h"
#include "Runtime/Core/GameObjects/Tests/ComponentTestSupport.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

namespace
{
using namespace ComponentTesting;
using Corva::Component;
using Corva::GameObject;

// Objects made by a test are left to TearDown, which is why the loops below create game objects
// without destroying them.
class AddComponentTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureComponentTestClasses(); }
    void TearDown() override { DestroyEverything(); }
};

// Keeps component order, so a comparison also proves that a prerequisite stands before the
// component that needs it.
std::vector<int> ClassesOf(GameObject& gameObject)
{
    std::vector<int> classes;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        classes.push_back(gameObject.GetComponentClassIDAtIndex(i));
    return classes;
}

// Components already on the game object (added without checks), the class to add, and what
// must come of it: the exact message, or the component list afterwards.
struct AdditionCase
{
    const char* what;
    // Class IDs in the order they are attached. The transform has to be listed too, since a bare
    // game object has none.
    std::vector<int> existing;
    // Stands for an object that is persistent and has hide flags 8, the state the test sets up
    // before the addition.
    bool generatedPrefab;
    int classID;
    const char* message;  // null: succeeds
    // The complete list, also for a refused addition, so that side effects of a failure show up.
    std::vector<int> after;
};

TEST_F(AddComponentTest, EveryCheckOfAnAdditionGivesItsMessage)
{
    // Prerequisites created on the way are not taken back. Asking an empty object for class 108
    // first adds the transform it needs, then fails on the class itself, which leaves {4}. The
    // hinge joint on {4} gains its rigidbody first and ends as {4, kRigidbody, kHingeJoint}.
    const AdditionCase cases[] = {
        {"not a component", {4}, false, kMaterial, "Can't add component because 'Material' is not derived from Component.", {4}},
        {"conflict with an existing derived component", {4, kBoxCollider}, false, kBoxCollider2D,
         "Can't add component 'BoxCollider2D' to G because it conflicts with the existing 'BoxCollider' derived component!", {4, kBoxCollider}},
        {"a second camera", {4, kCamera}, false, kCamera,
         "Can't add component 'Camera' to G because such a component is already added to the game object!", {4, kCamera}},
        {"a generated prefab", {4}, true, kCamera,
         "Can't add component 'Camera' to G because the game object is a generated prefab and can only be modified through an AssetPostprocessor.", {4}},
        {"an abstract class", {4}, false, 56,
         "Cannot add component of type 'Collider' because it is abstract. Add component of type that is derived from 'Collider' instead.", {4}},
        {"an abstract prerequisite", {4}, false, kAudioLowPassFilter,
         "Adding component failed. Add required component of type 'AudioListener' or 'AudioSource' to the game object 'G' first.", {4}},
        {"a class without a factory, after its prerequisite", {}, false, 108,
         "Can't add component because the component 'Light' can't be produced.", {4}},
        {"a joint brings its rigidbody first", {4}, false, kHingeJoint, nullptr, {4, kRigidbody, kHingeJoint}},
        {"a second box collider", {4, kBoxCollider}, false, kBoxCollider, nullptr, {4, kBoxCollider, kBoxCollider}},
        {"a filter next to its concrete prerequisite", {4, kAudioSource}, false, kAudioLowPassFilter, nullptr,
         {4, kAudioSource, kAudioLowPassFilter}},
        {"a camera brings its transform", {}, false, kCamera, nullptr, {4, kCamera}},
    };
    for (const AdditionCase& test : cases)
    {
        SCOPED_TRACE(test.what);
        // A new object for each case, so that no case inherits components from the one before.
        GameObject& gameObject = MakeBareGameObject("G");
        // Produces and attaches the component directly. Going through the checked addition would
        // bring in prerequisites and hide what the case wants to set up.
        for (int classID : test.existing)
            gameObject.AddComponentInternal(*static_cast<Component*>(Object::Produce(classID, 0, kMemBaseObject, kCreateAndRegister)));
        if (test.generatedPrefab)
        {
            gameObject.SetIsPersistent(true);
            gameObject.SetHideFlags(8);
        }
        std::string error;
        // Declared inside the loop, so each case starts with an empty capture.
        CoreTesting::LogCapture log;
        Component* added = AddComponentWithRequirements(gameObject, test.classID, nullptr, &error);
        if (test.message)
        {
            EXPECT_EQ(added, nullptr);
            EXPECT_EQ(error, test.message);
        }
        else
        {
            // Stops the whole test, remaining cases included, because the next lines read the
            // component.
            ASSERT_NE(added, nullptr) << error;
            EXPECT_EQ(added->GetClassID(), test.classID) << "the requested component is the one returned";
            EXPECT_EQ(added->GetGameObject(), &gameObject);
        }
        EXPECT_EQ(ClassesOf(gameObject), test.after);
        // The error string is the sole report of a direct addition. The text after << is evaluated
        // on failure only, so front() is not called on an empty list.
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
        if (test.generatedPrefab)
        {
            // Puts the object back to an ordinary state before the teardown has to destroy it.
            gameObject.SetHideFlags(0);
            gameObject.SetIsPersistent(false);
        }
    }
}

// The game object is empty here; the conflict comes from a component that is merely planned. Class
// 50 clashes with the planned hinge joint, and the message names Joint, the base class the
// conflict is stated for, and leaves out the word "existing".
TEST_F(AddComponentTest, APlannedComponentThatConflictsIsNamedByTheConflictingBase)
{
    GameObject& gameObject = MakeBareGameObject("G");
    PlannedComponentList addList, planned;
    planned.push_back(PlannedComponent{kHingeJoint, nullptr});
    std::string error;
    EXPECT_FALSE(CollectComponentsToAdd(gameObject, 50, nullptr, addList, planned, &error));
    EXPECT_EQ(error, "Can't add component 'Rigidbody2D' to G because it conflicts with the 'Joint' derived component!");
    // A refused class leaves nothing behind in the list of components to create.
    EXPECT_TRUE(addList.empty());
}

// The tables are written for base classes but asked by concrete class, so these lines check
// inherited entries. CanRemoveComponent searches the requirement lists by bisection and depends on
// their ascending order.
TEST_F(AddComponentTest, RowsExpandToEveryDerivedClassAndUnknownClassesAnswerEmptySets)
{
    // Joint requires Rigidbody: every joint does; Collider requires Transform, abstract bases included.
    EXPECT_EQ(FindComponentRequirements(kHingeJoint), std::vector<int>{kRigidbody});
    EXPECT_EQ(FindComponentRequirements(kBoxCollider), std::vector<int>{4});
    EXPECT_EQ(FindComponentRequirements(69), std::vector<int>{4}) << "PolygonColliderBase2D is abstract";
    // Two steps up the hierarchy are combined in one sorted list. The extra parentheses keep the
    // macro from splitting the initializer at its comma.
    EXPECT_EQ(FindComponentRequirements(233), (std::vector<int>{4, 50})) << "HingeJoint2D through Joint2D";
    // The required class 180 is abstract. It stays in the table as it is, and an addition then
    // asks the user to choose a concrete class.
    EXPECT_EQ(FindComponentRequirements(kAudioLowPassFilter), std::vector<int>{180});
    // Conflicts in both directions, sorted.
    EXPECT_EQ(FindConflictingComponentClasses(kBoxCollider), (std::vector<int>{50, 53, 230}));
    // Asked from the other side of the pairs: box collider lists 50, 53 and 230, and class 60
    // lists 54, 56, 57 and 75.
    EXPECT_EQ(FindConflictingComponentClasses(60), (std::vector<int>{54, 56, 57, 75}));
    EXPECT_EQ(FindConflictingComponentClasses(kMeshRenderer), std::vector<int>{}) << "SpriteRenderer is not registered";
    // An ID below, between or above the known classes must give an empty answer, so callers need
    // no range check of their own.
    for (int unknown : {7, 500, -3})
    {
        EXPECT_TRUE(FindComponentRequirements(unknown).empty());
        EXPECT_TRUE(FindConflictingComponentClasses(unknown).empty());
        EXPECT_FALSE(AllowsMultipleComponents(unknown));
    }
    // Permission is looked up for the class itself and not taken from a base: box collider may
    // repeat although its base class answers false.
    EXPECT_TRUE(AllowsMultipleComponents(kBoxCollider));
    EXPECT_TRUE(AllowsMultipleComponents(kAudioSource));
    EXPECT_FALSE(AllowsMultipleComponents(56)) << "Collider itself is not in the set";
    EXPECT_FALSE(AllowsMultipleComponents(kAudioListener));
}

// The first half runs without a scripting host, so a name can only mean an engine class. Two game
// objects are needed because a second camera on the same one would be refused.
TEST_F(AddComponentTest, AdditionsByName)
{
    GameObject& first = MakeBareGameObject("First");
    GameObject& second = MakeBareGameObject("Second");
    std::string error;
    Component* qualified = AddComponentByClassName(first, "CorvaEngine.Camera", &error);
    Component* plain = AddComponentByClassName(second, "Camera", &error);
    ASSERT_TRUE(qualified && plain) << error;
    EXPECT_EQ(qualified->GetClassID(), kCamera);
    EXPECT_EQ(plain->GetClassID(), kCamera);

    // The prefix "CorvaEngine." is cut off before the lookup, so the message for
    // "CorvaEngine.Nothing" names 'Nothing'. The match is case-sensitive: with a lower-case prefix
    // nothing is cut, and the whole text is reported as the class.
    const std::pair<const char*, const char*> failures[] = {
        {"camera", "Can't add component because class 'camera' doesn't exist!"},
        {"CorvaEngine.Nothing", "Can't add component because class 'Nothing' doesn't exist!"},
        {"corvaengine.Camera", "Can't add component because class 'corvaengine.Camera' doesn't exist!"},
        {"Material", "Can't add component because 'Material' is not derived from Component."},
    };
    for (const auto& failure : failures)
    {
        // The same error string serves all cases, so each failure has to replace the text of the
        // one before.
        EXPECT_EQ(AddComponentByClassName(first, failure.first, &error), nullptr);
        EXPECT_EQ(error, failure.second);
    }
    EXPECT_EQ(ClassesOf(first), (std::vector<int>{4, kCamera})) << "failed names create nothing";

    // A script class of exactly that name is found.
    ScopedHost scripted;
    // The very name that failed above as an engine class now succeeds, because the host knows a
    // script class called so.
    ScriptingClass& lower = scripted.host.AddScriptClass("camera");
    Component* script = AddComponentByClassName(first, "camera", &error);
    ASSERT_NE(script, nullptr) << error;
    EXPECT_EQ(scripted.host.GetBehaviourClass(*script), &lower);
}

// One bad name must not stop the others. Of the four names the second is unknown and the third
// lacks its audio component; the camera brings the transform and the box collider is still added,
// which gives {4, kCamera, kBoxCollider} and two log lines.
TEST_F(AddComponentTest, CreatingGameObjectsWithComponentsLogsEachFailure)
{
    CoreTesting::LogCapture log;
    GameObject& created = CreateGameObjectWithComponents("Thing", {"Camera", "Nope", "AudioLowPassFilter", "BoxCollider"});
    EXPECT_STREQ(created.GetName(), "Thing");
    EXPECT_TRUE(created.IsActive());
    EXPECT_EQ(ClassesOf(created), (std::vector<int>{4, kCamera, kBoxCollider}));
    // Take also empties the capture, so the last check of this test sees only what the second
    // object logs.
    const std::vector<std::string> lines = log.Take();
    // The entries are indexed next, so a wrong count has to end the test here.
    ASSERT_EQ(lines.size(), 2u);
    // Searches within the line, because a log line may carry more than the message.
    EXPECT_NE(lines[0].find("Can't add component because class 'Nope' doesn't exist!"), std::string::npos);
    EXPECT_NE(lines[1].find("Add required component of type 'AudioListener' or 'AudioSource' to the game object 'Thing' first."),
              std::string::npos);

    // The 0 makes the object inactive and the 2 becomes its hide flags. The transform is added
    // although only the mesh filter was named.
    GameObject& hidden = CreateGameObjectWithComponentsFlags("Hidden", 0, 2, {"MeshFilter"});
    EXPECT_FALSE(hidden.IsActive());
    EXPECT_EQ(hidden.GetHideFlags(), 2);
    EXPECT_EQ(ClassesOf(hidden), (std::vector<int>{4, kMeshFilter}));
    EXPECT_EQ(hidden.GetComponentAtIndex(1).GetHideFlags(), 2) << "components take the game object's hide flags";
    // An empty list of names is valid: it adds nothing and logs nothing.
    AddComponentsByClassNames(hidden, {});
    EXPECT_TRUE(log.Lines().empty());
}

// No ScopedHost is created here, and that absence is the condition under test. The addition must
// fail with a message and not reach for a host that is not there.
TEST_F(AddComponentTest, ScriptComponentsNeedAScriptingHost)
{
    GameObject& gameObject = MakeBareGameObject("G");
    std::string error;
    EXPECT_EQ(AddComponentWithRequirements(gameObject, kMonoBehaviour, nullptr, &error), nullptr);
    EXPECT_EQ(error, "Can't add component because the component 'MonoBehaviour' can't be produced.");
}

// The validity status of a script selects the message. Status -2 appears twice, since the editor
// flag changes its text, and 7 stands for an unlisted status, which gets the same text as -2
// without the flag.
TEST_F(AddComponentTest, EachScriptValidityStatusGivesItsMessage)
{
    ScopedHost scripted;
    ScriptedHost& host = scripted.host;
    struct Case
    {
        int status;
        bool editor;
        const char* message;
    };
    const Case cases[] = {
        {-3, true, "Can't add script behaviour Player. The scripts file name does not match the name of the class defined in the script!"},
        {-2, true, "Can't add script behaviour Player because it is an editor script. To attach a script it needs to be outside the 'Editor' folder."},
        {-5, false, "Can't add script behaviour Player. The script can't be an interface!"},
        {-4, false, "Can't add script behaviour Player. The script class can't be abstract!"},
        {-1, false, "Script Player has not finished compilation yet. Please wait until compilation of the script has finished and try again."},
        {-6, false, "Can't add script behaviour Player. Generic MonoBehaviours are not supported!"},
        {-2, false, "Can't add script behaviour Player. The script needs to derive from MonoBehaviour!"},
        {7, false, "Can't add script behaviour Player. The script needs to derive from MonoBehaviour!"},
    };
    ScriptingClass& player = host.AddScriptClass("Player");
    // Validity and editor flag are kept for the script object, not for the class, so the class
    // must be translated to its script first.
    Object* script = host.ScriptOf(player);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.status);
        GameObject& gameObject = MakeBareGameObject("G");
        host.validity[script] = test.status;
        host.editorScripts[script] = test.editor;
        std::string error;
        EXPECT_EQ(AddComponentWithRequirements(gameObject, kMonoBehaviour, &player, &error), nullptr);
        EXPECT_EQ(error, test.message);
        // The script is checked before anything is created, so not even a transform appears.
        EXPECT_EQ(gameObject.GetComponentCount(), 0);
    }
    // A valid editor-flagged script passes: the editor flag only explains an invalid status.
    host.validity[script] = 0;
    GameObject& gameObject = MakeBareGameObject("G");
    std::string error;
    Component* added = AddComponentWithRequirements(gameObject, kMonoBehaviour, &player, &error);
    ASSERT_NE(added, nullptr) << error;
    EXPECT_EQ(host.GetBehaviourClass(*added), &player);
}

// The limit covers a class and those derived from it. The derived class goes in first, and the
// base is then refused because a member of its family is already there.
TEST_F(AddComponentTest, SingleInstanceScriptsRefuseASecondOfTheirFamily)
{
    ScopedHost scripted;
    ScriptedHost& host = scripted.host;
    ScriptingClass& unique = host.AddScriptClass("Unique");
    // Names the class at which the limit is declared. It is also the second name in the message,
    // so 'Unique' is reported although the component present is a 'MoreUnique'.
    unique.single = &unique;
    ScriptingClass& derived = host.AddScriptClass("MoreUnique", &unique);
    ScriptingClass& plain = host.AddScriptClass("Plain");
    GameObject& gameObject = MakeBareGameObject("G");
    std::string error;
    ASSERT_NE(AddComponentWithRequirements(gameObject, kMonoBehaviour, &derived, &error), nullptr) << error;
    EXPECT_EQ(AddComponentWithRequirements(gameObject, kMonoBehaviour, &unique, &error), nullptr);
    EXPECT_EQ(error, "Can't add 'Unique' to G because a 'Unique' is already added to the game object!");
    EXPECT_NE(AddComponentWithRequirements(gameObject, kMonoBehaviour, &plain, &error), nullptr) << error;
    EXPECT_NE(AddComponentWithRequirements(gameObject, kMonoBehaviour, &plain, &error), nullptr)
        << "script components may appear more than once";
    // One derived script and two plain ones. No transform is among them, because none of these
    // scripts requires a component.
    EXPECT_EQ(gameObject.GetComponentCount(), 3);
}

// The required list mixes usable entries with a null, a class without a script and a repeat, to
// show that planning drops the last three and keeps the order of the rest.
TEST_F(AddComponentTest, ScriptRequirementsArePlannedBeforeTheScript)
{
    ScopedHost scripted;
    ScriptedHost& host = scripted.host;
    ScriptingClass& helper = host.AddScriptClass("Helper");
    // The false leaves this class without a script, so no component can be made from it.
    ScriptingClass& scriptless = host.AddScriptClass("NoScript", nullptr, false);
    ScriptingClass& player = host.AddScriptClass("Player");
    player.declaresRequirements = true;
    // Traced through: the rigidbody brings transform 4 before itself, the null and the class
    // without a script are skipped, the helper follows, and the second rigidbody is already
    // planned. With the player last this gives 4, kRigidbody and two script components.
    player.required = {host.NativeClass(kRigidbody), nullptr, &scriptless, &helper, host.NativeClass(kRigidbody)};
    GameObject& gameObject = MakeBareGameObject("G");
    CoreTesting::LogCapture log;
    std::string error;
    Component* added = AddComponentWithRequirements(gameObject, kMonoBehaviour, &player, &error);
    ASSERT_NE(added, nullptr) << error;
    EXPECT_EQ(ClassesOf(gameObject), (std::vector<int>{4, kRigidbody, kMonoBehaviour, kMonoBehaviour}));
    // The class list cannot tell two scripts apart, so their script classes are checked one by
    // one.
    EXPECT_EQ(host.GetBehaviourClass(gameObject.GetComponentAtIndex(2)), &helper);
    EXPECT_EQ(host.GetBehaviourClass(*added), &player);
    EXPECT_TRUE(log.Lines().empty()) << "a required class without a script is skipped without a message";

    // Requirements already met are not added again; an abstract engine requirement fails.
    std::vector<int> before = ClassesOf(gameObject);
    // A second player finds rigidbody and helper in place, so the list grows by exactly one entry.
    ASSERT_NE(AddComponentWithRequirements(gameObject, kMonoBehaviour, &player, &error), nullptr) << error;
    before.push_back(kMonoBehaviour);
    EXPECT_EQ(ClassesOf(gameObject), before);
    ScriptingClass& listener = host.AddScriptClass("Listener");
    listener.declaresRequirements = true;
    // Unlike a class without a script, an abstract engine class is not skipped: the whole addition
    // fails, because the user has to choose which derived class to add.
    listener.required = {host.NativeClass(180)};
    EXPECT_EQ(AddComponentWithRequirements(gameObject, kMonoBehaviour, &listener, &error), nullptr);
    EXPECT_EQ(error, "Adding component failed. Add required component of type 'AudioListener' or 'AudioSource' to the game object 'G' first.");
}

// A prerequisite that cannot be produced is treated differently from a requested component. Its
// message goes to the log and the script is still added; when the same class is requested
// directly, the message comes back in the error string.
TEST_F(AddComponentTest, AFailedPrerequisiteIsLoggedAndTheRestAreStillCreated)
{
    ScopedHost scripted;
    ScriptedHost& host = scripted.host;
    ScriptingClass& lit = host.AddScriptClass("Lit");
    lit.declaresRequirements = true;
    lit.required = {host.NativeClass(108)};  // Light: concrete, but nothing produces it here
    GameObject& gameObject = MakeBareGameObject("G");
    CoreTesting::LogCapture log;
    std::string error;
    Component* added = AddComponentWithRequirements(gameObject, kMonoBehaviour, &lit, &error);
    ASSERT_NE(added, nullptr) << error;
    // The 4 is the transform that class 108 needs. It was created before that class failed, and it
    // stays.
    EXPECT_EQ(ClassesOf(gameObject), (std::vector<int>{4, kMonoBehaviour}));
    EXPECT_EQ(log.Count("Can't add component because the component 'Light' can't be produced."), 1);
}

// The hook acts in the middle of the creation, when the component is already attached. The caller
// must notice that it is gone and return null without touching it.
TEST_F(AddComponentTest, AComponentDestroyedByItsScriptWhileCreatedYieldsNull)
{
    ScopedHost scripted;
    ScriptedHost& host = scripted.host;
    ScriptingClass& suicidal = host.AddScriptClass("Suicidal");
    host.onCreateInstance = [](Component& component) {
        // Taken off the game object before it is freed, in the same order as a normal component
        // destruction, so that the list never holds a dead pointer.
        component.GetGameObject()->RemoveComponentAtIndex(component.GetGameObject()->GetComponentIndex(&component));
        DestroySingleObject(&component);
    };
    GameObject& gameObject = MakeBareGameObject("G");
    // Starts with a marker text, so the test can tell "not written" from "written as empty".
    std::string error = "untouched";
    EXPECT_EQ(AddComponentWithRequirements(gameObject, kMonoBehaviour, &suicidal, &error), nullptr);
    EXPECT_EQ(error, "untouched") << "no message";
    EXPECT_EQ(gameObject.GetComponentCount(), 0);
}

// Covers both kinds of class test with one engine component and one script component, then the
// text forms of the same two.
TEST_F(AddComponentTest, ComponentsOfScriptClasses)
{
    ScopedHost scripted;
    ScriptedHost& host = scripted.host;
    ScriptingClass& base = host.AddScriptClass("Base");
    // The last argument is the namespace. It shows in ObjectToString as "Game.Derived", while the
    // display name leaves it out.
    ScriptingClass& derived = host.AddScriptClass("Derived", &base, true, "Game");
    GameObject& gameObject = MakeBareGameObject("Main");
    std::string error;
    Component* camera = AddComponentWithRequirements(gameObject, kCamera, nullptr, &error);
    Component* script = AddComponentWithRequirements(gameObject, kMonoBehaviour, &derived, &error);
    ASSERT_TRUE(camera && script) << error;
    EXPECT_TRUE(IsComponentOfScriptClass(camera, host.NativeClass(8))) << "a Camera is a Behaviour";
    EXPECT_FALSE(IsComponentOfScriptClass(camera, host.NativeClass(kRigidbody)));
    EXPECT_TRUE(IsComponentOfScriptClass(script, &base));
    EXPECT_TRUE(IsComponentOfScriptClass(script, host.NativeClass(kMonoBehaviour)));
    // A null on either side is a plain "no", so callers may pass on a failed lookup unchecked.
    EXPECT_FALSE(IsComponentOfScriptClass(camera, nullptr));
    EXPECT_FALSE(IsComponentOfScriptClass(nullptr, &base));

    // Asks with the script of the base class and gets the component of the derived one.
    EXPECT_EQ(gameObject.QueryComponentOrScript(kMonoBehaviour, host.ScriptOf(base)), script);
    EXPECT_EQ(gameObject.QueryComponentOrScript(kMonoBehaviour, nullptr), nullptr);
    // Class 8 is Behaviour; the camera is found by derivation, and no script is needed for an
    // engine class.
    EXPECT_EQ(gameObject.QueryComponentOrScript(8, nullptr), camera);

    std::string text;
    ObjectToString(text, camera);
    EXPECT_EQ(text, "Main (CorvaEngine.Camera)");
    ObjectToString(text, script);
    EXPECT_EQ(text, "Main (Game.Derived)");
    ObjectToString(text, nullptr);
    EXPECT_EQ(text, "null");
    GetComponentDisplayName(text, *script);
    EXPECT_EQ(text, "Derived (Script)");
    GetComponentDisplayName(text, *camera);
    EXPECT_EQ(text, "Camera");
}
// What the log was given for each entry: its text, mode flags and context object.
struct LoggedEntry
{
    std::string message;
    int modeFlags;
    // Instance ID of the object the entry points at, or 0 for none.
    int context;
};

// The callback is a plain function and can carry no state, so the entries live in one shared list,
// created at first use.
std::vector<LoggedEntry>& LoggedEntries()
{
    static std::vector<LoggedEntry> entries;
    return entries;
}

// Copies what it needs and leaves the reference parameters alone, so recording does not change the
// entry.
void RecordEntry(const std::string& message, std::string&, std::string&, int, std::string&, int&, int modeFlags,
                 int context)
{
    LoggedEntries().push_back(LoggedEntry{message, modeFlags, context});
}

// Records the log entries (and keeps them off the console) for the lifetime of the guard.
struct ScopedEntryLog
{
    // As a member it is built before the constructor body and destroyed after the destructor body,
    // so output is captured for as long as the callback is installed.
    CoreTesting::LogCapture console;
    ScopedEntryLog()
    {
        // The list outlives each test, so entries of an earlier guard have to be removed.
        LoggedEntries().clear();
        SetLogPreprocessCallback(&RecordEntry);
    }
    // Resets to no callback and does not restore an earlier one, so two guards must not overlap.
    ~ScopedEntryLog() { SetLogPreprocessCallback(nullptr); }
};

// Null and empty names are kept apart: null takes the default name, while "" is a valid name and
// stays empty. Both calls with a name checked here end with just the transform.
TEST_F(AddComponentTest, ScriptsCreateGameObjectsWithATransform)
{
    GameObject* unnamed = CreateGameObjectFromScript(nullptr);
    ASSERT_NE(unnamed, nullptr);
    EXPECT_STREQ(unnamed->GetName(), "New Game Object");
    EXPECT_TRUE(unnamed->IsActive());
    EXPECT_EQ(ClassesOf(*unnamed), (std::vector<int>{4}));
    GameObject* named = CreateGameObjectFromScript("Player");
    ASSERT_NE(named, nullptr);
    EXPECT_NE(named, unnamed);
    EXPECT_STREQ(named->GetName(), "Player");
    EXPECT_EQ(ClassesOf(*named), (std::vector<int>{4}));
    GameObject* empty = CreateGameObjectFromScript("");
    EXPECT_STREQ(empty->GetName(), "") << "only null takes the default name";
}

// Tests the entry that scripts call, which returns a wrapper in place of the component and logs
// failures in place of returning them. The class comes by name, so one call reaches engine and
// script classes alike.
TEST_F(AddComponentTest, ScriptsAddComponentsByName)
{
    ScopedHost scripted;
    ScriptedHost& host = scripted.host;
    ScriptingClass& mover = host.AddScriptClass("Mover");
    GameObject& gameObject = MakeBareGameObject("G");
    ScopedEntryLog log;

    ScriptingObject* camera = gameObject.AddComponentByName("CorvaEngine.Camera");
    ASSERT_NE(camera, nullptr);
    // Compared with the wrapper of the component found by class, to prove that the result belongs
    // to the new camera and not to the transform added just before it.
    EXPECT_EQ(camera, ScriptedHost::WrapperOf(gameObject.GetComponentExactClass(kCamera)))
        << "the wrapper of the component added";
    EXPECT_EQ(ClassesOf(gameObject), (std::vector<int>{4, kCamera})) << "its requirement first";
    ScriptingObject* script = gameObject.AddComponentByName("Mover");
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(host.GetBehaviourClass(*gameObject.GetComponentExactClass(kMonoBehaviour)), &mover);
    EXPECT_TRUE(LoggedEntries().empty());

    // A null name is treated as an empty one, hence the empty quotes in its message. The camera
    // fails for another reason: the one added above is still there.
    const std::pair<const char*, const char*> failures[] = {
        {"Nope", "Can't add component because class 'Nope' doesn't exist!"},
        {nullptr, "Can't add component because class '' doesn't exist!"},
        {"Camera", "Can't add component 'Camera' to G because such a component is already added to the game object!"},
    };
    for (const auto& failure : failures)
    {
        // Cleared for each case, so that entry 0 belongs to the call under test.
        LoggedEntries().clear();
        EXPECT_EQ(gameObject.AddComponentByName(failure.first), nullptr);
        ASSERT_EQ(LoggedEntries().size(), 1u) << failure.second;
        EXPECT_EQ(LoggedEntries()[0].message, failure.second);
        EXPECT_EQ(LoggedEntries()[0].modeFlags, kLogModeLog) << "a plain log entry";
        // The game object is still alive, so the entry can point at it; had it been destroyed
        // meanwhile, the context would be 0.
        EXPECT_EQ(LoggedEntries()[0].context, gameObject.GetInstanceID());
    }
    EXPECT_EQ(ClassesOf(gameObject), (std::vector<int>{4, kCamera, kMonoBehaviour}));
}

// Three kinds of type are needed: a script class that has a script, one that has none yet, and one
// that does not derive from MonoBehaviour. The last takes the route of the engine classes, by
// name.
TEST_F(AddComponentTest, ScriptsAddComponentsByType)
{
    ScopedHost scripted;
    ScriptedHost& host = scripted.host;
    ScriptingClass& known = host.AddScriptClass("Known");
    ScriptingClass& fresh = host.AddScriptClass("Fresh", nullptr, false);
    // Based on engine class 0 and not on MonoBehaviour, so its name is looked up among engine
    // classes, where it is unknown.
    ScriptingClass& plain = host.AddScriptClass("Helper", host.NativeClass(0), false);
    GameObject& gameObject = MakeBareGameObject("G");
    ScopedEntryLog log;

    ScriptingObject* collider = gameObject.AddComponentWithType(ScriptedHost::TypeOf(host.NativeClass(kBoxCollider)));
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider, ScriptedHost::WrapperOf(gameObject.GetComponentExactClass(kBoxCollider)));

    ScriptingObject* first = gameObject.AddComponentWithType(ScriptedHost::TypeOf(&known));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(host.createdScripts, 0) << "a class with a script keeps it";
    // The cast relies on this test host using the address of the component as its wrapper.
    EXPECT_EQ(host.GetBehaviourClass(*reinterpret_cast<Component*>(first)), &known);

    ScriptingObject* second = gameObject.AddComponentWithType(ScriptedHost::TypeOf(&fresh));
    ASSERT_NE(second, nullptr);
    // The script has to exist before the component is added, because the addition goes through the
    // script to check the class.
    EXPECT_EQ(host.createdScripts, 1) << "a class without a script gets one";
    ASSERT_NE(host.ScriptOf(fresh), nullptr);
    EXPECT_EQ(host.GetBehaviourClass(*reinterpret_cast<Component*>(second)), &fresh);
    EXPECT_EQ(ClassesOf(gameObject), (std::vector<int>{4, kBoxCollider, kMonoBehaviour, kMonoBehaviour}));
    EXPECT_TRUE(LoggedEntries().empty());

    EXPECT_EQ(gameObject.AddComponentWithType(nullptr), nullptr) << "no type, no class: nothing to log";
    EXPECT_TRUE(LoggedEntries().empty());

    // Set only now, since the same class had to be valid for the successful addition above.
    host.validity[host.ScriptOf(known)] = -4;
    // Each case fails at a different point: the first at the name lookup, the second at the test
    // for a component class, the third at the validity of the script.
    const std::pair<ScriptingClass*, const char*> failures[] = {
        {&plain, "Can't add component because class 'Helper' doesn't exist!"},
        {host.NativeClass(kMaterial), "Can't add component because 'Material' is not derived from Component."},
        {&known, "Can't add script behaviour Known. The script class can't be abstract!"},
    };
    for (const auto& failure : failures)
    {
        LoggedEntries().clear();
        EXPECT_EQ(gameObject.AddComponentWithType(ScriptedHost::TypeOf(failure.first)), nullptr);
        ASSERT_EQ(LoggedEntries().size(), 1u) << failure.second;
        EXPECT_EQ(LoggedEntries()[0].message, failure.second);
        EXPECT_EQ(LoggedEntries()[0].modeFlags, kLogModeLog);
        EXPECT_EQ(LoggedEntries()[0].context, gameObject.GetInstanceID());
    }
    // The box collider with its transform and the two scripts make four.
    EXPECT_EQ(gameObject.GetComponentCount(), 4) << "failures add nothing";
}

// A script may destroy its own game object while it is being added. The caller then gets null and
// an empty error, and the empty error is what keeps the log quiet.
TEST_F(AddComponentTest, AScriptThatDestroysItsGameObjectWhileAddedEndsQuietly)
{
    ScopedHost scripted;
    ScriptedHost& host = scripted.host;
    ScriptingClass& wrecker = host.AddScriptClass("Wrecker");
    ScriptingClass& needy = host.AddScriptClass("Needy");
    needy.declaresRequirements = true;
    needy.required = {&wrecker};
    GameObject& gameObject = MakeBareGameObject("G");
    // Copied now, because the object must not be read once the script has destroyed it.
    const int id = gameObject.GetInstanceID();
    // Acts for the wrecker only, so in the second half it is the prerequisite and not the
    // requested script that brings the object down.
    host.onCreateInstance = [&](Component& component) {
        if (host.GetBehaviourClass(component) == &wrecker)
            DestroyGameObjectHierarchy(*component.GetGameObject());
    };
    ScopedEntryLog log;
    EXPECT_EQ(gameObject.AddComponentWithType(ScriptedHost::TypeOf(&wrecker)), nullptr);
    EXPECT_EQ(FindInstanceID(id), nullptr);
    EXPECT_TRUE(LoggedEntries().empty()) << "the script's own doing is no failure";

    // The prerequisite destroys the game object: the requested script is not made for it.
    GameObject& other = MakeBareGameObject("H");
    const int otherID = other.GetInstanceID();
    EXPECT_EQ(other.AddComponentWithType(ScriptedHost::TypeOf(&needy)), nullptr);
    EXPECT_EQ(FindInstanceID(otherID), nullptr);
    std::vector<int> scripts;
    // Searches the whole registry, because a script component made for a dead game object would be
    // attached to nothing the test could inspect.
    FindAllDerivedObjectIDs(kMonoBehaviour, &scripts, 0);
    EXPECT_TRUE(scripts.empty()) << "no script component outlives its game object";
    // The log was not cleared in between, so this covers both additions.
    EXPECT_TRUE(LoggedEntries().empty());
}
} // namespace
