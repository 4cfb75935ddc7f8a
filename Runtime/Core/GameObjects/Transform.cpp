/*
 * Keeps a transform's local rotation, position and scale together with its links to parent and
 * children, and works out world values by applying one parent after another up to the root.
 * World-space setters convert their input to local values against the current parent, store those,
 * and then call SendTransformChanged unless they are the silent kind. That call walks the subtree
 * and has NotifyThisTransform drop cached matrices, mark changes and message listeners. A link is
 * held on both sides, in the parent's m_Children and the child's m_Father, so hierarchy edits must
 * change both and call ChildrenChanged on the parent; CheckConsistency mends links that disagree.
 * Path lookup descends through children by name, or starts from the scene's object lists.
 */
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/GameObjects/TransformWalk.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/RectTransformHooks.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/QuaternionfSerialize.h"
#include "Runtime/Core/Math/Vector3fSerialize.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

using Corva::GameObject;

CORVA_IMPLEMENT_OBJECT_CLASS(Transform, false)
template <class TransferFunction>
void Transform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_LocalRotation, "m_LocalRotation", 2048 | 0x200000);
    transfer.Transfer(m_LocalPosition, "m_LocalPosition", 2048 | 0x200000);
    transfer.Transfer(m_LocalScale, "m_LocalScale", 2048 | 0x200000);
    // An in-memory copy carries the local values but not the links, so the target keeps the parent
    // and children it has. Reading links replaces the child list, which is why ChildrenChanged
    // must follow.
    if (!(transfer.GetFlags() & kTransferInMemoryCopy))
    {
        transfer.Transfer(m_Children, "m_Children", 0x10041);
        transfer.Transfer(m_Father, "m_Father", 0x10001);
        if constexpr (TransferFunction::IsReading())
            ChildrenChanged();
    }
    // The scale kind is derived and not part of the transferred data, so it is worked out again
    // after each read.
    if constexpr (TransferFunction::IsReading())
        UpdateScaleKind();
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(Transform)

namespace
{
constexpr float kEpsilon = 0.00001f;
constexpr float kScaleEpsilon = 0.0001f;
// Deeper parent chains than this can only come from corrupt data (a cycle): walks stop there.
constexpr int kMaxHierarchyDepth = 100000;

// A quaternion too short to divide by becomes the identity. The test is written as a negated
// comparison so that a NaN length, for which every comparison is false, takes that branch too.
Quaternionf NormalizeSafe(const Quaternionf& q)
{
    const float length = Magnitude(q);
    if (!(length >= kEpsilon))
        return Quaternionf::identity();
    return q / length;
}

// An axis flattened by a zero scale can't be undone, so its inverse is 0: the coordinate collapses
// to 0 instead of becoming infinite. A scale of 4 gives 0.25.
float InverseSafe(float s)
{
    return std::fabs(s) <= kEpsilon ? 0.0f : 1.0f / s;
}

void LogTransformError(const char* message, const Object* context)
{
    LogEngineMessage(message, 0, "", __LINE__, kLogModeError, context ? context->GetInstanceID() : 0, 0);
}

bool FinitePart(float& value)
{
    if (std::isfinite(value))
        return true;
    value = 0.0f;
    return false;
}

// Counts the Find calls now on the stack, across all transforms. The guard lowers it on every
// return path, so an early return can't leave it raised.
int g_FindNesting = 0;

struct FindNestingGuard
{
    FindNestingGuard() { ++g_FindNesting; }
    ~FindNestingGuard() { --g_FindNesting; }
};

Matrix3x3f RotationMatrix(const Quaternionf& q)
{
    Matrix3x3f m;
    QuaternionToMatrix(q, m);
    return m;
}

Matrix3x3f Multiply(const Matrix3x3f& a, const Matrix3x3f& b)
{
    Matrix3x3f result = a;
    result.MultiplyAssign(b);
    return result;
}
} // namespace

// The scale starts at zero, not one, and its kind isn't worked out here. ResetToDefaults or a read
// must fill in the local values before the transform is used. The matrix is set to identity but
// doesn't count as cached, since m_CacheValid starts at 0.
Transform::Transform(int memoryLabel, ObjectCreationMode mode)
    : Component(memoryLabel, mode), m_LocalRotation(0, 0, 0, 1), m_LocalPosition(0, 0, 0), m_LocalScale(0, 0, 0),
      m_Children(kMemDynamicArray)
{
    m_CachedLocalToWorld.SetIdentity();
}

namespace
{
// The transform a hierarchy link names, if it is alive, without loading anything: a followed
// link is alive by the rule below, an unfollowed one is looked up by its ID.
Transform* LiveLinkTarget(const CachedRef<Transform>& link)
{
    if (link.IsResolved())
        return link.GetIfResolved();
    Object* object = FindInstanceID(link.GetInstanceID());
    // An instance ID can name an object of any class, so the class is checked before the cast.
    if (!object || !Object::IsDerivedFrom(object->GetClassID(), Transform::ClassID))
        return nullptr;
    return static_cast<Transform*>(object);
}

bool LinkNames(const CachedRef<Transform>& link, const Transform* target, int targetID)
{
    if (link.IsResolved())
        return link.GetIfResolved() == target;
    // An empty link has ID 0, and so may a transform without an ID. Without the zero test those
    // two would match.
    return targetID != 0 && link.GetInstanceID() == targetID;
}
} // namespace

