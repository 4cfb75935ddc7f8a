// The one holder of the menu prefabs, made from a prefab in the resources on first use and kept
// across scene loads. This build uses its loading popup; the menus come with the menu screens.
using CorvaEngine;

public class MenuPrefabRegistry : MonoBehaviour
{
    const string kRegistryResource = "MenuPrefabRegistry";

    static MenuPrefabRegistry s_Instance;

    public GameObject popupPrefab;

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
}
