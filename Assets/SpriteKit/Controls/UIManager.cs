// The sprite UI's manager of the scene: found on first use and kept in a static reference. What
// the sprites read of it so far: its camera list and the font fallbacks of text sprites.
using CorvaEngine;

public class UIManager : MonoBehaviour
{
    static UIManager s_Instance;

    public UICameraEntry[] cameraEntries = new UICameraEntry[] { new UICameraEntry() };
    public TextAsset fallbackFontDefinition;
    public Material fallbackFontMaterial;

    bool initialized;

    public static UIManager Instance
    {
        get
        {
            Find();
            return s_Instance;
        }
    }

    public static bool Exists
    {
        get
        {
            Find();
            return s_Instance != null;
        }
    }

    static void Find()
    {
        if (s_Instance != null)
            return;
        UIManager found = Object.FindObjectOfType(typeof(UIManager)) as UIManager;
        if (found != null)
            found.Initialize();
        s_Instance = found;
    }

    public void Initialize()
    {
        if (initialized)
            return;
        initialized = true;
        if (s_Instance != null && s_Instance != this)
            Debug.LogError("A second UIManager (\"" + name + "\") started while \"" + s_Instance.name + "\" is the scene's; it is not used.");
        else
            s_Instance = this;
        Camera main = Camera.main;
        if (cameraEntries == null || cameraEntries.Length == 0)
        {
            UICameraEntry entry = new UICameraEntry();
            entry.entryCamera = main;
            cameraEntries = new UICameraEntry[] { entry };
        }
        else
            for (int i = 0; i < cameraEntries.Length; ++i)
                if (cameraEntries[i] != null && cameraEntries[i].entryCamera == null)
                    cameraEntries[i].entryCamera = main;
    }

    public void OnDestroy()
    {
        if (s_Instance == this)
            s_Instance = null;
    }
}
