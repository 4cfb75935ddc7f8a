#include "Tools/managed-test-host/NativeTestCalls.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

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
#include <sqlite3.h>
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"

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
};
} // namespace

void AddNativeTestCalls()
{
    static bool added = false;
    if (added)
        return;
    added = true;
    AddInternalCallTable(MakeInternalCallTable(kNativeTestCalls));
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
