/*
 * Checks numbering, registration, table building and delivery against one global message handler
 * that the whole suite shares. The suite setup repeats two declarations, numbers the messages,
 * registers handlers and builds the table, keeping the log of numbering and of table building; the
 * tests then query bits, search those logs or deliver messages. Handlers append to g_Calls, so
 * tests that deliver clear it first and compare its contents in order. The last test registers
 * another handler and rebuilds the shared table, so it has to run after the others.
 */
#include <map>

#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/Tests/ObjectTestClasses.h"

namespace
{
using namespace ObjectTesting;

// Declared again on purpose, after the built-in ones: the same name with the same parameter and
// options shares an index; a declaration with other options is reported.
MessageIdentifier& DuplicateLayers()
{
    // Being local to the function, it joins the declaration list at the first call and not during
    // static initialization, whose order across source files is not fixed.
    static MessageIdentifier duplicate("OnLayersChanged", 0);
    return duplicate;
}
MessageIdentifier& ConflictingQuit()
{
    // Options 5 are kDeliverToScripts and kSkipDisabledScripts together (1 + 4), while the
    // built-in declaration has 1; this difference is what numbering reports.
    static MessageIdentifier conflicting("OnApplicationQuit", 5);
    return conflicting;
}

// A class ID hierarchy for dispatch: TestThing (10) <- TestAbstractThing (14).
std::vector<std::string> g_Calls;
// The handlers leave distinct texts, so a comparison shows whether the base class's or the derived
// class's one ran.
void BaseLayersHandler(Object*, int, MessageData&) { g_Calls.push_back("base layers"); }
void BaseMeshHandler(Object*, int, MessageData&) { g_Calls.push_back("base mesh"); }
void DerivedMeshHandler(Object*, int, MessageData&) { g_Calls.push_back("derived mesh"); }
void ScriptHandler(Object*, int index, MessageData&)
{
    g_Calls.push_back(std::string("script ") + GetMessageHandler()->GetMessageName(index));
}
// Refuses one script message whose matrix bit is still set, which separates the predicate's answer
// from the bit's.
bool ScriptCanHandle(Object*, int index, MessageData&)
{
    return std::string(GetMessageHandler()->GetMessageName(index)) != "OnApplicationPause";
}
// Records before destroying; after DestroySingleObject the receiver pointer is dangling and
// nothing may use it.
void DestroyingHandler(Object* receiver, int, MessageData&)
{
    g_Calls.push_back("destroyed itself");
    DestroySingleObject(receiver);
}

class MessageTest : public ::testing::Test
{
protected:
    // The order matters: the repeated declarations must be in the list before StaticInitialize
    // numbers it, registration needs the resulting indices, and Initialize turns the registrations
    // into the table. Classes come first because both registration and Initialize look up class
    // information.
    static void SetUpTestSuite()
    {
        EnsureClassesInitialized();
        DuplicateLayers();
        ConflictingQuit();
        ScopedLogCapture log;
        MessageHandler::StaticInitialize();
        s_NumberingLog = log.Lines();
        RegisterMessageCallback(TestThing::ClassID, kOnLayersChanged, &BaseLayersHandler, 0);
        RegisterMessageCallback(TestThing::ClassID, kOnDidModifyMesh, &BaseMeshHandler, 0);
        RegisterMessageCallback(TestAbstractThing::ClassID, kOnDidModifyMesh, &DerivedMeshHandler, 0);
        // A parameter class that differs from the declaration's (2 for OnDidAddComponent).
        RegisterMessageCallback(TestThing::ClassID, kOnDidAddComponent, &BaseMeshHandler, 4);
        RegisterAllMessagesCallback(TestAsset::ClassID, &ScriptHandler, &ScriptCanHandle);
        RegisterMessageCallback(1, kOnTransformChanged, &DestroyingHandler, kParamInt);
        // Drops the earlier lines, so s_InitializeLog holds only what table building reports.
        log.Clear();
        GetMessageHandler()->Initialize();
        s_InitializeLog = log.Lines();
    }
    static void TearDownTestSuite() { MessageHandler::StaticDestroy(); }
    MessageHandler& Handler() { return *GetMessageHandler(); }

