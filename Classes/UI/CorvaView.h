#pragma once
// The game view: the main screen's GL view. It reports its size in pixels and its content
// orientation to the engine, marks a rebuild when a layout pass changes its size, and on a
// rotation tells the render plug-ins, rebuilds the main surface with one frame that is not shown
// when the size changed, and posts the rotation notifications with itself as the object.

extern const char* const kCorvaViewWillRotate;
extern const char* const kCorvaViewDidRotate;

class CorvaView
{
public:
    // The main screen's bounds in points and the content scale; reports the size at once.
    CorvaView(float widthPoints, float heightPoints, float contentScale);

    float ContentScale() const { return m_ContentScale; }
    void SetContentScale(float scale) { m_ContentScale = scale; }
    // The bounds the view's window gives it, in points.
    void SetBounds(float widthPoints, float heightPoints);
    float BoundsWidth() const { return m_Bounds[0]; }
    float BoundsHeight() const { return m_Bounds[1]; }

    void OnUpdateSurfaceSize(float widthPoints, float heightPoints);
    void LayoutSubviews();
    void WillRotateTo(int screenOrientation);
    void DidRotate();
    int ContentOrientation() const { return m_CurOrientation; }
    // Rebuilds when the engine's wanted values differ from the main surface or the size changed.
    void RecreateGLESSurfaceIfNeeded();
    void RecreateGLESSurface();
    bool NeedsRecreate() const { return m_RecreateView; }

private:
    float m_Bounds[2];
    float m_SurfaceSize[2] = {0, 0};
    float m_ContentScale;
    int m_CurOrientation = 0;
    bool m_RecreateView = false;
};
