#include "Tools/managed-test-host/NativeTestCalls.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "Tools/managed-test-host/ManagedTestHost.h"
#include "Classes/Corva/DisplayConnection.h"
#include "Classes/Corva/DisplayManager.h"
#include "Classes/Corva/GlesHelper.h"
#include "Classes/EnginePlatform/DeviceDescription.h"
#include "Classes/EnginePlatform/DisplayListEntries.h"
#include "Classes/EnginePlatform/IOSScreenState.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/AsyncOperation.h"
#include "Runtime/Core/Managers/BuildSettings.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/TextAsset.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Platform/Preferences/PlayerPrefs.h"
#include "Platform/Preferences/SQLitePreferenceStore.h"
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>
#include <sqlite3.h>
#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingObjectWithHandle.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/ScriptBindings/AsyncOperationWrapper.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/Serialize/SerializedFile/Tests/SerializedFileWriter.h"
#include "Tools/managed-test-host/ScriptedDoubles.h"

namespace
{
const std::vector<PendingInternalCall>* g_Pending = nullptr;
const std::vector<uint8_t>* g_Frame = nullptr;
const int* g_FrameWidth = nullptr;
const int* g_FrameHeight = nullptr;

void QuaternionMultiply(const Quaternionf* a, const Quaternionf* b, Quaternionf* product)
{
    *product = *a * *b;
}

void RotateVector(const Quaternionf* q, const Vector3f* v, Vector3f* rotated)
{
    *rotated = RotateVectorByQuat(*q, *v);
}

void EulerToQuaternionCall(const Vector3f* euler, Quaternionf* q)
{
    *q = EulerToQuaternion(*euler);
}

void QuaternionToEulerCall(const Quaternionf* q, Vector3f* euler)
{
    *euler = QuaternionToEuler(*q);
}

void MultiplyMatrices(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* product)
{
    Matrix4x4f result;
    MultiplyMatrices4x4(a, b, &result);
    *product = result;
}

void MultiplyPoint3x4(const Matrix4x4f* m, const Vector3f* point, Vector3f* result)
{
    *result = m->MultiplyPoint3(*point);
}

void MatrixTRS(const Vector3f* position, const Quaternionf* rotation, const Vector3f* scale, Matrix4x4f* m)
{
    m->SetTRS(*position, *rotation, *scale);
}

void Vector3CrossCall(const Vector3f* a, const Vector3f* b, Vector3f* cross)
{
    *cross = Cross(*a, *b);
}

float Vector3DotCall(const Vector3f* a, const Vector3f* b)
{
    return Dot(*a, *b);
}

float Vector3MagnitudeCall(const Vector3f* v)
{
    return Magnitude(*v);
}

void Vector3NormalizeCall(const Vector3f* v, Vector3f* normalized)
{
    *normalized = Normalize(*v);
}

void Vector3LerpCall(const Vector3f* a, const Vector3f* b, float t, Vector3f* result)
{
    *result = Lerp(*a, *b, t);
}

bool IsObjectAlive(int instanceID)
{
    return instanceID != 0 && FindInstanceID(instanceID) != nullptr;
}

double DelayedCallClock()
{
    const TimeManager* time = GetTimeManager();
    return time ? time->GetCurTime() : 0.0;
}

void AdvanceClock(double seconds)
{
    AdvanceManagedTestClock(seconds);
}

int CapturedLogCount()
{
    return int(MonoTesting::LogEntries().size());
}

MonoString* CapturedLogMessage(int index)
{
    const auto& entries = MonoTesting::LogEntries();
    if (index < 0 || size_t(index) >= entries.size())
        return nullptr;
    return CreateScriptingStringFromStd(entries[size_t(index)].message);
}

int CapturedLogMode(int index)
{
    const auto& entries = MonoTesting::LogEntries();
    return index < 0 || size_t(index) >= entries.size() ? 0 : entries[size_t(index)].modeFlags;
}

int CapturedConsoleCount()
{
    return int(MonoTesting::ConsoleLines().size());
}

MonoString* CapturedConsoleLine(int index)
{
    const auto& lines = MonoTesting::ConsoleLines();
    if (index < 0 || size_t(index) >= lines.size())
        return nullptr;
    return CreateScriptingStringFromStd(lines[size_t(index)]);
}

void ClearCapturedLog()
{
    MonoTesting::ClearCaptured();
}

void Report(MonoString* line)
{
    const std::string text = ScriptingStringToStd(line);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

MonoString* PendingOwner(MonoString* name)
{
    if (!g_Pending)
        return nullptr;
    const PendingInternalCall* call = FindPendingInternalCall(*g_Pending, ScriptingStringToStd(name));
    return call ? CreateScriptingStringFromStd(call->owner) : nullptr;
}

// A text asset holding exactly these bytes, unchecked, as a bundle's file would give them.
MonoObject* MakeTextAsset(MonoArray* content)
{
    auto* asset = static_cast<TextAsset*>(CorvaProduceObject<TextAsset, false>(kMemBaseObject, kCreateAndRegister));
    AssignRuntimeInstanceID(*asset);
    const int size = content ? ScriptingArrayLength(content) : 0;
    asset->AssignScript(size ? std::string(ScriptingArrayElements<char>(content), size_t(size)) : std::string());
    return ScriptingWrapperFor(asset);
}

// A transform that belongs to no game object, as the engine can hold one while it builds or
// takes apart an object.
MonoObject* MakeDetachedTransform()
{
    auto* loose = static_cast<Transform*>(Object::Produce(Transform::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    loose->ResetToDefaults();
    return ScriptingWrapperFor(loose);
}

// The AttributeHelperEngine methods as the engine calls them: found by name at scripting start,
// invoked with the class's type object, an exception logged and answered as nothing.
MonoObject* EngineAttributeHelperCall(ScriptingMethod* CommonScriptingClasses::*which, MonoObject* type)
{
    ScriptingMethod* method = GetScriptingManager()->GetCommonClasses().*which;
    void* arguments[1] = {type};
    MonoObject* exception = nullptr;
    return method ? InvokeStaticMethod(method->monoMethod, arguments, &exception) : nullptr;
}

MonoArray* EngineRequiredComponents(MonoObject* type)
{
    MonoClass* klass = type ? ClassFromSystemType(GetScriptingManager()->GetTypeRegistry(), type) : nullptr;
    return klass ? InvokeGetRequiredComponents(klass) : nullptr;
}

MonoObject* EngineParentTypeDisallowingMultipleInclusion(MonoObject* type)
{
    return EngineAttributeHelperCall(&CommonScriptingClasses::getParentTypeDisallowingMultipleInclusion, type);
}

bool EngineCheckIsEditorScript(MonoObject* type)
{
    MonoObject* answer = EngineAttributeHelperCall(&CommonScriptingClasses::checkIsEditorScript, type);
    return answer && *static_cast<bool*>(mono_object_unbox(answer));
}

// Player preferences from here on live in this SQLite file, kept open until the process exits, as
// the application keeps its own; null when it opened, else why not.
MonoString* UsePreferenceFile(MonoString* path)
{
    static std::unique_ptr<SQLitePreferenceStore> s_Store;
    PlayerPrefs::SetStore(nullptr);
    s_Store.reset();
    std::string error;
    s_Store = SQLitePreferenceStore::Open(ScriptingStringToStd(path), error);
    if (!s_Store)
        return CreateScriptingStringFromStd(error);
    PlayerPrefs::SetStore(s_Store.get());
    return nullptr;
}

// A second connection to a preference file that holds its write lock until released, as another
// process writing the file would; false when the lock could not be taken.
sqlite3* g_LockHolder = nullptr;

void ReleasePreferenceFileLock()
{
    if (!g_LockHolder)
        return;
    sqlite3_exec(g_LockHolder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(g_LockHolder);
    g_LockHolder = nullptr;
}

bool LockPreferenceFile(MonoString* path)
{
    ReleasePreferenceFileLock();
    if (sqlite3_open_v2(ScriptingStringToStd(path).c_str(), &g_LockHolder, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_exec(g_LockHolder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    sqlite3_close(g_LockHolder);
    g_LockHolder = nullptr;
    return false;
}

// What the runtime does with an exception nothing caught: the domain's unhandled-exception event
// runs on this thread. Whatever the handlers do, the process ends here rather than going back into
// the test.
void ReportUnhandledException(MonoObject* exception)
{
    mono_unhandled_exception(exception);
    std::fflush(stdout);
    std::fprintf(stderr, "managed-test-host: the unhandled-exception handlers returned on the main thread\n");
    std::_Exit(3);
}

// The device description the shell's device-information layer holds, field by field.
MonoString* DeviceSystemName()
{
    return CreateScriptingStringFromStd(GetDeviceDescription().systemName);
}

MonoString* DeviceSystemVersion()
{
    return CreateScriptingStringFromStd(GetDeviceDescription().systemVersion);
}

MonoString* DeviceName()
{
    return CreateScriptingStringFromStd(GetDeviceDescription().deviceName);
}

MonoString* DeviceHardwareModel()
{
    return CreateScriptingStringFromStd(GetDeviceDescription().hardwareModel);
}

// Replaces the names and system of the description, keeping the rest, as a bundle's record would.
void SetDeviceNames(MonoString* systemName, MonoString* systemVersion, MonoString* deviceName, MonoString* hardwareModel)
{
    DeviceDescription description = GetDeviceDescription();
    description.systemName = ScriptingStringToStd(systemName);
    description.systemVersion = ScriptingStringToStd(systemVersion);
    description.deviceName = ScriptingStringToStd(deviceName);
    description.hardwareModel = ScriptingStringToStd(hardwareModel);
    SetDeviceDescription(description);
}

MonoString* ScriptedDoubleCallsText()
{
    return CreateScriptingStringFromStd(::TakeScriptedDoubleCalls());
}

MonoArray* ReadLastFrame(int* width, int* height)
{
    *width = 0;
    *height = 0;
    if (!g_Frame || g_Frame->empty())
        return nullptr;
    MonoArray* bytes = ScriptingArrayNew(mono_get_byte_class(), int(g_Frame->size()));
    std::memcpy(ScriptingArrayElements<uint8_t>(bytes), g_Frame->data(), g_Frame->size());
    *width = *g_FrameWidth;
    *height = *g_FrameHeight;
    return bytes;
}

// A scene of one active game object (with its transform) of this name, written by the serialized-file
// test writer as the next level file and added to the build settings; its level index, or -1.
int WriteTestLevel(MonoString* objectName)
{
    BuildSettings* build = GetBuildSettingsIfLoaded();
    if (!build || build->levels.empty())
        return -1;
    const std::string name = ScriptingStringToStd(objectName);
    auto* gameObject =
        static_cast<Corva::GameObject*>(Object::Produce(Corva::GameObject::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    gameObject->ResetToDefaults();
    gameObject->SetName(name.c_str());
    gameObject->SetActiveFlag(true);
    auto* transform = static_cast<Transform*>(Object::Produce(Transform::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    transform->ResetToDefaults();
    gameObject->AddComponentInternal(*transform);
    const SerializeTesting::FixtureReferenceTable references = {{gameObject->GetInstanceID(), {0, 1}},
                                                                {transform->GetInstanceID(), {0, 2}}};
    SerializeTesting::FixtureFile file;
    Object* objects[] = {gameObject, transform};
    for (int i = 0; i < 2; ++i)
    {
        SerializeTesting::FixtureObject stored;
        stored.localID = i + 1;
        stored.classID = objects[i]->GetDynamicClassID();
        stored.bytes = SerializeTesting::SerializeObjectBytes(*objects[i], references);
        file.objects.push_back(stored);
    }
    DestroySingleObject(transform);
    DestroySingleObject(gameObject);
    const int index = int(build->levels.size());
    const std::string fileName = "level" + std::to_string(index - 1);
    if (!SerializeTesting::WriteFileBytes(AppendPathName(MonoTesting::BundleDataFolder(), fileName),
                                          SerializeTesting::WriteFixtureFile(file)))
        return -1;
    build->levels.push_back("Assets/Scenes/" + name + ".scene");
    build->OnAfterLoad(0);
    return index;
}

bool AsyncOperationIsDone(MonoObject* operation)
{
    auto* record = operation ? static_cast<AsyncOperation*>(GetHandleObjectRecord(operation)) : nullptr;
    return record && record->IsDone();
}

// Operations that count their deletions and note any that happened off the main thread.
std::atomic<int> g_CountedOperationsDeleted{0};
std::atomic<int> g_CountedOperationsDeletedOffMain{0};

class CountedOperation : public AsyncOperation
{
public:
    bool IsDone() override { return true; }
    float GetProgress() override { return 1.0f; }
    ~CountedOperation() override
    {
        ++g_CountedOperationsDeleted;
        if (!Thread::CurrentThreadIsMainThread())
            ++g_CountedOperationsDeletedOffMain;
    }
};

MonoObject* MakeCountedAsyncOperation()
{
    return CreateScriptingAsyncOperation(new CountedOperation());
}

int CountedAsyncOperationsDeleted()
{
    return g_CountedOperationsDeleted.load();
}

int CountedAsyncOperationsDeletedOffMainThread()
{
    return g_CountedOperationsDeletedOffMain.load();
}

int LiveCoroutineCount()
{
    return GetLiveCoroutineCount();
}

// Logs the message from a job on one of the job scheduler's workers; false when no worker took it
// (no scheduler, no workers, or the job ended up on this thread).
struct WorkerLogJob
{
    std::string message;
    std::atomic<bool> done{false};
    bool offMainThread = false;
};

void* LogFromWorker(void* data)
{
    auto* job = static_cast<WorkerLogJob*>(data);
    job->offMainThread = !Thread::CurrentThreadIsMainThread();
    LogEngineMessage(job->message.c_str(), 0, "", 0, kLogModeLog, 0, 0);
    job->done.store(true);
    return nullptr;
}

bool LogOnJobWorker(MonoString* message)
{
    JobScheduler* scheduler = GetJobScheduler();
    if (!scheduler || scheduler->GetWorkerCount() == 0)
        return false;
    WorkerLogJob job;
    job.message = ScriptingStringToStd(message);
    const int group = scheduler->BeginGroup(1);
    if (group < 0 || !scheduler->SubmitJob(group, &LogFromWorker, &job, nullptr))
        return false;
    // The wait would run an unstarted job on this thread: give a worker the time to take it first.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!job.done.load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    scheduler->WaitForGroup(group);
    return job.offMainThread;
}

// As the engine hands a new screen list over: the displays-updated notification queued for the next
// frame, then Display.RecreateDisplayList with the handles.
void UpdateDisplayList(MonoArray* handles)
{
    std::vector<void*> screens;
    for (int i = 0; handles && i < ScriptingArrayLength(handles); ++i)
        screens.push_back(ScriptingArrayElements<void*>(handles)[i]);
    EngineUpdateDisplayList(screens.data(), int(screens.size()));
}

// Display.RecreateDisplayList through the engine's by-name method with exactly this array (null too).
void CallRecreateDisplayList(MonoArray* handles)
{
    ScriptingManager* scripting = GetScriptingManagerIfExists();
    ScriptingMethod* method = scripting ? scripting->GetCommonClasses().displayRecreateDisplayList : nullptr;
    if (!method)
        return;
    ScriptingInvocation invocation(method);
    invocation.arguments.AddArray(handles);
    invocation.Invoke();
}

// The main screen as the shell's display layer has it: the screen's address, the layer's size in
// pixels and the rendering surface's colour and depth buffers. False without a display manager.
bool MainDisplayLayer(void** screen, int* width, int* height, void** color, void** depth)
{
    DisplayManager* manager = DisplayManager::Instance();
    DisplayConnection* main = manager ? manager->MainDisplay() : nullptr;
    *screen = main ? main->GetScreen() : nullptr;
    *width = main ? main->Layer().Width() : 0;
    *height = main ? main->Layer().Height() : 0;
    *color = main ? main->Surface().corvaColorBuffer.object : nullptr;
    *depth = main ? main->Surface().corvaDepthBuffer.object : nullptr;
    return main != nullptr;
}

// The screens the display manager would send, in its order.
void SendDisplayListAgain()
{
    if (DisplayManager* manager = DisplayManager::Instance())
        manager->UpdateDisplayListInCorva();
}

// The size the shell reports rendering at, as after a rotation or a resolution change: the screen
// manager, the touch view's scaling and the GUI's layout follow; with the GL device the surface is
// made again at that size before the next frame. Sides below 1 change nothing.
void SetScreenSize(int width, int height)
{
    if (width >= 1 && height >= 1)
        SetRenderingSize(uint32_t(width), uint32_t(height));
}

// The orientation Screen reports from then on, as the shell sets it when it turns the view.
void SetScreenOrientation(int orientation)
{
    GetIOSScreenState().currentOrientation = orientation;
}

const InternalCallEntry kNativeTestCalls[] = {
    {"CorvaTests.Native::QuaternionMultiply", (const void*)&QuaternionMultiply},
    {"CorvaTests.Native::RotateVectorByQuat", (const void*)&RotateVector},
    {"CorvaTests.Native::EulerToQuaternion", (const void*)&EulerToQuaternionCall},
    {"CorvaTests.Native::QuaternionToEuler", (const void*)&QuaternionToEulerCall},
    {"CorvaTests.Native::MultiplyMatrices4x4", (const void*)&MultiplyMatrices},
    {"CorvaTests.Native::MultiplyPoint3x4", (const void*)&MultiplyPoint3x4},
    {"CorvaTests.Native::MatrixTRS", (const void*)&MatrixTRS},
    {"CorvaTests.Native::Vector3Cross", (const void*)&Vector3CrossCall},
    {"CorvaTests.Native::Vector3Dot", (const void*)&Vector3DotCall},
    {"CorvaTests.Native::Vector3Magnitude", (const void*)&Vector3MagnitudeCall},
    {"CorvaTests.Native::Vector3Normalize", (const void*)&Vector3NormalizeCall},
    {"CorvaTests.Native::Vector3Lerp", (const void*)&Vector3LerpCall},
    {"CorvaTests.Native::IsObjectAlive", (const void*)&IsObjectAlive},
    {"CorvaTests.Native::DelayedCallClock", (const void*)&DelayedCallClock},
    {"CorvaTests.Native::AdvanceClock", (const void*)&AdvanceClock},
    {"CorvaTests.Native::MakeTextAsset", (const void*)&MakeTextAsset},
    {"CorvaTests.Native::MakeDetachedTransform", (const void*)&MakeDetachedTransform},
    {"CorvaTests.Native::EngineRequiredComponents", (const void*)&EngineRequiredComponents},
    {"CorvaTests.Native::EngineParentTypeDisallowingMultipleInclusion", (const void*)&EngineParentTypeDisallowingMultipleInclusion},
    {"CorvaTests.Native::EngineCheckIsEditorScript", (const void*)&EngineCheckIsEditorScript},
    {"CorvaTests.Native::UsePreferenceFile", (const void*)&UsePreferenceFile},
    {"CorvaTests.Native::LockPreferenceFile", (const void*)&LockPreferenceFile},
    {"CorvaTests.Native::ReleasePreferenceFileLock", (const void*)&ReleasePreferenceFileLock},
    {"CorvaTests.Native::CapturedLogCount", (const void*)&CapturedLogCount},
    {"CorvaTests.Native::CapturedLogMessage", (const void*)&CapturedLogMessage},
    {"CorvaTests.Native::CapturedLogMode", (const void*)&CapturedLogMode},
    {"CorvaTests.Native::CapturedConsoleCount", (const void*)&CapturedConsoleCount},
    {"CorvaTests.Native::CapturedConsoleLine", (const void*)&CapturedConsoleLine},
    {"CorvaTests.Native::ClearCapturedLog", (const void*)&ClearCapturedLog},
    {"CorvaTests.Native::Report", (const void*)&Report},
    {"CorvaTests.Native::PendingOwner", (const void*)&PendingOwner},
    {"CorvaTests.Native::ReadLastFrame", (const void*)&ReadLastFrame},
    {"CorvaTests.Native::ReportUnhandledException", (const void*)&ReportUnhandledException},
    {"CorvaTests.Native::DeviceSystemName", (const void*)&DeviceSystemName},
    {"CorvaTests.Native::DeviceSystemVersion", (const void*)&DeviceSystemVersion},
    {"CorvaTests.Native::DeviceName", (const void*)&DeviceName},
    {"CorvaTests.Native::DeviceHardwareModel", (const void*)&DeviceHardwareModel},
    {"CorvaTests.Native::SetDeviceNames", (const void*)&SetDeviceNames},
    {"CorvaTests.Native::WriteTestLevel", (const void*)&WriteTestLevel},
    {"CorvaTests.Native::AsyncOperationIsDone", (const void*)&AsyncOperationIsDone},
    {"CorvaTests.Native::MakeCountedAsyncOperation", (const void*)&MakeCountedAsyncOperation},
    {"CorvaTests.Native::CountedAsyncOperationsDeleted", (const void*)&CountedAsyncOperationsDeleted},
    {"CorvaTests.Native::CountedAsyncOperationsDeletedOffMainThread", (const void*)&CountedAsyncOperationsDeletedOffMainThread},
    {"CorvaTests.Native::LiveCoroutineCount", (const void*)&LiveCoroutineCount},
    {"CorvaTests.Native::LogOnJobWorker", (const void*)&LogOnJobWorker},
    {"CorvaTests.Native::UpdateDisplayList", (const void*)&UpdateDisplayList},
    {"CorvaTests.Native::CallRecreateDisplayList", (const void*)&CallRecreateDisplayList},
    {"CorvaTests.Native::MainDisplayLayer", (const void*)&MainDisplayLayer},
    {"CorvaTests.Native::SendDisplayListAgain", (const void*)&SendDisplayListAgain},
    {"CorvaTests.Native::SetScreenSize", (const void*)&SetScreenSize},
    {"CorvaTests.Native::SetScreenOrientation", (const void*)&SetScreenOrientation},
    {"CorvaTests.Native::TakeScriptedDoubleCalls", (const void*)&ScriptedDoubleCallsText},
};
} // namespace

void AddNativeTestCalls()
{
    static bool added = false;
    if (added)
        return;
    added = true;
    AddInternalCallTable(MakeInternalCallTable(kNativeTestCalls));
    AddNativeBenchmarkCalls();
    AddNativeGUIBenchmarkCalls();
    AddNativeGUIControlCalls();
    AddNativeAudioCalls();
    AddNativeAudioCaptureCalls();
    AddNativeCameraCalls();
    AddNativePhysicsCalls();
    AddNativeInputCalls();
    AddNativeWebRequestsCalls();
    AddNativeRenderingCalls();
    AddNativeTexturesCalls();
    AddNativeGraphicsCalls();
    AddNativeStyleDrawCalls();
    AddNativeShellServiceCalls();
    AddNativeGameServiceCalls();
    AddNativeMessageBenchmarkCalls();
}

void SetNativeTestPendingList(const std::vector<PendingInternalCall>* calls)
{
    g_Pending = calls;
}

void SetNativeTestLastFrame(const std::vector<uint8_t>* rgba, const int* width, const int* height)
{
    g_Frame = rgba;
    g_FrameWidth = width;
    g_FrameHeight = height;
}
