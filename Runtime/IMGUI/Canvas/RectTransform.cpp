/*
 * Works out an element's rectangle from its parent's and places the game object's Transform to
 * match. A field change flows through UpdateRectAndChildren: UpdateRect stores the new rectangle
 * and reports what changed, UpdateChildren carries a changed rectangle down the hierarchy, and a
 * broadcast tells the listeners. Parents have to be updated before their children, because
 * CalculateRect reads the parent's cached m_Rect through GetRect. An all-zero m_Rect stands for a
 * rectangle not yet computed.
 */
#include "Runtime/IMGUI/Canvas/RectTransform.h"

#include <cmath>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector2fSerialize.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

namespace UI
{
CORVA_IMPLEMENT_OBJECT_CLASS(RectTransform, false)

namespace
{
// The position-changed flag with the mark that the rect transform drove the change.
constexpr int kRectDrivenPositionChange = 65;
// The sprite renderer's class: sized from its sprite when it has one (not registered in this build).
constexpr int kSpriteRendererClassID = 212;

// Does nothing, so the change that UpdateRect sends after moving the transform does not start
// another rect update here.
void IgnoreTransformChanged(Object*, int, MessageData&) {}


// Values compare by bits so that a NaN field is seen as a change every time, never as equal.
bool SameRect(const Rectf& a, const Rectf& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
} // namespace

RectTransform* GetRectTransform(Transform& transform)
{
    Corva::GameObject* gameObject = transform.GetGameObject();
    return gameObject ? static_cast<RectTransform*>(gameObject->GetComponentExactClass(RectTransform::ClassID)) : nullptr;
}

RectTransform::RectTransform(int memoryLabel, ObjectCreationMode mode) : Component(memoryLabel, mode) {}

Transform* RectTransform::GetOwnTransform()
{
    Corva::GameObject* gameObject = GetGameObject();
    return gameObject ? gameObject->GetTransform() : nullptr;
}

void RectTransform::ResetToDefaults()
{
    Component::ResetToDefaults();
    m_AnchorMin = m_AnchorMax = Vector2f(0.5f, 0.5f);
    m_Position = Vector2f(0.0f, 0.0f);
    m_SizeDelta = Vector2f(100.0f, 100.0f);
    m_Pivot = Vector2f(0.5f, 0.5f);
    m_Rect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
}

void RectTransform::ResetWithContext()
{
    Component::ResetWithContext();
    Corva::GameObject* gameObject = GetGameObject();
    // A sprite renderer (absent from this build) would size the element to its sprite; without
    // a sprite the element is one unit square.
    if (gameObject != nullptr && gameObject->GetComponentExactClass(kSpriteRendererClassID) != nullptr)
        m_SizeDelta = Vector2f(1.0f, 1.0f);
    UpdateRectAndChildren();
}

void RectTransform::OnAfterLoad(int mode)
{
    Component::OnAfterLoad(mode);
    Transform* transform = GetOwnTransform();
    if (transform == nullptr)
        return;
    if (mode & 16)
        m_Position = Vector2f(transform->GetLocalPosition().x, transform->GetLocalPosition().y);
    UpdateRectAndChildren();
}

void RectTransform::Deactivate(int operation)
{
    Component::Deactivate(operation);
    if (operation != kWillDestroySingleComponentDeactivate)
        return;
    if (Transform* transform = GetOwnTransform())
    {
        MessageData data;
        transform->BroadcastMessage(kOnRectTransformRemoved, data);
    }
}

// A rectangle that really is all zeros is computed again at each call. The recomputation can move
// the transform and send its change message, but it neither updates children nor broadcasts.
Rectf RectTransform::GetRect()
{
    if (m_Rect.x == 0.0f && m_Rect.y == 0.0f && m_Rect.width == 0.0f && m_Rect.height == 0.0f)
        UpdateRect();
    return m_Rect;
}

Rectf RectTransform::CalculateRect()
{
    Rectf parent(0.0f, 0.0f, 0.0f, 0.0f);
    Transform* transform = GetOwnTransform();
    if (Transform* father = transform ? transform->GetParent() : nullptr)
        if (RectTransform* parentRect = GetRectTransform(*father))
            parent = parentRect->GetRect();
    // Worked on x: a parent at -100 and 200 wide, both anchors 0.5, position 10, size 40 and pivot
    // 0.5 give x = -100 + 100 + 10 - 20 = -10 and a width of 40. Without a parent rect transform
    // the parent terms are 0.
    Rectf r;
    r.x = parent.x + parent.width * m_AnchorMin.x + m_Position.x - m_SizeDelta.x * m_Pivot.x;
    r.y = parent.y + parent.height * m_AnchorMin.y + m_Position.y - m_SizeDelta.y * m_Pivot.y;
    r.width = m_SizeDelta.x + parent.width * (m_AnchorMax.x - m_AnchorMin.x);
    r.height = m_SizeDelta.y + parent.height * (m_AnchorMax.y - m_AnchorMin.y);
    return r;
}

int RectTransform::UpdateRect()
{
    int result = 0;
    const Rectf r = CalculateRect();
    // The transform goes to the pivot point, in the parent's space. For x = -10, width 40 and
    // pivot 0.5, lx is 10 and the stored rect starts at -10 - 10 = -20.
    const float lx = r.x + r.width * m_Pivot.x;
    const float ly = r.y + r.height * m_Pivot.y;
    if (Transform* transform = GetOwnTransform())
    {
        Vector3f& local = *transform->GetLocalPositionAddress();
        if (local.x != lx || local.y != ly || std::isnan(local.z))
        {
            local.x = lx;
            local.y = ly;
            transform->SendTransformChanged(kRectDrivenPositionChange);
            result |= kLocalPositionChanged;
        }
    }
    const Rectf rect(r.x - lx, r.y - ly, r.width, r.height);
    if (!SameRect(rect, m_Rect))
    {
        m_Rect = rect;
        result |= kRectChanged;
    }
    return result;
}

// Descends when a child's own rectangle changed. A child that merely moved keeps the same local
// rectangle, which is what its children's CalculateRect reads, so the subtree below it is still
// right. A child without a rect transform ends the descent, since its children find no parent
// rectangle.
void RectTransform::UpdateChildren(Transform& transform)
{
    for (int i = 0; i < transform.GetChildCount(); ++i)
    {
        Transform* child = transform.GetChild(i);
        RectTransform* childRect = child ? GetRectTransform(*child) : nullptr;
        if (childRect != nullptr && (childRect->UpdateRect() & kRectChanged))
            UpdateChildren(*child);
    }
}

void RectTransform::BroadcastDimensionsChange()
{
    if (Transform* transform = GetOwnTransform())
    {
        MessageData data;
        transform->BroadcastMessage(kOnRectTransformDimensionsChange, data);
    }
}

void RectTransform::UpdateRectAndChildren()
{
    const int changed = UpdateRect();
    Transform* transform = GetOwnTransform();
    if ((changed & kRectChanged) && transform != nullptr)
        UpdateChildren(*transform);
    if (changed != 0)
        BroadcastDimensionsChange();
}

void RectTransform::GetRectAndWorldPosition(Vector3f& outWorldPosition, Rectf& outRect)
{
    // GetRect comes first because a first computation may move the transform, and GetPosition must
    // see the moved one.
    outRect = GetRect();
    Transform* transform = GetOwnTransform();
    outWorldPosition = transform ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

void RectTransform::KeepRectAndWorldPosition(const Vector3f& worldPosition, const Rectf& rect)
{
    // The size the fields give under the new parent (the cached rect is still the old one's).
    const Rectf current = CalculateRect();
    // The size delta enters the width and height one to one, so the difference corrects it: 100
    // wanted and 150 computed lowers it by 50.
    m_SizeDelta.x += rect.width - current.width;
    m_SizeDelta.y += rect.height - current.height;
    UpdateRect();
    Transform* transform = GetOwnTransform();
    if (transform == nullptr)
        return;
    // UpdateRect has just placed the transform for the new size, so d is what is still missing in
    // world space. Its local x and y go into the anchored position; z is dropped.
    const Vector3f d = worldPosition - transform->GetPosition();
    Transform* father = transform->GetParent();
    const Matrix4x4f toLocal = (father ? father : transform)->GetWorldToLocalMatrix();
    const Vector3f local = toLocal.MultiplyVector3(d);
    m_Position.x += local.x;
    m_Position.y += local.y;
    UpdateRectAndChildren();
}

void RectTransform::SetAnchorMin(const Vector2f& value)
{
    m_AnchorMin = value;
    UpdateRectAndChildren();
}

void RectTransform::SetAnchorMax(const Vector2f& value)
{
    m_AnchorMax = value;
    UpdateRectAndChildren();
}

// The position cancels out of m_Rect, which starts at minus width times pivot, so apart from
// rounding the children are not visited; the dimensions message still goes out when the transform
// moved.
void RectTransform::SetAnchoredPosition(const Vector2f& value)
{
    m_Position = value;
    UpdateRectAndChildren();
}

void RectTransform::SetSizeDelta(const Vector2f& value)
{
    m_SizeDelta = value;
    UpdateRectAndChildren();
}

// With both anchors equal, the transform stays where it is and the rectangle shifts around it: at
// 100 wide, a pivot going from 0.5 to 0 moves the left edge from -50 to 0.
void RectTransform::SetPivot(const Vector2f& value)
{
    m_Pivot = value;
    UpdateRectAndChildren();
}

// m_Rect is not transferred; it is derived again from these five fields and the parent's
// rectangle.
template <class TransferFunction>
void RectTransform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_AnchorMin, "m_AnchorMin");
    transfer.Transfer(m_AnchorMax, "m_AnchorMax");
    transfer.Transfer(m_Position, "m_Position");
    transfer.Transfer(m_SizeDelta, "m_SizeDelta");
    transfer.Transfer(m_Pivot, "m_Pivot");
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(RectTransform)

void RectTransform::RegisterMessages()
{
    // Registered so that transform changes reach the class; the rect follows its own fields only.
    RegisterMessageCallback(ClassID, kOnTransformChanged, &IgnoreTransformChanged, kParamInt);
}

// A repeated call returns at the check and registers nothing.
void RectTransform::RegisterRectTransformClass()
{
    if (Object::HasClassCallbacks(ClassID))
        return;
    Object::RegisterClassCallbacks(ClassID, &RectTransform::RegisterClass, &RectTransform::RegisterMessages, nullptr,
                                   nullptr);
}
} // namespace UI