// Followed links are raw pointers. Whichever side of a parent-child link goes first unlinks the
// other, so that no transform is left pointing at a freed one, in whatever order a hierarchy
// (or a corrupt one that names itself) is destroyed.
Transform::~Transform()
{
    FreeDormancy();
    const int ownID = GetInstanceID();
    Transform* parent = LiveLinkTarget(m_Father);
    // Both sides are found through LiveLinkTarget, so destroying a transform never loads its
    // relatives. The comparison with this skips a link from a transform to itself, whose own list
    // needs no editing here.
    if (parent && parent != this)
    {
        TransformChildren& siblings = parent->m_Children;
        parent->ChildrenChanged();
        // The loop goes on after a match, so a child listed more than once leaves no entry behind.
        // The index stays put after an erase because the next entry has moved into that slot.
        for (size_t i = 0; i < siblings.size();)
        {
            if (LinkNames(siblings[i], this, ownID))
                siblings.erase(siblings.begin() + (ptrdiff_t)i);
            else
                ++i;
        }
    }
    for (const CachedRef<Transform>& link : m_Children)
    {
        Transform* child = LiveLinkTarget(link);
        // A child is unlinked only if its own parent link names this transform. One that is listed
        // here but belongs to another parent keeps that parent.
        if (child && child != this && LinkNames(child->m_Father, this, ownID))
            child->m_Father.SetObject(nullptr);
    }
}

// Sorts the local scale into a kind, with a tolerance of 0.0001 per comparison. (1, 1, 1) gives 0
// and (2, 2, 2) gives 1. (-2, -2, -2) counts as non-uniform with an odd number of negative axes, 2
// | 4 = 6, while (-1, -1, 1) gives plain 2 because its two signs cancel. Whatever writes
// m_LocalScale must call this afterwards, since InverseTransformPoint skips the scale when the
// kind is 0.
void Transform::UpdateScaleKind()
{
    const float sx = m_LocalScale.x, sy = m_LocalScale.y, sz = m_LocalScale.z;
    if (std::fabs(sx - sy) < kScaleEpsilon && std::fabs(sy - sz) < kScaleEpsilon)
    {
        if (std::fabs(sx - 1.0f) < kScaleEpsilon)
            m_LocalScaleKind = kTransformNoScale;
        else if (sx >= 0.0f)
            m_LocalScaleKind = kTransformUniformScale;
        else
            m_LocalScaleKind = kTransformNonUniformScale | kTransformOddNegativeScale;
        return;
    }
    m_LocalScaleKind = kTransformNonUniformScale;
    if ((sx * sy) * sz < 0.0f)
        m_LocalScaleKind |= kTransformOddNegativeScale;
}

void Transform::ResetToDefaults()
{
    m_LocalRotation = Quaternionf::identity();
    m_LocalPosition = Vector3f(0, 0, 0);
    m_LocalScale = Vector3f(1, 1, 1);
    UpdateScaleKind();
    // The cache and the changed mark are set directly because the notification below is sent only
    // once a game object is attached, and a new transform is reset before that.
    m_CacheValid = 0;
    m_HasChanged = 1;
    if (GetGameObject())
        SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged | kParentingChanged);
}

// The caches of the whole subtree are dropped in every mode. The scale kind and the change message
// are left out when the lowest bit of mode is set; without that bit, values written in place
// through the address getters take effect here.
void Transform::OnAfterLoad(int mode)
{
    Component::OnAfterLoad(mode);
    InvalidateHierarchyCache();
    if (!(mode & 1))
    {
        UpdateScaleKind();
        SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
    }
}

