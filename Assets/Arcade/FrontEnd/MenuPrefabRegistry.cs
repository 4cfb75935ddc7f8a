// The one holder of the menu prefabs, made from a prefab in the resources on first use and kept
// across scene loads: the loading popup, the default menus of landscape and portrait, and the result
// parts that the cabinet scene adds to every cabinet it installs.
using CorvaEngine;

public class MenuPrefabRegistry : MonoBehaviour
{
    const string kRegistryResource = "MenuPrefabRegistry";

    static MenuPrefabRegistry s_Instance;

    public GameObject popupPrefab;
    public GameObject landscapeMenuPrefab;
    public GameObject portraitMenuPrefab;
    // The landscape result first, then the portrait one.
    public GameObject[] resultPrefabs = new GameObject[0];

    // The result's named parts, moved under the cabinet; the third only for steering cabinets.
    public static readonly string[] ResultPartNames = { "ResultPartA", "ResultPartB", "ResultPartC" };

    // Null (after an error) when the resources hold no registry prefab.
    public static MenuPrefabRegistry Instance
    {
        get
        {
            if (s_Instance != null)
                return s_Instance;
            GameObject prefab = Resources.Load(kRegistryResource, typeof(GameObject)) as GameObject;
            if (prefab == null)
            {
                Debug.LogError("Menus: the resources hold no \"" + kRegistryResource + "\" prefab");
                return null;
            }
            GameObject made = Instantiate(prefab) as GameObject;
            if (made == null)
                return null;
            MenuPrefabRegistry registry = made.GetComponent<MenuPrefabRegistry>();
            if (registry == null)
            {
                Debug.LogError("Menus: the \"" + kRegistryResource + "\" prefab has no registry component");
                Destroy(made);
                return null;
            }
            s_Instance = registry;
            return s_Instance;
        }
    }

    public void Awake()
    {
        if (s_Instance != null && s_Instance != this)
        {
            Destroy(gameObject);
            return;
        }
        s_Instance = this;
        Application.DontDestroyOnLoad(gameObject);
    }

    public void OnDestroy()
    {
        if (s_Instance == this)
            s_Instance = null;
    }

    // A copy of the popup at the origin.
    public GameObject CreatePopup()
    {
        if (popupPrefab == null)
        {
            Debug.LogError("Menus: the registry has no popup prefab");
            return null;
        }
        return Instantiate(popupPrefab, new Vector3(0, 0, 0), Quaternion.identity) as GameObject;
    }

    // The default (kind 0) menu of the orientation at the origin; null (after an error) without it.
    public GameObject CreateOrientedMenu(int orientation)
    {
        GameObject prefab = GameUtils.IsLandscapeOrientation(orientation) ? landscapeMenuPrefab : portraitMenuPrefab;
        if (prefab == null)
        {
            Debug.LogError("Menus: the registry has no default menu for orientation " + orientation);
            return null;
        }
        return Instantiate(prefab, new Vector3(0, 0, 0), Quaternion.identity) as GameObject;
    }

    // The current orientation's result prefab, its named parts moved under the parent (the third
    // only with `withThirdPart`), the rest of the copy destroyed.
    public void CreateOrientedResult(GameObject parent, bool withThirdPart)
    {
        bool landscape = OrientationManager.IsLandscape();
        int index = landscape ? 0 : 1;
        GameObject prefab = resultPrefabs != null && index < resultPrefabs.Length ? resultPrefabs[index] : null;
        if (prefab == null || parent == null)
            return;
        GameObject made = Instantiate(prefab, new Vector3(0, 0, 0), Quaternion.identity) as GameObject;
        if (made == null)
            return;
        int parts = withThirdPart ? 3 : 2;
        for (int i = 0; i < parts; ++i)
        {
            Transform part = made.transform.Find(ResultPartNames[i]);
            if (part == null)
                continue;
            if (landscape)
                part.localScale = Vector3.Scale(part.localScale, ShapeScale());
            part.parent = parent.transform;
        }
        Destroy(made);
    }

    // The landscape parts' scale by screen shape: as they are on the three known shapes, else the
    // screen's ratio.
    static Vector3 ShapeScale()
    {
        int shape = GameUtils.GetScreenAspectClass();
        if (shape >= 0 && shape <= 2)
            return new Vector3(1f, 1f, 1f);
        float ratio = (float)Screen.width / Screen.height;
        return new Vector3(ratio, ratio, 1f);
    }
}
