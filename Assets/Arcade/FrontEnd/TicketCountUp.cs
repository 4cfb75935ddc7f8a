// A banner's ticket amount counting up from 0 to its target over countSeconds, then the target.
using System.Collections;
using System.Globalization;
using CorvaEngine;

public class TicketCountUp : MonoBehaviour
{
    // One yield object for every frame of its routines (it carries no state), so that they allocate nothing a frame.
    static readonly WaitForEndOfFrame s_EndOfFrame = new WaitForEndOfFrame();

    public const string Suffix = " tickets";

    public SpriteText label;
    public long target;
    public float countSeconds = 1.5f;

    void Start()
    {
        label = GetComponent<SpriteText>();
        StartCoroutine(Count());
    }

    // The amount shown t seconds in: the share of the target, in float arithmetic, truncated.
    public static long AmountAt(float t, float countSeconds, long target)
    {
        return (long)(t / countSeconds * target);
    }

    public static string Text(long amount)
    {
        return amount.ToString(CultureInfo.InvariantCulture) + Suffix;
    }

    IEnumerator Count()
    {
        float t = 0f;
        while (t < countSeconds)
        {
            if (label != null)
                label.SetText(Text(AmountAt(t, countSeconds, target)));
            t += Time.deltaTime;
            yield return s_EndOfFrame;
        }
        if (label != null)
            label.SetText(Text(target));
    }
}
