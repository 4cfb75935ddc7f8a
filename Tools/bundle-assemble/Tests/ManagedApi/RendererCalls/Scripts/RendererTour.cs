// The cube's renderer, its material and the scene's light as a script drives them: on its first
// update it turns its own copy of the material red and the light white and says what the renderer
// holds, with a gradient's colour at its last key's time; on its fourth it switches the renderer
// off. A --png run writes frame N after update N + 1
// has run, so frames 1 and 2 show the red cube and frames 3 and 4 what lies behind it.
using CorvaEngine;

public class RendererTour : MonoBehaviour
{
    int m_Frame;

    void Update()
    {
        ++m_Frame;
        if (m_Frame == 1)
        {
            Material own = renderer.material;
            own.color = new Color(1, 0, 0, 1);
            GameObject.Find("Sun").light.color = new Color(1, 1, 1, 1);
            Debug.Log("RendererCalls: materials " + renderer.materials.Length);
            Debug.Log("RendererCalls: material " + own.name + ", shared " + (renderer.sharedMaterial == own));
            Gradient gradient = new Gradient();
            gradient.SetKeys(new GradientColorKey[] { new GradientColorKey(new Color(1, 0, 0, 1), 0), new GradientColorKey(new Color(0, 0, 1, 1), 0.5f) },
                             new GradientAlphaKey[] { new GradientAlphaKey(1, 0), new GradientAlphaKey(1, 1) });
            Color half = gradient.Evaluate(0.5f);
            Debug.Log("RendererCalls: gradient " + half.r + " " + half.g + " " + half.b + " " + half.a);
        }
        else if (m_Frame == 4)
        {
            renderer.enabled = false;
            Debug.Log("RendererCalls: enabled " + renderer.enabled);
        }
    }
}