void Transform::CheckConsistency()
{
    Component::CheckConsistency();
    // Each NaN or infinite component becomes 0 before the rotation is normalized. A rotation of
    // (NaN, 0, 0, 1) turns into (0, 0, 0, 1), and one with no usable component ends up all zero,
    // which NormalizeSafe makes the identity.
    for (float* value : {&m_LocalRotation.x, &m_LocalRotation.y, &m_LocalRotation.z, &m_LocalRotation.w,
                         &m_LocalPosition.x, &m_LocalPosition.y, &m_LocalPosition.z, &m_LocalScale.x,
                         &m_LocalScale.y, &m_LocalScale.z})
        FinitePart(*value);
    m_LocalRotation = NormalizeSafe(m_LocalRotation);
    UpdateScaleKind();

    // A parent chain that leads back here (corrupt data) is cut at this transform. The walk is
    // bounded: a cycle further up, not through this transform, is cut by its own members.
    int depth = 0;
    for (Transform* walk = GetParent(); walk && depth < kMaxHierarchyDepth; walk = walk->GetParent(), ++depth)
    {
        if (walk == this)
        {
            LogTransformError("CheckConsistency: Transform hierarchy has a cycle; detached from its parent", this);
            m_Father.SetObject(nullptr);
            break;
        }
    }

    // Where the two sides of a link disagree, the child's m_Father decides. A parent that doesn't
    // list this transform gets it appended as its last child.
    if (Transform* parent = GetParent())
    {
        bool listed = false;
        for (CachedRef<Transform>& child : parent->m_Children)
            listed |= child.Get() == this;
        if (!listed)
        {
            parent->m_Children.push_back(CachedRef<Transform>(this));
            parent->ChildrenChanged();
        }
    }

    // The same rule from the parent's side: entries that can't be loaded, or whose m_Father names
    // another transform, are dropped. The index doesn't advance after an erase, so the entry that
    // moves up is checked as well.
    for (size_t i = 0; i < m_Children.size();)
    {
        Transform* child = m_Children[i].Get();
        if (!child)
        {
            LogTransformError("CheckConsistency: Transform child can't be loaded", this);
            m_Children.erase(m_Children.begin() + (ptrdiff_t)i);
            ChildrenChanged();
            continue;
        }
        if (child->GetParent() != this)
        {
            m_Children.erase(m_Children.begin() + (ptrdiff_t)i);
            ChildrenChanged();
            LogTransformError("CheckConsistency: Transform child has another parent", child);
            continue;
        }
        bool removed = false;
        // Only later duplicates are removed, so a child keeps its first place: A, B, A becomes A,
        // B.
        for (size_t j = i + 1; j < m_Children.size();)
        {
            if (m_Children[j].Get() == child)
            {
                m_Children.erase(m_Children.begin() + (ptrdiff_t)j);
                ChildrenChanged();
                removed = true;
                continue;
            }
            ++j;
        }
        if (removed)
            LogTransformError(
                "CheckConsistency: Transform child is linked multiple times to parent; removed extraneous links from parent",
                child);
        ++i;
    }
}

int Transform::GetSupportedMessageMask() const
{
    GameObject* gameObject = GetGameObject();
    return gameObject && gameObject->WillHandleMessage(kOnTransformChanged) ? kSupportsTransformChanged : 0;
}

// Remembers whether anything on the game object handles the change message. NotifyThisTransform
// reads this and can skip the game object altogether, which matters when a walk covers a large
// subtree.
void Transform::SetSupportedMessageMask(int mask)
{
    m_ChangeListener = (UInt8)(mask & kSupportsTransformChanged);
}

Transform* Transform::GetChild(int index)
{
    if (index < 0 || (size_t)index >= m_Children.size())
        return nullptr;
    return m_Children[(size_t)index].Get();
}

Transform& Transform::GetRoot()
{
    Transform* root = this;
    for (int depth = 0; depth < kMaxHierarchyDepth; ++depth)
    {
        Transform* parent = root->GetParent();
        if (!parent)
            break;
        root = parent;
    }
    return *root;
}

int Transform::GetDepth()
{
    int depth = 0;
    for (Transform* walk = GetParent(); walk && depth < kMaxHierarchyDepth; walk = walk->GetParent())
        ++depth;
    return depth;
}

// The walk begins at this transform, so a transform counts as a child of itself. SetParent relies
// on that to refuse a transform as its own parent.
bool Transform::IsChildOf(Transform& other)
{
    int depth = 0;
    for (Transform* walk = this; walk && depth < kMaxHierarchyDepth; walk = walk->GetParent(), ++depth)
    {
        if (walk == &other)
            return true;
    }
    return false;
}

// Answers 0 for a root, and also for a transform its parent doesn't list, so 0 alone doesn't prove
// that it is the first child.
int Transform::GetSiblingIndex()
{
    Transform* parent = GetParent();
    if (!parent)
        return 0;
    for (size_t i = 0; i < parent->m_Children.size(); ++i)
    {
        if (parent->m_Children[i].Get() == this)
            return (int)i;
    }
    return 0;
}

// Takes this transform out of the parent's list only. m_Father still names the parent and no
// message is sent, so the caller must either put the transform back into that list, as the sibling
// setters do, or set m_Father next, as SetParent does.
void Transform::RemoveFromParent()
{
    Transform* parent = GetParent();
    if (!parent)
        return;
    for (size_t i = 0; i < parent->m_Children.size(); ++i)
    {
        if (parent->m_Children[i].Get() == this)
        {
            parent->m_Children.erase(parent->m_Children.begin() + (ptrdiff_t)i);
            parent->ChildrenChanged();
            return;
        }
    }
}