    static std::vector<std::string> s_NumberingLog;
    static std::vector<std::string> s_InitializeLog;
};
std::vector<std::string> MessageTest::s_NumberingLog;
std::vector<std::string> MessageTest::s_InitializeLog;

// Indices are positions among the sorted names, so OnCollisionEnter (9) is followed by
// OnCollisionEnter2D (10) and then OnCollisionExit (11). A new message shifts the index of each
// name sorting after it, and this table must change with it.
TEST_F(MessageTest, BuiltinMessagesGetTheirIndices)
{
    struct Row
    {
        const char* name;
        int index;
    };
    const Row rows[] = {
        {"OnTriggerEnter", 45},
        {"OnTriggerExit", 47},
        {"OnTriggerStay", 49},
        {"OnCollisionEnter", 9},
        {"OnCollisionExit", 11},
        {"OnCollisionStay", 13},
        {"OnCollisionEnter2D", 10},
        {"OnCollisionExit2D", 12},
        {"OnCollisionStay2D", 14},
        {"OnTriggerEnter2D", 46},
        {"OnTriggerExit2D", 48},
        {"OnTriggerStay2D", 50},
        {"OnJointBreak", 30},
        {"OnTransformChanged", 44},
        {"OnParticleCollision", 34},
        {"OnDidModifyMeshValidity", 23},
        {"OnDidModifyMeshDelete", 22},
        {"OnDidModifyMeshBounds", 21},
        {"OnDidModifyMesh", 20},
        {"OnLayersChanged", 31},
        {"OnDestroyedComponent", -1},
        {"OnDidAddComponent", 17},
        {"OnBecameVisible", 8},
        {"OnBecameInvisible", 7},
        {"OnWillRenderObject", 51},
        {"OnPreCull", 38},
        {"OnPostRender", 37},
        {"OnPreRender", 39},
        {"OnControllerColliderHit", 16},
        {"OnAnimatorMove", 2},
        {"OnAnimatorMoveBuiltin", 3},
        {"OnAnimatorIK", 1},
        {"ForceRecreateCollider", 0},
        {"RecreateRigidBodyDependencies2D", 52},
        {"OnServerInitialized", 42},
        {"OnPlayerConnected", 35},
        {"OnConnectedToServer", 15},
        {"OnPlayerDisconnected", 36},
        {"OnDisconnectedFromServer", 27},
        {"OnFailedToConnect", 28},
        {"OnFailedToConnectToMasterServer", 29},
        {"OnDisconnectedFromMasterServer", 26},
        {"OnMasterServerEvent", 33},
        {"OnLevelWasLoaded", 32},
        {"OnApplicationPause", 5},
        {"OnApplicationFocus", 4},
        {"OnApplicationQuit", 6},
        {"OnTerrainChanged", 43},
        {"SetLightmapIndex", 53},
        {"ShiftLightmapIndex", 54},
        {"OnDidModifyAnimatorController", 18},
        {"OnDidModifyMotion", 24},
        {"OnDidVelocityChange", 25},
        {"OnDidModifyAvatar", 19},
        {"OnRectTransformRemoved", 41},
        {"OnRectTransformDimensionsChange", 40},    };
    // These are indices 0 to 54; the two repeated declarations add nothing because their names are
    // already counted, and OnDestroyedComponent is not numbered.
    EXPECT_EQ(Handler().GetMessageCount(), 55);
    for (const Row& row : rows)
    {
        EXPECT_EQ(Handler().MessageNameToIndex(row.name), row.index) << row.name;
        // GetMessageName and GetMessageIdentifier index the vector without a range check, so -1
        // must not reach them.
        if (row.index >= 0)
        {
            EXPECT_STREQ(Handler().GetMessageName(row.index), row.name);
            EXPECT_EQ(Handler().GetMessageIdentifier(row.index).messageIndex, row.index);
        }
    }
    EXPECT_EQ(kOnDestroyedComponent.messageIndex, -1);
    EXPECT_EQ(kOnCollisionEnter.messageIndex, 9);
    EXPECT_EQ(kOnCollisionEnter2D.messageIndex, 10);
    EXPECT_EQ(DuplicateLayers().messageIndex, kOnLayersChanged.messageIndex) << "duplicates share one index";
    EXPECT_STREQ(Handler().GetMessageIdentifier(33).scriptParameterClassName, "MasterServerEvent");
    EXPECT_EQ(Handler().GetMessageParameterClassID(45), 56);
}

TEST_F(MessageTest, ConflictingDeclarationsAreReportedAndTheFirstWins)
{
    size_t options = 0, definitions = 0;
    for (const std::string& line : s_NumberingLog)
    {
        options += line.find("There are conflicting options of the message: OnApplicationQuit") != std::string::npos;
        definitions += line.find("conflicting definitions") != std::string::npos;
    }
    EXPECT_EQ(options, 1u);
    EXPECT_EQ(definitions, 0u) << "the duplicate OnLayersChanged agrees with the first";
    // The table keeps options 1 from the built-in declaration, not the 5 of the later one.
    EXPECT_EQ(Handler().GetMessageIdentifier(kOnApplicationQuit.messageIndex).options, 1);
}

TEST_F(MessageTest, TablesMergeBasesIntoSubclasses)
{
    const int layers = kOnLayersChanged.messageIndex;
    const int mesh = kOnDidModifyMesh.messageIndex;
    EXPECT_TRUE(Handler().HasMessageCallback(TestThing::ClassID, layers));
    EXPECT_TRUE(Handler().HasMessageCallback(TestAbstractThing::ClassID, layers)) << "inherited from the base";
    EXPECT_FALSE(Handler().HasMessageCallback(TestThing::ClassID, kOnBecameVisible.messageIndex));

    // One receiver serves all three calls: the class ID passed in, not the object's own class,
    // chooses the forwarder.
    TestThing thing(6, kCreateAndRegister);
    MessageData data;
    g_Calls.clear();
    // Class 14 uses its own mesh handler although class 10 has one too, and takes the layers
    // handler from class 10; the merge leaves class 10's mesh handler as it was.
    Handler().HandleMessage(&thing, TestAbstractThing::ClassID, mesh, data);
    Handler().HandleMessage(&thing, TestAbstractThing::ClassID, layers, data);
    Handler().HandleMessage(&thing, TestThing::ClassID, mesh, data);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"derived mesh", "base layers", "base mesh"}));
}

