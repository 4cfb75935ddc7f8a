// Scripts the render manager calls after a camera renders: each notes its label in the trace and
// may switch other scripts off or on from inside its call.
using System.Collections.Generic;
using CorvaEngine;

public class RenderObjectScript : MonoBehaviour
{
    static Dictionary<string, RenderObjectScript> s_ByLabel = new Dictionary<string, RenderObjectScript>();
    string m_Label = "";
    string m_DisableOnCall = "";
    string m_EnableOnCall = "";

    public void Setup(string label, string disableOnCall, string enableOnCall)
    {
        m_Label = label;
        s_ByLabel[label] = this;
        m_DisableOnCall = disableOnCall;
        m_EnableOnCall = enableOnCall;
    }

    void OnRenderObject()
    {
        LifeTrace.log += m_Label + ";";
        if (m_DisableOnCall != "")
        {
            s_ByLabel[m_DisableOnCall].enabled = false;
            m_DisableOnCall = "";
        }
        if (m_EnableOnCall != "")
        {
            s_ByLabel[m_EnableOnCall].enabled = true;
            m_EnableOnCall = "";
        }
    }
}

// Has no OnRenderObject: it never joins the render manager's list.
public class NoRenderObjectScript : MonoBehaviour
{
    void Update() {}
}
