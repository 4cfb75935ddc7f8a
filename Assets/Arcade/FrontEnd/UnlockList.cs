// The room's unlockable cabinets, sorted by price on start, with the sway the showcase models share
// and the banner of a cabinet that was just unlocked.
using System;
using CorvaEngine;

public class UnlockList : MonoBehaviour
{
    public const float FullTurn = 6.2831855f;

    public GameObject bannerPrefab;
    public UnlockListItemSpec[] entries = new UnlockListItemSpec[0];
    public float modelSize = 100.0f;
    public float swayAmplitude = 35.0f;
    public float swaySpeed = 1.0f;
    public float swayPhase;
    float m_SwayAngle;

    static Comparison<UnlockListItemSpec> s_ByPrice;

    public float swayAngle
    {
        get { return m_SwayAngle; }
        set { m_SwayAngle = value; }
    }

    void Start()
    {
        BuildList();
    }

    // The entries in price order (the scroll list's items are built with the showcase).
    public void BuildList()
    {
        if (s_ByPrice == null)
            s_ByPrice = (a, b) => a.price.CompareTo(b.price);
        if (entries != null)
            Array.Sort(entries, s_ByPrice);
    }

    void Update()
    {
        Sway(Time.deltaTime);
    }

    public void Sway(float frameTime)
    {
        m_SwayAngle = Mathf.Sin(swayPhase) * swayAmplitude;
        swayPhase += frameTime * swaySpeed;
        if (swayPhase >= FullTurn)
            swayPhase -= FullTurn;
    }

    // A copy of the banner prefab for the entry; none (after an error) without a prefab.
    public GameObject CreateUnlockBanner(UnlockListItemSpec spec)
    {
        if (bannerPrefab == null)
        {
            Debug.LogError("Unlocks: no banner prefab for \"" + (spec == null ? "" : spec.title) + "\"");
            return null;
        }
        GameObject banner = (GameObject)Instantiate(bannerPrefab);
        banner.name = "UnlockBanner";
        return banner;
    }
}