// Moves the transform under another parent, or to the root for null, keeping its world position
// and rotation, and its world scale as far as a local scale can express it. Every refusal comes
// before the first change, so a false result leaves the hierarchy as it was.
bool Transform::SetParent(Transform* newParent)
{
    GameObject* own = GetGameObject();
    GameObject* newObject = newParent ? newParent->GetGameObject() : nullptr;
    if ((own && own->IsBeingDestroyed()) || (newObject && newObject->IsBeingDestroyed()))
        return false;
    Transform* oldParent = GetParent();
    GameObject* oldObject = oldParent ? oldParent->GetGameObject() : nullptr;
    if ((oldObject && oldObject->IsBeingActivated()) || (newObject && newObject->IsBeingActivated()))
    {
        LogTransformError("Cannot change GameObject hierarchy while activating or deactivating the parent.", this);
        return false;
    }
    // Accepting a parent from this transform's own subtree would close a cycle.
    if (newParent && newParent->IsChildOf(*this))
        return false;

    // The world values must be read while the old parent is still linked. They are turned into
    // local ones further down, against the new parent.
    const Vector3f position = GetPosition();
    const Quaternionf rotation = GetRotation();
    const Matrix3x3f rotationAndScale = GetWorldRotationAndScale();
    // A UI element keeps its rectangle and world position across the change.
    const RectTransformReparentHooks& rectHooks = GetRectTransformReparentHooks();
    Vector3f rectWorldPosition(0.0f, 0.0f, 0.0f);
    Rectf rect(0.0f, 0.0f, 0.0f, 0.0f);
    const bool hasRect = rectHooks.beforeReparent && rectHooks.beforeReparent(*this, rectWorldPosition, rect);

    // A dormant subtree taken out or one taken in wakes first: dormancy holds only while the
    // hierarchy above it stands.
    WakeDormantAbove(this);
    WakeDormantAbove(newParent);
    // This must come before m_Father changes, since it finds the list to edit through the old
    // parent link.
    RemoveFromParent();
    if (newParent)
    {
        newParent->m_Children.push_back(CachedRef<Transform>(this));
        newParent->ChildrenChanged();
    }
    m_Father.SetObject(newParent);

    // Each setter converts against the new parent. With no rotation or scale, a transform at world
    // (5, 0, 0) put under a parent at (3, 0, 0) gets the local position (2, 0, 0). The scale comes
    // last because its calculation uses the local rotation just set.
    SetRotation(rotation);
    SetPosition(position);
    SetWorldRotationAndScale(rotationAndScale);
    if (hasRect && rectHooks.afterReparent)
        rectHooks.afterReparent(*this, rectWorldPosition, rect);
    // The parenting flag makes the walk reach dormant children too and has each game object in the
    // subtree refresh its activation, as the new parent may be active where the old one was not.
    SendTransformChanged(kParentingChanged);
    InvalidateHierarchyCache();
    return true;
}

// Does nothing, and sends nothing, when the transform is a root, an only child or already last.
// The parent pointer is fetched before the removal and reused for the insertion.
void Transform::SetAsLastSibling()
{
    Transform* parent = GetParent();
    if (!parent || parent->m_Children.size() < 2 || parent->m_Children.back().Get() == this)
        return;
    RemoveFromParent();
    parent->m_Children.push_back(CachedRef<Transform>(this));
    parent->ChildrenChanged();
    SendTransformChanged(kParentingChanged);
}

void Transform::SetAsFirstSibling()
{
    Transform* parent = GetParent();
    if (!parent || parent->m_Children.size() < 2 || parent->m_Children[0].Get() == this)
        return;
    RemoveFromParent();
    parent->m_Children.insert(parent->m_Children.begin(), CachedRef<Transform>(this));
    parent->ChildrenChanged();
    SendTransformChanged(kParentingChanged);
}

void Transform::SetSiblingIndex(int index)
{
    Transform* parent = GetParent();
    if (!parent)
        return;
    const int count = (int)parent->m_Children.size();
    if (index <= 0)
    {
        SetAsFirstSibling();
        return;
    }
    if (index >= count - 1)
    {
        SetAsLastSibling();
        return;
    }
    // The index is the place wanted in the finished list. With four children and index 2, removal
    // leaves three and insertion before slot 2 makes this transform the third of four. The clamps
    // above keep the index inside the shortened list.
    RemoveFromParent();
    parent->m_Children.insert(parent->m_Children.begin() + index, CachedRef<Transform>(this));
    parent->ChildrenChanged();
    SendTransformChanged(kParentingChanged);
}

void Transform::SetLocalPosition(const Vector3f& position)
{
    m_LocalPosition = position;
    SendTransformChanged(kPositionChanged);
}

void Transform::SetLocalRotation(const Quaternionf& rotation)
{
    m_LocalRotation = NormalizeSafe(rotation);
    SendTransformChanged(kRotationChanged);
}

