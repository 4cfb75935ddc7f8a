#pragma once
// A UI element's rectangle, defined against its parent's rectangle by anchors (fractions of the
// parent), a pivot (a fraction of its own), a size delta and an anchored position; it drives the
// game object's Transform local x and y. The rectangle is kept in local space with the pivot at
// the origin.

#include "Runtime/Core/GameObjects/Component.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"

class Transform;

namespace UI
{
class RectTransform : public Corva::Component
{
    CORVA_OBJECT_CLASS(RectTransform, Corva::Component, 224)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    // UpdateRect's result bits.
    static constexpr int kLocalPositionChanged = 1;
    static constexpr int kRectChanged = 2;

    RectTransform(int memoryLabel, ObjectCreationMode mode);

    void OnAfterLoad(int mode) override;
    void ResetToDefaults() override;
    void ResetWithContext() override;
    void Deactivate(int operation) override;

    // The cached rect; computed first when all four values are 0.
    Rectf GetRect();
    // The rectangle in the parent's local space.
    Rectf CalculateRect();
    int UpdateRect();
    void UpdateRectAndChildren();
    // Around a change of parent: the world position and rectangle before, restored after.
    void GetRectAndWorldPosition(Vector3f& outWorldPosition, Rectf& outRect);
    void KeepRectAndWorldPosition(const Vector3f& worldPosition, const Rectf& rect);

    const Vector2f& GetAnchorMin() const { return m_AnchorMin; }
    const Vector2f& GetAnchorMax() const { return m_AnchorMax; }
    const Vector2f& GetAnchoredPosition() const { return m_Position; }
    const Vector2f& GetSizeDelta() const { return m_SizeDelta; }
    const Vector2f& GetPivot() const { return m_Pivot; }
    // Each setter recomputes the rectangle and its children's.
    void SetAnchorMin(const Vector2f& value);
    void SetAnchorMax(const Vector2f& value);
    void SetAnchoredPosition(const Vector2f& value);
    void SetSizeDelta(const Vector2f& value);
    void SetPivot(const Vector2f& value);

    // The driven-by relation: nothing drives a rect transform in this build.
    void SetDrivenBy(Object*) {}
    Object* GetDrivenBy() const { return nullptr; }

    static void RegisterRectTransformClass();
    // The class's message handlers (again after a test harness numbers the messages).
    static void RegisterMessages();

private:
    Transform* GetOwnTransform();
    void UpdateChildren(Transform& transform);
    void BroadcastDimensionsChange();

    Vector2f m_AnchorMin{0.5f, 0.5f};
    Vector2f m_AnchorMax{0.5f, 0.5f};
    Vector2f m_Position{0.0f, 0.0f};
    Vector2f m_SizeDelta{100.0f, 100.0f};
    Vector2f m_Pivot{0.5f, 0.5f};
    Rectf m_Rect{0.0f, 0.0f, 0.0f, 0.0f};
};

// The rect transform of a transform's game object, or null.
RectTransform* GetRectTransform(Transform& transform);
} // namespace UI
