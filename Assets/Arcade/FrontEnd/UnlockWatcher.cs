// Watches ticket awards for cabinets they unlock: an award that lifts the total over a price slides
// that cabinet's banner in from the top through the menu registry. Kept across scene loads; the room
// puts its unlock list on the watcher's own object, so that the list outlives the room and an award
// earned in a game scene is announced there. A list held elsewhere goes with its scene.
using CorvaEngine;

public class UnlockWatcher : MonoBehaviour
{
    static UnlockWatcher s_Instance;

    public UnlockList unlockList;
    public float bannerSlideSeconds = 3.0f;
    public float bannerHoldSeconds = 1.0f;

    public static UnlockWatcher Instance
    {
        get { return s_Instance; }
        set { s_Instance = value; }
    }

    void Awake()
    {
        if (s_Instance != null && s_Instance != this)
        {
            Destroy(gameObject);
            return;
        }
        s_Instance = this;
        Application.DontDestroyOnLoad(gameObject);
    }

    // A run told to start in a game scene (--scene) replaces the room before its first frame: the
    // watcher goes with the room's other services (as the bootstrap does), so that the game's
    // awards show their ticket banners as they would without the room.
    void Start()
    {
        if (s_Instance != this || Application.loadedLevel == 0)
            return;
        Debug.Log("Unlocks: started in scene " + Application.loadedLevel + ", not the room; no watcher");
        s_Instance = null;
        Destroy(gameObject);
    }

    void OnDestroy()
    {
        if (s_Instance == this)
            s_Instance = null;
    }

    // The ticket tracker's question after an award: no watcher (the room never loaded) counts as no
    // unlock, so the award shows its ticket banner.
    public static bool CheckUnlocksOnInstance(long previous, long total)
    {
        return s_Instance != null && s_Instance.CheckUnlocks(previous, total);
    }

    // The last entry (in the list's order) whose price the award crossed shows its banner. Without
    // the list (destroyed with the room while a game runs) nothing is unlocked here.
    public bool CheckUnlocks(long previous, long total)
    {
        if (unlockList == null || unlockList.entries == null)
            return false;
        UnlockListItemSpec unlocked = null;
        foreach (UnlockListItemSpec entry in unlockList.entries)
            if (entry != null && previous < entry.price && entry.price <= total)
                unlocked = entry;
        if (unlocked == null)
            return false;
        Debug.Log("Unlocks: " + unlocked.title + " unlocked at " + unlocked.price + " tickets (" + previous + " to " + total + ")");
        GameObject banner = unlockList.CreateUnlockBanner(unlocked);
        if (banner != null)
        {
            banner.transform.parent = transform;
            MenuPrefabRegistry registry = MenuPrefabRegistry.Instance;
            if (registry != null)
                registry.SlideBanner(banner, bannerSlideSeconds, bannerHoldSeconds);
        }
        return true;
    }
}