void Transform::SetLocalScale(const Vector3f& scale)
{
    m_LocalScale = scale;
    UpdateScaleKind();
    // Position and rotation are flagged along with scale because a new scale moves the descendants
    // and can alter their orientation in the world.
    SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

Vector3f Transform::GetLocalEulerAngles()
{
    // Normalized first, since SetRotationUnnormalized and direct writes can leave a rotation that
    // isn't of unit length.
    return QuaternionToEuler(NormalizeSafe(m_LocalRotation)) * 57.295776f;
}

void Transform::SetLocalEulerAngles(const Vector3f& degrees)
{
    SetLocalRotation(EulerToQuaternion(degrees * 0.017453294f));
}

// Carries the point up one parent at a time: scale, then rotate, then translate, each in that
// parent's own local values. A local (1, 0, 0) under an unrotated parent of scale 2 at (10, 0, 0)
// gives (12, 0, 0). This transform's own rotation and scale play no part. The cached matrix isn't
// consulted, so the result is right even after a silent setter.
Vector3f Transform::GetPosition()
{
    Vector3f v = m_LocalPosition;
    int depth = 0;
    for (Transform* p = GetParent(); p && depth < kMaxHierarchyDepth; p = p->GetParent(), ++depth)
        v = RotateVectorByQuat(p->m_LocalRotation, Scale(p->m_LocalScale, v)) + p->m_LocalPosition;
    return v;
}

// Multiplies rotations only; mirroring or skew from scales in the chain isn't reflected in the
// result.
Quaternionf Transform::GetRotation()
{
    Quaternionf q = m_LocalRotation;
    int depth = 0;
    for (Transform* p = GetParent(); p && depth < kMaxHierarchyDepth; p = p->GetParent(), ++depth)
        q = p->m_LocalRotation * q;
    return q;
}

void Transform::GetPositionAndRotation(Vector3f& position, Quaternionf& rotation)
{
    position = m_LocalPosition;
    rotation = m_LocalRotation;
    int depth = 0;
    for (Transform* p = GetParent(); p && depth < kMaxHierarchyDepth; p = p->GetParent(), ++depth)
    {
        // The position uses this parent's own rotation, not the one gathered so far, because the
        // outer parents are applied in later rounds.
        position = RotateVectorByQuat(p->m_LocalRotation, Scale(p->m_LocalScale, position)) + p->m_LocalPosition;
        rotation = p->m_LocalRotation * rotation;
    }
}

Vector3f Transform::TransformPoint(const Vector3f& point)
{
    Vector3f v = point;
    int depth = 0;
    for (Transform* p = this; p && depth < kMaxHierarchyDepth; p = p->GetParent(), ++depth)
        v = RotateVectorByQuat(p->m_LocalRotation, Scale(p->m_LocalScale, v)) + p->m_LocalPosition;
    return v;
}

// Undoes TransformPoint, level by level from the root: subtract the position, rotate back, divide
// by the scale. With a single level at (10, 0, 0) and scale 2, world (12, 0, 0) becomes 2 and then
// 1. An axis with zero scale gives 0.
Vector3f Transform::InverseTransformPoint(const Vector3f& point)
{
    // Walk to the root first, then undo each level from the root down.
    Transform* chain[64];
    Vector3f p = point;
    std::vector<Transform*> deep;
    int count = 0;
    for (Transform* t = this; t && count < kMaxHierarchyDepth; t = t->GetParent(), ++count)
    {
        // The first 64 levels fit on the stack, so ordinary hierarchies need no allocation; deeper
        // ones go on in the vector, where level 64 is entry 0.
        if (count < 64)
            chain[count] = t;
        else
            deep.push_back(t);
    }
    for (int i = count - 1; i >= 0; --i)
    {
        Transform* t = i < 64 ? chain[i] : deep[(size_t)(i - 64)];
        p = RotateVectorByQuat(Conjugate(t->m_LocalRotation), p - t->m_LocalPosition);
        if (t->m_LocalScaleKind != kTransformNoScale)
            p = Scale(p, Vector3f(InverseSafe(t->m_LocalScale.x), InverseSafe(t->m_LocalScale.y),
                                  InverseSafe(t->m_LocalScale.z)));
    }
    return p;
}

// Applies rotation only, so neither scale nor position affects a direction and a unit one keeps
// its length.
Vector3f Transform::TransformDirection(const Vector3f& direction)
{
    return RotateVectorByQuat(GetRotation(), direction);
}

Vector3f Transform::InverseTransformDirection(const Vector3f& direction)
{
    return RotateVectorByQuat(Conjugate(GetRotation()), direction);
}

// Multiplies rotation times scale for each level, outermost on the left. The product keeps the
// skew that a non-uniform scale above a rotated child produces, which separate rotation and scale
// values can't hold.
Matrix3x3f Transform::GetWorldRotationAndScale()
{
    Matrix3x3f local = RotationMatrix(m_LocalRotation);
    Matrix3x3f scale;
    scale.SetScale(m_LocalScale);
    local.MultiplyAssign(scale);
    Transform* parent = GetParent();
    return parent ? Multiply(parent->GetWorldRotationAndScale(), local) : local;
}

// Removing the world rotation on the left leaves scale and skew. Without skew the result is
// diagonal; GetLossyScale reads just that diagonal and so loses any skew.
Matrix3x3f Transform::GetWorldScale()
{
    return Multiply(RotationMatrix(Conjugate(GetRotation())), GetWorldRotationAndScale());
}

int Transform::CalculateScaleMatrix(Matrix4x4f& scale)
{
    const Matrix3x3f m = GetWorldScale();
    scale.SetIdentity();
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
            scale.Get(row, column) = m.Get(row, column);
    }
    const float epsilon = 1e-5f;
    bool identity = true, diagonal = true;
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            const float value = m.Get(row, column);
            if (std::fabs(value - (row == column ? 1.0f : 0.0f)) > epsilon)
                identity = false;
            if (row != column && std::fabs(value) > epsilon)
                diagonal = false;
        }
    }
    // A scale matrix within 0.00001 of the identity answers 0, whatever local scales produced it.
    if (identity)
        return 0;
    const float x = std::fabs(m.Get(0, 0)), y = std::fabs(m.Get(1, 1)), z = std::fabs(m.Get(2, 2));
    const float largest = std::max(x, std::max(y, z));
    // Magnitudes are compared relative to the largest, so big scales aren't called non-uniform
    // over rounding. Signs are left to the determinant: (2, 2, -2) is uniform with determinant -8
    // and answers 1 | 4 = 5. This differs from UpdateScaleKind, which files a negative uniform
    // scale under non-uniform.
    const bool uniform = diagonal && std::fabs(x - y) <= epsilon * largest && std::fabs(x - z) <= epsilon * largest;
    const float determinant = m.Get(0, 0) * (m.Get(1, 1) * m.Get(2, 2) - m.Get(1, 2) * m.Get(2, 1)) -
                              m.Get(0, 1) * (m.Get(1, 0) * m.Get(2, 2) - m.Get(1, 2) * m.Get(2, 0)) +
                              m.Get(0, 2) * (m.Get(1, 0) * m.Get(2, 1) - m.Get(1, 1) * m.Get(2, 0));
    return (uniform ? 1 : 2) | (determinant < 0 ? 4 : 0);
}

