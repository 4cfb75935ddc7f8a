// The room's unlockable cabinets, sorted by price on start, with the sway the showcase models share
// and the banner of a cabinet that was just unlocked.
using System;
using CorvaEngine;

public class UnlockList : MonoBehaviour
{
    public const float FullTurn = 6.2831855f;

    public ScrollListControl list;
    public GameObject itemPrefab;
    public GameObject bannerPrefab;
    public GameObject spacerPrefab;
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

    // The entries in price order, each a showcase item of the scroll list between two spacers.
    public void BuildList()
    {
        if (s_ByPrice == null)
            s_ByPrice = (a, b) => a.price.CompareTo(b.price);
        if (entries == null)
            return;
        Array.Sort(entries, s_ByPrice);
        if (list == null)
            return;
        AddToList(CreateSpacer());
        if (itemPrefab != null)
            foreach (UnlockListItemSpec entry in entries)
            {
                GameObject item = (GameObject)Instantiate(itemPrefab);
                CabinetShowcase showcase = item.GetComponent<CabinetShowcase>();
                if (showcase != null)
                    showcase.Setup(entry, this);
                AddToList(item);
                IUserDataHolder holder = item.GetComponent(typeof(IUserDataHolder)) as IUserDataHolder;
                if (holder != null)
                    holder.UserData = entry;
            }
        AddToList(CreateSpacer());
    }

    void AddToList(GameObject item)
    {
        if (item != null)
            list.AddItem(item);
    }

    // An empty item at an end of the list; it takes no taps.
    public GameObject CreateSpacer()
    {
        if (spacerPrefab == null)
            return null;
        GameObject spacer = (GameObject)Instantiate(spacerPrefab);
        CabinetShowcase.RemoveCollider(spacer);
        return spacer;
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
        CabinetShowcase showcase = banner.GetComponent<CabinetShowcase>();
        if (showcase != null)
            showcase.Setup(spec, this);
        return banner;
    }
}
