/*
 * Holds the managed classes and methods that native code needs by name, together with the table
 * that says how each one is found. A CommonClassEntry pairs a lookup kind and the names with a
 * pointer to the record field that takes the result, so one loop over kCommonClassEntries can fill
 * a whole CommonScriptingClasses. The record, the count and the table must change together: a new
 * field needs a table entry at the matching position and a higher count.
 */
#pragma once
// The engine's well-known managed classes and methods, looked up once by name after the
// assemblies load; null where a lookup failed (optional entries fail silently).

#include "Runtime/Mono/ScriptingTypes.h"

struct ScriptingMethod;

// A plain record of borrowed runtime pointers, null until filled. A field may stay null after the
// lookup, so code that uses an optional entry has to test it first, as the coroutine code does for
// www and asyncOperation.
struct CommonScriptingClasses
{
    MonoClass* monoBehaviour = nullptr;
    MonoClass* component = nullptr;
    MonoClass* scriptableObject = nullptr;
    MonoClass* vector2 = nullptr;
    MonoClass* vector3 = nullptr;
    MonoClass* vector4 = nullptr;
    MonoClass* rect = nullptr;
    MonoClass* rectOffset = nullptr;
    MonoClass* quaternion = nullptr;
    MonoClass* matrix4x4 = nullptr;
    MonoClass* bounds = nullptr;
    MonoClass* resolution = nullptr;
    MonoClass* particle = nullptr;
    MonoClass* color = nullptr;
    MonoClass* color32 = nullptr;
    MonoClass* raycastHit = nullptr;
    MonoClass* raycastHit2D = nullptr;
    MonoClass* animationState = nullptr;
    MonoClass* collider = nullptr;
    MonoClass* camera = nullptr;
    MonoClass* renderTexture = nullptr;
    MonoClass* layerMask = nullptr;
    MonoClass* serializeField = nullptr;
    // Has a lookup kind of its own, kCommonEnumBase, which takes the class from the runtime and
    // not from a name.
    MonoClass* enumClass = nullptr;
    MonoClass* iEnumerator = nullptr;
    MonoClass* systemObject = nullptr;
    MonoClass* intPtr = nullptr;
    MonoClass* uInt16 = nullptr;
    MonoClass* uInt32 = nullptr;
    MonoClass* int16 = nullptr;
    MonoClass* multicastDelegate = nullptr;
    MonoClass* byteClass = nullptr;
    MonoClass* int32 = nullptr;
    MonoClass* stringClass = nullptr;
    MonoClass* floatSingle = nullptr;
    MonoClass* floatDouble = nullptr;
    // The coroutine code reads the delay from this class's first field as a float, so the managed
    // declaration must keep that field first.
    MonoClass* waitForSeconds = nullptr;
    // Yielding an instance resumes a coroutine in the fixed-step pass. Its type alone decides
    // that, and no field is read.
    MonoClass* waitForFixedUpdate = nullptr;
    // Recognised by type alone as well. It resumes the coroutine in the end-of-frame pass.
    MonoClass* waitForEndOfFrame = nullptr;
    MonoClass* characterInfo = nullptr;
    ScriptingMethod* fontInvokeFontTextureRebuildCallback = nullptr;
    MonoClass* assetBundleCreateRequest = nullptr;
    // May be null, and the coroutine code then skips its test for web requests. The first managed
    // field holds the native request pointer.
    MonoClass* www = nullptr;
    MonoClass* mesh = nullptr;
    // The first managed field holds the native Coroutine pointer, which is written when the
    // managed object is made and read back when a script yields it.
    MonoClass* coroutine = nullptr;
    MonoClass* collision = nullptr;
    MonoClass* contactPoint = nullptr;
    MonoClass* controllerColliderHit = nullptr;
    MonoClass* collision2D = nullptr;
    MonoClass* contactPoint2D = nullptr;
    MonoClass* event = nullptr;
    MonoClass* engineObject = nullptr;
    MonoClass* hideInInspector = nullptr;
    MonoClass* serializePrivateVariables = nullptr;
    MonoClass* iSerializationCallbackReceiver = nullptr;
    ScriptingMethod* onBeforeSerialize = nullptr;
    ScriptingMethod* onAfterDeserialize = nullptr;
    MonoClass* rpc = nullptr;
    MonoClass* hostData = nullptr;
    MonoClass* bitStream = nullptr;
    MonoClass* networkPlayer = nullptr;
    MonoClass* networkViewID = nullptr;
    MonoClass* networkMessageInfo = nullptr;
    MonoClass* guiStyle = nullptr;
    MonoClass* textGenerator = nullptr;
    MonoClass* animationCurve = nullptr;
    MonoClass* keyframe = nullptr;
    MonoClass* boneWeight = nullptr;
    ScriptingMethod* setupCoroutineInvokeMember = nullptr;
    ScriptingMethod* setupCoroutineInvokeStatic = nullptr;
    ScriptingMethod* checkIsEditorScript = nullptr;
    ScriptingMethod* extractStackTrace = nullptr;
    ScriptingMethod* extractStringFromExceptionInternal = nullptr;
    ScriptingMethod* postprocessStacktrace = nullptr;
    ScriptingMethod* iEnumeratorMoveNext = nullptr;
    ScriptingMethod* callLogCallback = nullptr;
    ScriptingMethod* iEnumeratorGetCurrent = nullptr;
    ScriptingMethod* iDisposableDispose = nullptr;
    ScriptingMethod* getRequiredComponents = nullptr;
    ScriptingMethod* getParentTypeDisallowingMultipleInclusion = nullptr;
    ScriptingMethod* beginGUI = nullptr;
    ScriptingMethod* endGUI = nullptr;
    ScriptingMethod* callWindowDelegate = nullptr;
    MonoClass* terrain = nullptr;
    MonoClass* detailPrototype = nullptr;
    MonoClass* treePrototype = nullptr;
    MonoClass* treeInstance = nullptr;
    MonoClass* splatPrototype = nullptr;
    MonoClass* animationEvent = nullptr;
    MonoClass* assetBundleRequest = nullptr;
    MonoClass* resourceRequest = nullptr;
    // The first managed field holds the native operation pointer. Derived operation classes are
    // matched through this base when a coroutine yields one.
    MonoClass* asyncOperation = nullptr;
    MonoClass* cacheIndex = nullptr;
    MonoClass* cachedFile = nullptr;
    MonoClass* event2 = nullptr;
    MonoClass* imageEffectOpaque = nullptr;
    MonoClass* imageEffectTransformsToLDR = nullptr;
    ScriptingMethod* makeMasterEventCurrent = nullptr;
    ScriptingMethod* doSendMouseEvents = nullptr;
    ScriptingMethod* setProjectFolder = nullptr;
    MonoClass* gradient = nullptr;
    MonoClass* gradientColorKey = nullptr;
    MonoClass* gradientAlphaKey = nullptr;
    MonoClass* proceduralPropertyDescription = nullptr;
    MonoClass* animatorStateInfo = nullptr;
    MonoClass* animatorTransitionInfo = nullptr;
    MonoClass* animationInfo = nullptr;
    // An array type, not a named class, hence the separate lookup kind kCommonSingleArray.
    MonoClass* floatSingleArray = nullptr;
    MonoClass* skeletonBone = nullptr;
    MonoClass* humanBone = nullptr;
    MonoClass* uiVertex = nullptr;
    MonoClass* uiCharInfo = nullptr;
    MonoClass* uiLineInfo = nullptr;
    MonoClass* gameCenterPlatform = nullptr;
    MonoClass* gcScoreData = nullptr;
    MonoClass* gcAchievementData = nullptr;
    MonoClass* gcAchievementDescriptionData = nullptr;
    MonoClass* gcUserProfileData = nullptr;
    MonoClass* webCamDevice = nullptr;
    MonoClass* display = nullptr;
    ScriptingMethod* displayRecreateDisplayList = nullptr;
    ScriptingMethod* displayFireDisplaysUpdated = nullptr;
    MonoClass* adBannerView = nullptr;
    MonoClass* adInterstitialAd = nullptr;
    ScriptingMethod* fireBannerWasClicked = nullptr;
    ScriptingMethod* fireBannerWasLoaded = nullptr;
    ScriptingMethod* fireInterstitialWasLoaded = nullptr;
};

