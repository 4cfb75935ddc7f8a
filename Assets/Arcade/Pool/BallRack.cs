// The pool table's rack of indicators, one marker and one label per object ball (index = number - 1),
// lit while the ball is on the table and dimmed once it is down.
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;

public class BallRack : MonoBehaviour
{
    // One yield object for every frame of its routines (it carries no state), so that they allocate nothing a frame.
    static readonly WaitForEndOfFrame s_EndOfFrame = new WaitForEndOfFrame();

    public const string kColorProperty = "_Color";
    public const float kFadeTime = 1.0f;

    public List<GameObject> markers = new List<GameObject>();
    public List<SpriteText> labels = new List<SpriteText>();

    public void SetAlpha(float alpha)
    {
        foreach (GameObject marker in markers)
            SetMarkerAlpha(MarkerMaterial(marker), alpha);
        foreach (SpriteText label in labels)
            SetLabelAlpha(label, alpha);
    }

    int Count()
    {
        return Mathf.Min(markers.Count, labels.Count);
    }

    public void FadeBall(int number, float alpha)
    {
        int i = number - 1;
        if (i < 0 || i >= Count())
            return;
        StartCoroutine(FadeRoutine(MarkerMaterial(markers[i]), labels[i], alpha, kFadeTime));
    }

    public void FadeAll(float alpha)
    {
        for (int i = 0; i < Count(); ++i)
            StartCoroutine(FadeRoutine(MarkerMaterial(markers[i]), labels[i], alpha, kFadeTime));
    }

    public IEnumerator FadeRoutine(Material material, SpriteText label, float target, float duration)
    {
        float start = (MarkerAlpha(material) + LabelAlpha(label)) * 0.5f;
        float t = 0f;
        while (t < duration)
        {
            float alpha = Mathf.SmoothStep(start, target, t / duration);
            SetMarkerAlpha(material, alpha);
            SetLabelAlpha(label, alpha);
            yield return s_EndOfFrame;
            t += Time.deltaTime;
        }
    }

    static Material MarkerMaterial(GameObject marker)
    {
        if (marker == null)
            return null;
        Renderer shown = marker.GetComponent<Renderer>();
        return shown != null ? shown.material : null;
    }

    public static float MarkerAlpha(Material material)
    {
        return material != null ? material.GetColor(kColorProperty).a : 0f;
    }

    static void SetMarkerAlpha(Material material, float alpha)
    {
        if (material == null)
            return;
        Color c = material.GetColor(kColorProperty);
        c.a = alpha;
        material.SetColor(kColorProperty, c);
    }

    public static float LabelAlpha(SpriteText label)
    {
        return label != null ? label.color.a : 0f;
    }

    static void SetLabelAlpha(SpriteText label, float alpha)
    {
        if (label == null)
            return;
        Color c = label.color;
        c.a = alpha;
        label.SetColor(c);
    }
}