Vector3f Transform::GetLossyScale()
{
    const Matrix3x3f m = GetWorldScale();
    return Vector3f(m.Get(0, 0), m.Get(1, 1), m.Get(2, 2));
}

void Transform::SetPositionInternal(const Vector3f& position)
{
    Transform* parent = GetParent();
    m_LocalPosition = parent ? parent->InverseTransformPoint(position) : position;
}

void Transform::SetRotationInternal(const Quaternionf& rotation, bool normalize)
{
    Transform* parent = GetParent();
    const Quaternionf local = parent ? Conjugate(parent->GetRotation()) * rotation : rotation;
    m_LocalRotation = normalize ? NormalizeSafe(local) : local;
}

void Transform::SetPosition(const Vector3f& position)
{
    SetPositionInternal(position);
    SendTransformChanged(kPositionChanged);
}

// Nothing is announced, so cached matrices of this transform and its descendants aren't dropped
// and listeners hear nothing.
void Transform::SetPositionSilently(const Vector3f& position)
{
    SetPositionInternal(position);
}

void Transform::SetRotation(const Quaternionf& rotation)
{
    SetRotationInternal(rotation, true);
    SendTransformChanged(kRotationChanged);
}

void Transform::SetRotationUnnormalized(const Quaternionf& rotation)
{
    SetRotationInternal(rotation, false);
    SendTransformChanged(kRotationChanged);
}

// Stores the converted rotation without normalizing it, unlike SetPositionAndRotationSilently, so
// the caller should pass a unit rotation.
void Transform::SetRotationSilently(const Quaternionf& rotation)
{
    SetRotationInternal(rotation, false);
}

// Both conversions depend on the parent alone, so their order doesn't matter, and one walk of the
// subtree reports both changes.
void Transform::SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation)
{
    SetPositionInternal(position);
    SetRotationInternal(rotation, true);
    SendTransformChanged(kPositionChanged | kRotationChanged);
}

void Transform::SetPositionAndRotationSilently(const Vector3f& position, const Quaternionf& rotation)
{
    SetPositionInternal(position);
    SetRotationInternal(rotation, true);
}

