#pragma once
// Places a game object in space and in the hierarchy: local position, rotation and scale relative
// to a parent, ordered children, and the world-space queries derived from them. The local-to-world
// matrix is cached per transform; every change invalidates the caches of the changed subtree.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/GameObjects/Component.h"
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"

// Scale kinds: of one transform's local scale, or of a whole chain.
enum TransformScaleKind
{
    kTransformNoScale = 0,
    kTransformUniformScale = 1,
    kTransformNonUniformScale = 2,
    kTransformOddNegativeScale = 4,
};

// Change flags of "OnTransformChanged".
enum TransformChangeFlags
{
    kPositionChanged = 1,
    kRotationChanged = 2,
    kScaleChanged = 8,
    kParentingChanged = 0x20,
};

struct TransformDormancy;

class Transform : public Corva::Component
{
    CORVA_OBJECT_CLASS(Transform, Corva::Component, 4)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    typedef dynamic_array<CachedRef<Transform>> TransformChildren;

    Transform(int memoryLabel, ObjectCreationMode mode);
    ~Transform() override;

    void ResetToDefaults() override;
    void OnAfterLoad(int mode) override;
    void CheckConsistency() override;
    int GetSupportedMessageMask() const override;
    void SetSupportedMessageMask(int mask) override;

    // Hierarchy.
    Transform* GetParent() { return m_Father.Get(); }
    // Without resolving (and so without loading) the parent.
    int GetParentInstanceID() const { return m_Father.GetInstanceID(); }
    bool SetParent(Transform* newParent);
    void RemoveFromParent();
    Transform& GetRoot();
    int GetDepth();
    bool IsChildOf(Transform& other);
    int GetChildCount() const { return (int)m_Children.size(); }
    // Null when the index is out of range.
    Transform* GetChild(int index);
    int GetSiblingIndex();
    void SetAsFirstSibling();
    void SetAsLastSibling();
    void SetSiblingIndex(int index);

    // Local state.
    const Vector3f& GetLocalPosition() const { return m_LocalPosition; }
    const Quaternionf& GetLocalRotation() const { return m_LocalRotation; }
    const Vector3f& GetLocalScale() const { return m_LocalScale; }
    void SetLocalPosition(const Vector3f& position);
    void SetLocalRotation(const Quaternionf& rotation);
    void SetLocalScale(const Vector3f& scale);
    Vector3f GetLocalEulerAngles();
    void SetLocalEulerAngles(const Vector3f& degrees);
    int GetLocalScaleKind() const { return m_LocalScaleKind; }
    bool GetHasChanged() const { return m_HasChanged != 0 || (m_UnderDormant && DormantChangePending()); }
    void SetHasChanged(bool changed);

