/*
 * Keeps a stack of nested rectangles for one GUI event and rewrites the event's mouse position
 * into the top entry's local coordinates whenever the stack or the matrix changes. BeginOnGUI
 * records the pointer in screen pixels and pushes the base entry. A successful Push, Pop or
 * SetMatrix during the pass ends in Apply, which starts again from that record, so errors do not
 * build up from level to level. EndOnGUI puts the screen values back into the event. Entries stay
 * in pre-matrix coordinates, so Clip undoes the matrix before it subtracts an entry's offsets.
 */
#include "Runtime/IMGUI/GUIClipStack.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/IMGUI/GUIClipDevice.h"
#include "Runtime/IMGUI/InputEvent.h"

namespace
{
// Compared with InputEvent::type, so these values must follow its numbering.
constexpr int kEventScrollWheel = 6;
constexpr int kEventRepaint = 7;
constexpr int kEventIgnore = 11;
constexpr int kEventUsed = 12;
constexpr float kMinimumW = 1e-7f;

Matrix4x4f Identity()
{
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}

// The matrix applied to (x, y, 0, 1) with the projective divide; (0, 0) when w is too small.
Vector2f TransformPoint(const Matrix4x4f& m, const Vector2f& p)
{
    // Column-major storage: m[12] and m[13] hold the translation, and the third column is left out
    // because z is 0.
    const float x = m[0] * p.x + m[4] * p.y + m[12];
    const float y = m[1] * p.x + m[5] * p.y + m[13];
    const float w = m[3] * p.x + m[7] * p.y + m[15];
    // Negated so that a NaN w takes this branch too.
    if (!(std::fabs(w) > kMinimumW))
        return Vector2f(0.0f, 0.0f);
    return Vector2f(x / w, y / w);
}
} // namespace

GUIClipEntry MakeGUIClipBaseEntry()
{
    GUIClipEntry entry;
    // Corner and scroll cancel out: Clip gives p - 10000 + 10000 = p, and a rectangle pushed at x
    // = 100 lands at 10000 + 100 - 10000 = 100.
    entry.clippedRect = Rectf(-10000.0f, -10000.0f, 40000.0f, 40000.0f);
    entry.unclippedRect = entry.clippedRect;
    entry.scrollOffset = Vector2f(10000.0f, 10000.0f);
    entry.accumulatedScroll = Vector2f(0.0f, 0.0f);
    entry.renderOffset = Vector2f(0.0f, 0.0f);
    return entry;
}

GUIClipStack::GUIClipStack() : m_Matrix(Identity()), m_InverseMatrix(Identity())
{
}

void GUIClipStack::BeginOnGUI(InputEvent& event)
{
    m_AbsoluteMouse = Vector2f(event.mousePositionX, event.mousePositionY);
    // Must be worked out before Apply overwrites the event's position and delta.
    m_PreviousAbsoluteMouse = Vector2f(event.mousePositionX - event.deltaX, event.mousePositionY - event.deltaY);
    m_Matrix = Identity();
    m_InverseMatrix = Identity();
    m_Entries.clear();
    m_Entries.push_back(MakeGUIClipBaseEntry());
    Apply(event, m_Entries.back());
}

void GUIClipStack::EndOnGUI(InputEvent& event)
{
    // Balanced calls leave just the base entry. Pop refuses to remove that one, so an empty stack
    // here was never begun or has been Reset; the event then keeps the values it has.
    if (m_Entries.size() != 1 && event.type != kEventIgnore && event.type != kEventUsed)
    {
        if (m_Entries.size() < 2)
        {
            ErrorString("GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)");
            return;
        }
        ErrorString("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)");
    }
    if (!m_Entries.empty())
        m_Entries.pop_back();
    event.mousePositionX = m_AbsoluteMouse.x;
    event.mousePositionY = m_AbsoluteMouse.y;
    event.deltaX = m_AbsoluteMouse.x - m_PreviousAbsoluteMouse.x;
    event.deltaY = m_AbsoluteMouse.y - m_PreviousAbsoluteMouse.y;
}