// The registration names parameter class 4, the declaration 2, so Initialize reports it and
// withholds the bit even though a handler is stored. Class 14 inherits the handler with its
// parameter class and is reported separately, which is why the search text names class 10 to find
// one line.
TEST_F(MessageTest, ParameterMismatchLeavesTheBitClear)
{
    size_t mismatches = 0;
    for (const std::string& line : s_InitializeLog)
        mismatches += line.find("The message: OnDidAddComponent in the class with classID: 10 uses a parameter type "
                                "that is different from the message's parameter type: 4 != 2.") != std::string::npos;
    EXPECT_EQ(mismatches, 1u);
    EXPECT_FALSE(Handler().HasMessageCallback(TestThing::ClassID, kOnDidAddComponent.messageIndex));
}

// TestAsset registers only a general handler, so its bits should equal the kDeliverToScripts
// option message by message.
TEST_F(MessageTest, GeneralHandlerTakesScriptMessagesOnly)
{
    for (int m = 0; m < Handler().GetMessageCount(); ++m)
    {
        const bool scripts = Handler().GetMessageIdentifier(m).options & kDeliverToScripts;
        EXPECT_EQ(Handler().HasMessageCallback(TestAsset::ClassID, m), scripts) << Handler().GetMessageName(m);
    }
    EXPECT_FALSE(Handler().HasMessageCallback(TestAsset::ClassID, kOnLayersChanged.messageIndex));

    TestAsset asset(6, kCreateAndRegister);
    EXPECT_TRUE(Handler().WillHandleMessage(&asset, TestAsset::ClassID, kOnApplicationQuit.messageIndex));
    // The bit for OnApplicationPause is set, so the refusal comes from ScriptCanHandle.
    EXPECT_FALSE(Handler().WillHandleMessage(&asset, TestAsset::ClassID, kOnApplicationPause.messageIndex))
        << "the can-handle predicate is asked";
    g_Calls.clear();
    MessageData data;
    Handler().HandleMessage(&asset, TestAsset::ClassID, kOnApplicationQuit.messageIndex, data);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"script OnApplicationQuit"}));
}

