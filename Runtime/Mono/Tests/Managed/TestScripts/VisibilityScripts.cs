// A script on a renderer's game object that notes the camera's visibility calls in the trace and, in
// the call it is told, destroys its own game object or another script's.
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using CorvaEngine;

public class VisibilityDestroyer : MonoBehaviour
{
    static Dictionary<string, VisibilityDestroyer> s_ByLabel = new Dictionary<string, VisibilityDestroyer>();
    string m_Label = "";
    string m_When = "";
    string m_Destroy = "";

    // when: "visible" or "will"; destroy: "" for nothing, "self", or another script's label.
    public void Setup(string label, string when, string destroy)
    {
        m_Label = label;
        s_ByLabel[label] = this;
        m_When = when;
        m_Destroy = destroy;
    }

    void OnBecameVisible() { Act("visible"); }
    void OnWillRenderObject() { Act("will"); }

    void Act(string when)
    {
        LifeTrace.log += m_Label + ":" + when + ";";
        if (when != m_When || m_Destroy == "")
            return;
        string target = m_Destroy;
        m_Destroy = "";
        Object victim = target == "self" ? (Object)InternalGetGameObject() : GameObjectOf(target);
        Object.DestroyImmediate(victim);
    }

    public static Object GameObjectOf(string label) { return s_ByLabel[label].InternalGetGameObject(); }
}

// A script on the camera's game object that notes its calls in the camera's render in the trace and,
// in the one it is told ("prerender", or "image" in the image filter below), destroys a visibility
// script's game object.
public class CameraStepDestroyer : MonoBehaviour
{
    string m_When = "";
    string m_Destroy = "";

    public void Setup(string when, string destroy)
    {
        m_When = when;
        m_Destroy = destroy;
    }

    void OnPreRender() { Act("prerender"); }

    protected void Act(string when)
    {
        LifeTrace.log += "camera:" + when + ";";
        if (when != m_When || m_Destroy == "")
            return;
        string target = m_Destroy;
        m_Destroy = "";
        Object.DestroyImmediate(VisibilityDestroyer.GameObjectOf(target));
    }
}

// The same as the camera's image filter after the opaque queue, passing the image through with the
// test's native copy.
public class CameraImageDestroyer : CameraStepDestroyer
{
    [MethodImpl(MethodImplOptions.InternalCall)] static extern void CopyImage(RenderTexture source, RenderTexture destination);

    [ImageEffectOpaque]
    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        Act("image");
        CopyImage(source, destination);
    }
}

// A script on the camera's game object that notes each "OnPostRender" in the trace and, in the first,
// destroys a visibility script's game object.
public class PostRenderDestroyer : MonoBehaviour
{
    string m_Destroy = "";

    public void Setup(string destroy) { m_Destroy = destroy; }

    void OnPostRender()
    {
        LifeTrace.log += "camera:postrender;";
        if (m_Destroy == "")
            return;
        string target = m_Destroy;
        m_Destroy = "";
        Object.DestroyImmediate(VisibilityDestroyer.GameObjectOf(target));
    }
}