    // World space.
    Vector3f GetPosition();
    Quaternionf GetRotation();
    void GetPositionAndRotation(Vector3f& position, Quaternionf& rotation);
    Vector3f TransformPoint(const Vector3f& point);
    Vector3f InverseTransformPoint(const Vector3f& point);
    Vector3f TransformDirection(const Vector3f& direction);
    Vector3f InverseTransformDirection(const Vector3f& direction);
    Matrix3x3f GetWorldRotationAndScale();
    Matrix3x3f GetWorldScale();
    // The world scale and skew without rotation and translation, in scale's upper 3 x 3 (the
    // rest identity). Answers the scale type: 0 without scale, else bit 1 for a uniform scale
    // (a multiple of the identity up to signs), 2 for any other, 4 for an odd number of negative
    // axes (the matrix mirrors).
    int CalculateScaleMatrix(Matrix4x4f& scale);
    Vector3f GetLossyScale();
    void SetPosition(const Vector3f& position);
    void SetPositionSilently(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    void SetRotationUnnormalized(const Quaternionf& rotation);
    void SetRotationSilently(const Quaternionf& rotation);
    void SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionAndRotationSilently(const Vector3f& position, const Quaternionf& rotation);
    void SetWorldRotationAndScale(const Matrix3x3f& worldRotationAndScale);
    void AlignLocalPointToWorld(const Vector3f& localPoint, const Vector3f& worldTarget);
    Vector3f ComputeAlignedPosition(const Vector3f& localPoint, const Vector3f& worldTarget);
    void RotateAround(const Vector3f& worldAxis, float radians);
    void RotateAroundLocal(const Vector3f& axis, float radians);

    // World matrices.
    const Matrix4x4f& GetLocalToWorldMatrix();
    const Matrix4x4f& ComputeLocalToWorldMatrix(int& worldScaleKind);
    Matrix4x4f GetWorldToLocalMatrix();
    Matrix4x4f GetLocalToWorldMatrixNoScale();
    Matrix4x4f GetWorldToLocalMatrixNoScale();
    Matrix4x4f GetWorldScaleMatrix(int& worldScaleKind);
    void GetTransformAndScaleMatrices(Matrix4x4f& transform, Matrix4x4f& scale, float& uniformScale,
                                      int& worldScaleKind);
    void GetPositionRotationAndScaleKind(Vector3f& position, Quaternionf& rotation, int& worldScaleKind);
    // The world matrix without non-uniform scale, the scale matrix and the uniform scale, as
    // GetTransformAndScaleMatrices gives them; returns the world scale kind.
    int SplitWorldMatrixScale(Matrix4x4f& matrixWithoutNonUniformScale, Matrix4x4f& scale, float& uniformScale);
    // World position and rotation; returns the world scale kind.
    int GetPositionRotationAndType(Vector3f& position, Quaternionf& rotation);
    // Local matrix; returns the local scale kind.
    int GetLocalMatrix(Matrix4x4f& out) const;
    bool IsCacheValid() const { return m_CacheValid != 0; }

    // Messages and lookup.
    void SendTransformChanged(int flags);
    // SendTransformChanged(flags) on each child in order, in one walk of the subtree.
    void SendTransformChangedToChildren(int flags);
    void InvalidateHierarchyCache();
    // What SendTransformChangedToChildren does when nobody below listens, without its walk stamp
    // (so that jobs on separate hierarchies may run it at once): true when done; false, and
    // perhaps some caches dropped, when a listener, a dormant subtree or more than maxVisits
    // transforms are below, which the full notification must then handle.
    bool MarkChildrenChangedQuietly(size_t maxVisits);
    void BroadcastMessage(const MessageIdentifier& message, MessageData& data);
    Transform* Find(const char* path);

    // The caller may change the list: what the walks know of it is dropped.
    TransformChildren& GetChildrenInternal()
    {
        ChildrenChanged();
        return m_Children;
    }
    // Legacy animation writes the local values in place, then calls OnAfterLoad so that the change
    // propagates.
    Vector3f* GetLocalPositionAddress() { return &m_LocalPosition; }
    Quaternionf* GetLocalRotationAddress() { return &m_LocalRotation; }
    Vector3f* GetLocalScaleAddress() { return &m_LocalScale; }
    // The curve binder's transient mark: set on the transforms its curves animate while it binds,
    // kept until it binds again. A field of its own (not a flag bit of the object word).
    bool HasAnimatedMark() const { return m_AnimatedMark != 0; }
    void SetAnimatedMark(bool marked) { m_AnimatedMark = marked ? 1 : 0; }
    // Dormancy. A child whose game object was deactivated is left out of the change walks of its
    // parent (a list scrolling over thousands of hidden items walks only the shown ones). What
    // those walks would have set holds all the same: a dormant subtree never keeps a cache, its
    // "has changed" is worked out from when its parent last walked past it, and its listeners
    // (all on inactive objects) are told once, with every flag they missed, when it wakes, before
    // its game object activates. Its game object's SetActive(false) makes it dormant;
    // activation and a change of the hierarchy above it wake it.
    void EnterDormancy();
    void LeaveDormancy();
    bool IsDormant() const { return m_DormantRoot != 0; }

    // The child's side of a link made directly in the child list (cloning), without messages.
    void SetParentInternal(Transform* parent) { m_Father.SetObject(parent); }
    void UpdateScaleKind();

private:
    int CombineScaleKinds(int accumulated);
    void NotifyThisTransform(int flags);
    // Visits this transform and its descendants once each, pre-order, on a stack of its own, with
    // their depth: 0 for this transform, 1 for its children, 2 below them.
    template <class Visit>
    void WalkSubtree(Visit&& visit, bool skipDormant = false, int childFlags = 0, int deeperFlags = 0);
    template <class Push>
    void ForEachAwakeChildBackwards(Push&& push, int skippedFlags);
    void ChildrenChanged();
    TransformDormancy& Dormancy();
    void FreeDormancy();
    void SetDormantBit(Transform& child, bool dormant);
    bool DormantChangePending() const;
    void CatchUpDormantRoot();
    static void WakeDormantAbove(Transform* transform);
    static UInt32 s_WalkStamp;
    static UInt32 s_DormantEpoch;
    void ComputeLocalToWorldMatrixRecursive();
    void SetLocalRotationInternal(const Quaternionf& rotation, bool normalize);
    void SetPositionInternal(const Vector3f& position);
    void SetRotationInternal(const Quaternionf& rotation, bool normalize);

    // What a write of the local values and its change marking touch comes first, within about two
    // cache lines (animation writes thousands of transforms a frame); the cached matrix goes last.
    Quaternionf m_LocalRotation;
    Vector3f m_LocalPosition;
    Vector3f m_LocalScale;
    UInt8 m_CachedWorldScaleKind = 0;
    UInt8 m_CacheValid = 0;
    UInt8 m_HasChanged = 0;
    UInt8 m_LocalScaleKind = 0;
    UInt8 m_ChangeListener = 0;
    UInt8 m_AnimatedMark = 0;
    // This transform's game object was deactivated and its parent's walks leave it out.
    UInt8 m_DormantRoot = 0;
    // A dormant root or below one: its cache is never kept.
    UInt8 m_UnderDormant = 0;
    UInt32 m_WalkStamp = 0;
    // What dormancy keeps, made for a dormant root and for the parent of one only.
    TransformDormancy* m_Dormancy = nullptr;
    TransformChildren m_Children;
    CachedRef<Transform> m_Father;
    Matrix4x4f m_CachedLocalToWorld;
};

// Lookup from the active game objects: "Root/child", "/Root" anchored at roots.
Transform* FindActiveTransformByPath(const char* path);
