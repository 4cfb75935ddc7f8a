#pragma once
// The nested rectangles of a GUI pass (groups, scroll views, windows) under the GUI matrix: pointer
// positions between screen pixels and the innermost rectangle's local coordinates, and on repaint
// the device projection that puts local coordinates on their pixels. Clipping is per pixel through
// the clip texture; the viewport always covers the whole target.

#include <vector>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"

struct InputEvent;

struct GUIClipEntry
{
    // In pre-matrix screen coordinates, cut to the parent.
    Rectf clippedRect;
    // As pushed, in the parent's local coordinates.
    Rectf unclippedRect;
    Vector2f scrollOffset;
    Vector2f accumulatedScroll;
    // Between pre-matrix screen coordinates and render coordinates.
    Vector2f renderOffset;
};

class GUIClipStack
{
public:
    GUIClipStack();

    void BeginOnGUI(InputEvent& event);
    void EndOnGUI(InputEvent& event);
    // After a pass that ended with an exception.
    void Reset() { m_Entries.clear(); }

    void Push(InputEvent& event, const Rectf& screenRect, const Vector2f& scrollOffset,
              const Vector2f& renderOffset, bool resetOffset);
    void Pop(InputEvent& event);
    void SetMatrix(InputEvent& event, const Matrix4x4f& matrix);
    const Matrix4x4f& GetMatrix() const { return m_Matrix; }
    const Matrix4x4f& GetInverseMatrix() const { return m_InverseMatrix; }

    // Screen pixels to the top entry's local coordinates, and back.
    Vector2f Clip(const Vector2f& point) const;
    Vector2f Unclip(const Vector2f& point) const;

    bool IsEmpty() const { return m_Entries.empty(); }
    int GetCount() const { return (int)m_Entries.size(); }
    const GUIClipEntry& GetTop() const { return m_Entries.back(); }
    const GUIClipEntry& GetEntry(int index) const { return m_Entries[(size_t)index]; }
    const Rectf& GetVisibleRect() const { return m_VisibleRect; }
    bool GetMouseInClip() const { return m_MouseInClip; }
    const Vector2f& GetAbsoluteMouse() const { return m_AbsoluteMouse; }
    const Vector2f& GetPreviousAbsoluteMouse() const { return m_PreviousAbsoluteMouse; }

private:
    void Apply(InputEvent& event, const GUIClipEntry& top);

    std::vector<GUIClipEntry> m_Entries;
    Matrix4x4f m_Matrix;
    Matrix4x4f m_InverseMatrix;
    Vector2f m_AbsoluteMouse{0.0f, 0.0f};
    Vector2f m_PreviousAbsoluteMouse{0.0f, 0.0f};
    Rectf m_VisibleRect{0.0f, 0.0f, 0.0f, 0.0f};
    // Outside any pass nothing clips the pointer.
    bool m_MouseInClip = true;
};

// The base entry every pass starts from: local coordinates equal screen coordinates.
GUIClipEntry MakeGUIClipBaseEntry();