void Transform::SetWorldRotationAndScale(const Matrix3x3f& worldRotationAndScale)
{
    const Vector3f previous = m_LocalScale;
    // With the local scale set to one, the matrix below is the parent chain times this local
    // rotation. Its inverse applied to the wanted matrix leaves the local scale: under an
    // unrotated parent of scale 2, a wanted 6 becomes 3. The local rotation must already be final.
    m_LocalScale = Vector3f(1, 1, 1);
    Matrix3x3f inverse = GetWorldRotationAndScale();
    // A parent chain with a zero scale has no inverse: the transform keeps the local scale it had
    // instead of having it zeroed.
    if (inverse.Invert())
    {
        const Matrix3x3f local = Multiply(inverse, worldRotationAndScale);
        // Only the diagonal can be stored as a local scale. Skew in the wanted matrix is lost.
        m_LocalScale = Vector3f(local.Get(0, 0), local.Get(1, 1), local.Get(2, 2));
    }
    else
        m_LocalScale = previous;
    UpdateScaleKind();
    SendTransformChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

void Transform::AlignLocalPointToWorld(const Vector3f& localPoint, const Vector3f& worldTarget)
{
    SetPosition(ComputeAlignedPosition(localPoint, worldTarget));
}

// The point's offset from the transform's position stays the same when the transform moves, so it
// is subtracted from the target. At (1, 0, 0), with the point at world (3, 0, 0) and the target at
// (10, 0, 0), the answer is (8, 0, 0). Nothing is moved here.
Vector3f Transform::ComputeAlignedPosition(const Vector3f& localPoint, const Vector3f& worldTarget)
{
    return worldTarget - TransformPoint(localPoint) + GetPosition();
}

namespace
{
// The rotation by radians about axis; false for an axis too short to have a direction.
bool AxisAngleRotation(const Vector3f& axis, float radians, Quaternionf& out)
{
    const float squared = Dot(axis, axis);
    // The squared length is tested, so an axis shorter than about 0.0032 is refused, as is one
    // containing NaN.
    if (!(squared > kEpsilon))
        return false;
    const Vector3f unit = axis / std::sqrt(squared);
    const float s = std::sin(radians * 0.5f);
    out = Quaternionf(unit.x * s, unit.y * s, unit.z * s, std::cos(radians * 0.5f));
    return true;
}
} // namespace

void Transform::RotateAround(const Vector3f& worldAxis, float radians)
{
    Quaternionf r;
    if (!AxisAngleRotation(InverseTransformDirection(worldAxis), radians, r))
        return;
    // The world axis is first brought into this transform's own space, so the new rotation goes on
    // the right. Renormalizing after each step keeps repeated small turns from drifting away from
    // unit length.
    const Quaternionf q = m_LocalRotation * r;
    m_LocalRotation = q / Magnitude(q);
    SendTransformChanged(kRotationChanged);
}

void Transform::RotateAroundLocal(const Vector3f& localAxis, float radians)
{
    Quaternionf r;
    if (!AxisAngleRotation(localAxis, radians, r))
        return;
    // Here the new rotation goes on the left, so the axis is read in the parent's space and not in
    // the transform's own rotated axes.
    const Quaternionf q = r * m_LocalRotation;
    m_LocalRotation = q / Magnitude(q);
    SendTransformChanged(kRotationChanged);
}

// The cache and changed mark are set before the early return, so they hold for transforms without
// a listener or a game object. A parenting change gets past that return even when nobody listens,
// because activation must still be refreshed; a listener is told before that happens.
void Transform::NotifyThisTransform(int flags)
{
    m_CacheValid = 0;
    m_HasChanged = 1;
    if (!m_ChangeListener && !(flags & kParentingChanged))
        return;
    GameObject* gameObject = GetGameObject();
    if (!gameObject)
        return;
    if (m_ChangeListener)
    {
        MessageData data;
        data.type = kParamInt;
        data.value = flags;
        gameObject->SendMessage(kOnTransformChanged, data);
    }
    if (flags & kParentingChanged)
        gameObject->RefreshActivation();
}

void Transform::SendTransformChanged(int flags)
{
    // Every descendant is told with the position bit added. Dormant children (inactive, nobody
    // listening below them) are left out of a move: they catch up when they wake or are read.
    // A parenting change reaches every one, since it may change their activation.
    WalkSubtree([flags](Transform& transform, int depth) {
        // A rotation change, 2, reaches this transform as 2 and its descendants as 3, since
        // turning a parent also moves them. The flags passed after the visitor repeat what it
        // would give a child and anything deeper, for the dormant ones left out.
        transform.NotifyThisTransform(depth == 0 ? flags : flags | kPositionChanged);
    }, !(flags & kParentingChanged), flags | kPositionChanged, flags | kPositionChanged);
}

void Transform::SendTransformChangedToChildren(int flags)
{
    // Pre-order from here: the children come in order, each followed by its own subtree, as the
    // walks from each child would visit them; this transform itself is not told.
    WalkSubtree([flags](Transform& transform, int depth) {
        // Children get the flags unchanged, just as if each had been the start of its own walk;
        // the position bit is added from the second level on.
        if (depth > 0)
            transform.NotifyThisTransform(depth == 1 ? flags : flags | kPositionChanged);
    }, !(flags & kParentingChanged), flags, flags | kPositionChanged);
}

// Does the work of NotifyThisTransform for transforms without listeners, using a fixed stack of 64
// pending entries. The limit is on entries waiting at once, not on the size of the subtree, which
// maxVisits bounds.
bool Transform::MarkChildrenChangedQuietly(size_t maxVisits)
{
    if (m_Dormancy)
        return false;
    constexpr size_t kInlineSlots = 64;
    Transform* pending[kInlineSlots];
    size_t count = 0, visits = 0;
    for (size_t i = m_Children.size(); i-- > 0;)
    {
        Transform* child = m_Children[i].GetIfResolved();
        // An unresolved link is given up on instead of followed, so nothing is loaded from here.
        // Pushing the children backwards makes them come off the stack in list order.
        if (!child || count == kInlineSlots)
            return false;
        pending[count++] = child;
    }
    while (count > 0)
    {
        Transform& transform = *pending[--count];
        if (transform.m_ChangeListener || transform.m_Dormancy || transform.m_UnderDormant || ++visits > maxVisits)
            return false;
        transform.m_CacheValid = 0;
        transform.m_HasChanged = 1;
        for (size_t i = transform.m_Children.size(); i-- > 0;)
        {
            Transform* child = transform.m_Children[i].GetIfResolved();
            if (!child || count == kInlineSlots)
                return false;
            pending[count++] = child;
        }
    }
    return true;
}

// The walk runs with its defaults, so dormant children are included, and no listener is told.
void Transform::InvalidateHierarchyCache()
{
    WalkSubtree([](Transform& transform, int) {
        transform.m_CacheValid = 0;
        transform.m_HasChanged = 1;
    });
}

void Transform::BroadcastMessage(const MessageIdentifier& message, MessageData& data)
{
    if (GameObject* gameObject = GetGameObject())
        gameObject->SendMessage(message, data);
    // The index and size are read anew in each round because a message handler may change the
    // child list during the loop. All receivers share the same data object, so what one writes the
    // next can see.
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        if (Transform* child = m_Children[i].Get())
            child->BroadcastMessage(message, data);
    }
}