TEST_F(MessageTest, AHandlerMayDestroyItsReceiver)
{
    // Created through Object::Produce and not as a local variable, because the handler destroys
    // it.
    Object* receiver = Object::Produce(TestThing::ClassID, 0, 6, kCreateAndRegister);
    // Read while the receiver still exists; afterwards the lookup by ID can ask about it without
    // using the dangling pointer.
    const int id = receiver->GetInstanceID();
    g_Calls.clear();
    MessageData data;
    data.type = kParamInt;
    data.value = 1;
    Handler().HandleMessage(receiver, 1, kOnTransformChanged.messageIndex, data);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"destroyed itself"}));
    EXPECT_EQ(FindInstanceID(id), nullptr);
}

TEST_F(MessageTest, UnnumberedMessagesCannotBeRegistered)
{
    ScopedLogCapture log;
    // The refusal comes before the registration entry is touched, so the shared registrations stay
    // unchanged for the test that follows.
    RegisterMessageCallback(TestThing::ClassID, kOnDestroyedComponent, &BaseMeshHandler, 0);
    EXPECT_EQ(log.Count("the message is not numbered"), 1);
}

// Initialize again (a later module registering its handlers, then the table built anew): what was
// registered before stays, inherited as before, and the later registrations join it. Last: it adds
// a handler the tests above do not expect.
TEST_F(MessageTest, ASecondInitializeKeepsTheEarlierRegistrationsAndAddsTheLaterOnes)
{
    const int layers = kOnLayersChanged.messageIndex;
    const int mesh = kOnDidModifyMesh.messageIndex;
    const int visible = kOnBecameVisible.messageIndex;
    // Goes into the registrations only; the live table changes at the Initialize below.
    RegisterMessageCallback(TestAbstractThing::ClassID, kOnBecameVisible, &DerivedMeshHandler, 0);
    {
        // Rebuilding checks the parameter classes again and repeats the OnDidAddComponent report,
        // which the capture collects.
        ScopedLogCapture log;
        Handler().Initialize();
    }
    EXPECT_TRUE(Handler().HasMessageCallback(TestThing::ClassID, layers));
    EXPECT_TRUE(Handler().HasMessageCallback(TestAbstractThing::ClassID, layers)) << "still inherited";
    EXPECT_TRUE(Handler().HasMessageCallback(TestAbstractThing::ClassID, visible)) << "the later registration";
    EXPECT_FALSE(Handler().HasMessageCallback(TestThing::ClassID, visible)) << "not given to the base";
    EXPECT_FALSE(Handler().HasMessageCallback(TestThing::ClassID, kOnDidAddComponent.messageIndex));
    for (int m = 0; m < Handler().GetMessageCount(); ++m)
        EXPECT_EQ(Handler().HasMessageCallback(TestAsset::ClassID, m),
                  (Handler().GetMessageIdentifier(m).options & kDeliverToScripts) != 0)
            << Handler().GetMessageName(m);

    TestThing thing(6, kCreateAndRegister);
    MessageData data;
    g_Calls.clear();
    Handler().HandleMessage(&thing, TestAbstractThing::ClassID, mesh, data);
    Handler().HandleMessage(&thing, TestAbstractThing::ClassID, layers, data);
    Handler().HandleMessage(&thing, TestThing::ClassID, mesh, data);
    Handler().HandleMessage(&thing, TestAbstractThing::ClassID, visible, data);
    // The second derived mesh entry comes from the OnBecameVisible call, since that message was
    // registered with the same handler.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"derived mesh", "base layers", "base mesh", "derived mesh"}));
}
} // namespace