void GUIClipStack::Push(InputEvent& event, const Rectf& r, const Vector2f& scrollOffset,
                        const Vector2f& renderOffset, bool resetOffset)
{
    if (m_Entries.empty())
    {
        ErrorString("GUIClip pushing empty stack not allowed.");
        return;
    }
    // A copy, because push_back may reallocate the vector and leave a reference into it dangling.
    const GUIClipEntry parent = m_Entries.back();
    const Rectf& pc = parent.clippedRect;

    float x = parent.scrollOffset.x + r.x + pc.x;
    float sx = scrollOffset.x;
    // The part cut off on the left moves into the scroll, so local coordinates do not shift. With
    // a parent at 100 and no scroll, r.x = -20 gives x = 80; x becomes 100 and sx becomes -20, and
    // local 0 still lies at 80.
    if (pc.x > x)
    {
        sx = sx + (x - pc.x);
        x = pc.x;
    }
    float y = parent.scrollOffset.y + r.y + pc.y;
    float sy = scrollOffset.y;
    if (pc.y > y)
    {
        sy = sy + (y - pc.y);
        y = pc.y;
    }
    const float right = std::min(parent.scrollOffset.x + pc.x + r.x + r.width, pc.x + pc.width);
    const float bottom = std::min(parent.scrollOffset.y + pc.y + r.y + r.height, pc.y + pc.height);

    GUIClipEntry entry;
    // A rectangle wholly outside its parent gets size 0, never a negative one.
    entry.clippedRect = Rectf(x, y, std::max(x, right) - x, std::max(y, bottom) - y);
    entry.unclippedRect = r;
    entry.scrollOffset = Vector2f(sx, sy);
    entry.accumulatedScroll = Vector2f(sx + parent.accumulatedScroll.x, sy + parent.accumulatedScroll.y);
    // With a reset the offset is built from this entry's own position and scroll; otherwise it
    // adds to the parent's.
    if (resetOffset)
        entry.renderOffset = Vector2f(renderOffset.x + sx + x, renderOffset.y + sy + y);
    else
        entry.renderOffset = Vector2f(parent.renderOffset.x + renderOffset.x, parent.renderOffset.y + renderOffset.y);
    m_Entries.push_back(entry);
    Apply(event, m_Entries.back());
}

void GUIClipStack::Pop(InputEvent& event)
{
    if (m_Entries.size() < 2)
    {
        ErrorString("Invalid GUIClip stack popping");
        return;
    }
    m_Entries.pop_back();
    Apply(event, m_Entries.back());
}

void GUIClipStack::SetMatrix(InputEvent& event, const Matrix4x4f& matrix)
{
    // Inverted into a local first, so a singular matrix leaves the current matrix and its inverse
    // as a matching pair.
    Matrix4x4f inverse;
    if (!InvertMatrix4x4Full(matrix.m_Data, inverse.m_Data))
    {
        ErrorString("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you scale "
                    "by 0 on Z-axis?");
        return;
    }
    m_Matrix = matrix;
    m_InverseMatrix = inverse;
    if (!m_Entries.empty())
        Apply(event, m_Entries.back());
}

Vector2f GUIClipStack::Clip(const Vector2f& point) const
{
    if (m_Entries.empty())
        return Vector2f(0.0f, 0.0f);
    const GUIClipEntry& top = m_Entries.back();
    const Vector2f p = TransformPoint(m_InverseMatrix, point);
    return Vector2f(p.x - top.scrollOffset.x - top.clippedRect.x, p.y - top.scrollOffset.y - top.clippedRect.y);
}

Vector2f GUIClipStack::Unclip(const Vector2f& point) const
{
    if (m_Entries.empty())
        return Vector2f(0.0f, 0.0f);
    const GUIClipEntry& top = m_Entries.back();
    const Vector2f p = TransformPoint(m_Matrix, point);
    return Vector2f(p.x + top.scrollOffset.x + top.clippedRect.x, p.y + top.scrollOffset.y + top.clippedRect.y);
}

void GUIClipStack::Apply(InputEvent& event, const GUIClipEntry& top)
{
    const Vector2f local = Clip(m_AbsoluteMouse);
    event.mousePositionX = local.x;
    event.mousePositionY = local.y;
    // clippedRect is in pre-matrix coordinates, so the pointer is tested there and not in local
    // ones.
    const Vector2f p = TransformPoint(m_InverseMatrix, m_AbsoluteMouse);
    m_MouseInClip = top.clippedRect.Contains(p.x, p.y);
    // Both ends go through Clip, so the delta follows the matrix's scale. A scroll-wheel event
    // keeps the delta it came with.
    if (event.type != kEventScrollWheel)
    {
        const Vector2f previous = Clip(m_PreviousAbsoluteMouse);
        event.deltaX = local.x - previous.x;
        event.deltaY = local.y - previous.y;
    }
    // The clipped rectangle in local coordinates: with a scroll of -20 the visible part starts at
    // 20.
    m_VisibleRect = Rectf(-top.scrollOffset.x, -top.scrollOffset.y, top.clippedRect.width, top.clippedRect.height);
    // Only a repaint draws: other events never touch the device.
    if (event.type == kEventRepaint)
        ApplyGUIClipToDevice(*this, top);
}