// Resolves one path segment and hands the rest to the matching transform. "Arm/Hand" looks for a
// child Arm and asks it for "Hand"; "Arm/" answers Arm, as an empty rest means the transform
// itself. "..", at the start of any segment's remaining path, steps up to the parent.
Transform* Transform::Find(const char* path)
{
    FindNestingGuard guard;
    // Recursion deeper than 2000 calls ends with null, which bounds the stack used by very long
    // paths.
    if (g_FindNesting > 2000)
        return nullptr;
    if (!path || !*path)
        return this;
    if (strcmp(path, "..") == 0)
        return GetParent();
    if (strncmp(path, "../", 3) == 0)
    {
        Transform* parent = GetParent();
        return parent ? parent->Find(path + 3) : nullptr;
    }
    if (path[0] == '/')
        return FindActiveTransformByPath(path);

    const char* slash = strchr(path, '/');
    const size_t length = slash ? (size_t)(slash - path) : strlen(path);
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        Transform* child = m_Children[i].Get();
        GameObject* childObject = child ? child->GetGameObject() : nullptr;
        if (!childObject)
            continue;
        const char* name = childObject->GetName();
        // Lengths are compared first so that a segment matches whole names only: "Arm" doesn't
        // match "Army".
        if (strlen(name) != length || memcmp(name, path, length) != 0)
            continue;
        if (!slash)
            return child;
        // Siblings may share a name, so a failed search below one match goes on to the next.
        if (Transform* found = child->Find(slash + 1))
            return found;
    }
    return nullptr;
}

// Without a leading slash the first segment may match an object at any depth; with one it must be
// a root. Objects in the tagged list are tried before untagged ones. Null, empty and "/" answer
// null.
Transform* FindActiveTransformByPath(const char* path)
{
    if (!path)
        return nullptr;
    const bool anchored = path[0] == '/';
    if (anchored)
        ++path;
    if (!*path)
        return nullptr;
    const char* slash = strchr(path, '/');
    const size_t length = slash ? (size_t)(slash - path) : strlen(path);

    Corva::SceneGameObjectLists& lists = Corva::GetSceneGameObjectLists();
    for (Corva::GameObjectListNode* head : {&lists.tagged, &lists.untagged})
    {
        // The list is circular and its head carries no object, so coming back to the head ends it.
        for (Corva::GameObjectListNode* node = head->next; node != head; node = node->next)
        {
            GameObject* candidate = node->owner;
            const char* name = candidate->GetName();
            if (strlen(name) != length || memcmp(name, path, length) != 0)
                continue;
            Transform* transform = candidate->GetTransform();
            if (!transform || (anchored && transform->GetParent()))
                continue;
            Transform* result = slash ? transform->Find(slash + 1) : transform;
            // Activity is tested on the transform the full path leads to, not on the first match.
            // An inactive result doesn't end the search: a later object of the same name may still
            // lead to an active one.
            if (result && result->GetGameObject() && result->GetGameObject()->IsActiveInHierarchy())
                return result;
        }
    }
    return nullptr;
}
