// A guide for laying out a screen in the editor: the outline of a phone screen centred on the object.
using CorvaEngine;

public class ScreenGuide : MonoBehaviour
{
    public float guideWidth = 480.0f;
    public float guideHeight = 320.0f;

    public void OnDrawGizmos()
    {
        Vector3 c = transform.position;
        float w = guideWidth / 2f, h = guideHeight / 2f;
        Vector3 a = c + new Vector3(-w, h, 0f), b = c + new Vector3(w, h, 0f);
        Vector3 d = c + new Vector3(w, -h, 0f), e = c + new Vector3(-w, -h, 0f);
        Gizmos.color = Color.white;
        Gizmos.DrawLine(a, b);
        Gizmos.DrawLine(b, d);
        Gizmos.DrawLine(d, e);
        Gizmos.DrawLine(e, a);
    }
}
