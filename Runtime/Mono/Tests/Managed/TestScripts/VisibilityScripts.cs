// A script on a renderer's game object that notes the camera's visibility calls in the trace and, in
// the call it is told, destroys its own game object or another script's.
using System.Collections.Generic;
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
        Object victim = target == "self" ? (Object)InternalGetGameObject() : s_ByLabel[target].InternalGetGameObject();
        Object.DestroyImmediate(victim, false);
    }
}