// One entry for each field of the record, classes and methods together. As the table's declared
// size, it makes one initialiser too many a compile error. One too few still compiles and leaves a
// zeroed entry at the end, which reads as kCommonRequired with null names.
constexpr int kCommonScriptingClassEntryCount = 127;

// Says both where an entry is searched for and whether a miss is reported, so changing a kind can
// silence or add a log message.
enum CommonClassLookup
{
    // Being zero, this is also the kind of an entry that was left uninitialised.
    kCommonRequired,      // type or method registry; a miss is logged
    kCommonOptional,      // the same without a message
    kCommonEngineClass,   // FindEngineClass, which logs its own message
    kCommonLoadedImages,  // FindClassInLoadedImages, no message
    kCommonEnumBase,      // the runtime's enum base class
    kCommonSingleArray,   // the one-dimensional array class of System.Single
};

// Describes one lookup. An entry is for a class or for a method, and a null methodName marks the
// class kind.
struct CommonClassEntry
{
    CommonClassLookup lookup;
    const char* assembly;
    const char* nameSpace;
    const char* className;
    // Null for class entries.
    const char* methodName;
    // A pointer to member names a field without needing a record, so the table can be constant and
    // the result is stored with record.*classMember.
    MonoClass* CommonScriptingClasses::*classMember;
    // The counterpart for method entries. The two types differ, so one member pointer could not
    // serve both.
    ScriptingMethod* CommonScriptingClasses::*methodMember;
};

// In record order, which is the order of the error messages.
extern const CommonClassEntry kCommonClassEntries[kCommonScriptingClassEntryCount];
