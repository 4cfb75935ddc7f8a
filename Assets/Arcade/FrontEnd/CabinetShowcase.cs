// One cabinet of the unlock showcase, on each list item and banner: the cabinet's model loaded from
// the resources, fitted to the owner's size and centred on the anchor, labelled with its title,
// subtitle and price, lit when the ticket total has reached the price and a black silhouette until
// then, swaying with the owner's angle.
using CorvaEngine;

public class CabinetShowcase : MonoBehaviour
{
    // The models' folder in the resources.
    public const string ModelFolder = "Cabinets/";
    public const string NoResourceError = "Showcase: no model resource named for ";
    public const string NoModelError = "Showcase: the model does not load: ";
    // Shaders: an unlocked model's plain parts become lit; a locked one's become the silhouette,
    // unless they already are the solid one. The cabinet's screen keeps its own.
    public const string PlainShader = "Arcade/Plain";
    public const string LitShader = "Arcade/Lit";
    public const string SilhouetteShader = "Arcade/Silhouette";
    public const string SolidSilhouetteShader = "Arcade/SilhouetteSolid";
    public const string ExcludedRendererName = "Screen";
    // The menus' layer, so that the menu camera draws the models.
    public const string MenuLayerName = "UI";
    public const float SelectionSize = 400.0f;

    public SpriteText titleText;
    public SpriteText priceText;
    public SpriteText subtitleText;
    public GameObject anchor;
    public UnlockList owner;
    public UnlockListItemSpec spec;
    public bool unlocked;

    GameObject m_Model;

    public GameObject model
    {
        get { return m_Model; }
    }

    static long TicketTotal()
    {
        TicketTracker tracker = TicketTracker.instance;
        return tracker == null ? 0 : tracker.ticketTotal;
    }

    public void Setup(UnlockListItemSpec shown, UnlockList list)
    {
        owner = list;
        spec = shown;
        if (spec == null || string.IsNullOrEmpty(spec.resourceName))
        {
            Debug.LogError(NoResourceError + (spec == null ? "" : spec.title));
            return;
        }
        GameObject prefab = Resources.Load(ModelFolder + spec.resourceName, typeof(GameObject)) as GameObject;
        if (prefab == null)
            Debug.LogError(NoModelError + ModelFolder + spec.resourceName);
        ShowModel(prefab);
    }

    // Steps after the load: a copy of the prefab (none without one) labelled, coloured and fitted.
    public void ShowModel(GameObject prefab)
    {
        m_Model = prefab == null ? null : (GameObject)Instantiate(prefab);
        if (m_Model != null)
            RemoveCollider(m_Model);
        SetLabels();
        if (m_Model == null)
            return;
        foreach (SpriteRoot sprite in m_Model.GetComponentsInChildren<SpriteRoot>(true))
            sprite.persistent = true;
        Colour(m_Model, TicketTotal() >= (long)spec.price);
        int layer = LayerMask.NameToLayer(MenuLayerName);
        if (layer >= 0 && layer < 32)
            foreach (Transform part in m_Model.GetComponentsInChildren<Transform>(true))
                part.gameObject.layer = layer;
        m_Model.transform.parent = transform;
        FitModel(m_Model, owner == null ? 100.0f : owner.modelSize);
    }

    // The shown models and spacers take no taps: the list item under them does.
    public static void RemoveCollider(GameObject made)
    {
        Collider collider = made.GetComponent<Collider>();
        if (collider != null)
            DestroyImmediate(collider);
    }

    void SetLabels()
    {
        if (titleText != null)
            titleText.SetText(spec.title);
        if (subtitleText != null)
        {
            subtitleText.SetText(spec.subtitle);
            if (titleText != null)
            {
                Renderer title = titleText.GetComponent<Renderer>();
                float drop = title == null ? 0f : 2.0f * title.bounds.extents.y;
                subtitleText.transform.position = titleText.transform.position - new Vector3(0f, drop, 0f);
            }
        }
        if (priceText != null)
            priceText.SetText(spec.price.ToString(System.Globalization.CultureInfo.InvariantCulture));
    }

    void Colour(GameObject shown, bool reached)
    {
        unlocked = reached;
        Shader target = Shader.Find(reached ? LitShader : SilhouetteShader);
        foreach (Renderer part in shown.GetComponentsInChildren<Renderer>(true))
        {
            Material material = part.material;
            if (material == null)
                continue;
            string current = material.shader == null ? "" : material.shader.name;
            if (reached)
            {
                if (part.gameObject.name != ExcludedRendererName && current == PlainShader && target != null)
                    material.shader = target;
                continue;
            }
            if (current != SolidSilhouetteShader && target != null)
                material.shader = target;
            material.color = new Color(0f, 0f, 0f, 1f);
        }
    }

    void Update()
    {
        if (m_Model == null || spec == null)
            return;
        float sway = owner == null ? 0f : owner.swayAngle;
        m_Model.transform.rotation = Quaternion.Euler(spec.rotationOffset + new Vector3(0f, 180f + sway, 0f));
    }

    // The union of the bounds of every renderer under the object; min above max when it has none.
    public static void ComputeModelBounds(GameObject shown, out Vector3 min, out Vector3 max)
    {
        min = new Vector3(float.MaxValue, float.MaxValue, float.MaxValue);
        max = new Vector3(-float.MaxValue, -float.MaxValue, -float.MaxValue);
        foreach (Renderer part in shown.GetComponentsInChildren<Renderer>(true))
        {
            Bounds bounds = part.bounds;
            min = Vector3.Min(min, bounds.min);
            max = Vector3.Max(max, bounds.max);
        }
    }

    // Scaled to fit a size x size square in x and y, then centred on the anchor. A model without
    // anything drawn, or flat in both x and y, has no size to fit and keeps its scale.
    public void FitModel(GameObject shown, float size)
    {
        Vector3 min, max;
        ComputeModelBounds(shown, out min, out max);
        if (min.x > max.x)
            return;
        float height = max.y - min.y;
        float width = max.x - min.x;
        float factor = float.MaxValue;
        if (height > 0f)
            factor = Mathf.Min(factor, size / height);
        if (width > 0f)
            factor = Mathf.Min(factor, size / width);
        if (factor != float.MaxValue)
        {
            Vector3 scale = shown.transform.localScale;
            shown.transform.localScale = new Vector3(scale.x * factor, scale.y * factor, scale.z * factor);
        }
        ComputeModelBounds(shown, out min, out max);
        Vector3 centre = (min + max) * 0.5f;
        Vector3 target = anchor != null ? anchor.transform.position : transform.position;
        shown.transform.position += target - centre;
    }

    // A large copy of an unlocked cabinet for the scene controller's viewer.
    public void Select()
    {
        if (!unlocked || m_Model == null || spec == null)
            return;
        GameObject copy = (GameObject)Instantiate(m_Model, Vector3.zero, Quaternion.Euler(spec.rotationOffset + Vector3.up * 180f));
        FitModel(copy, SelectionSize);
        ArcadeSceneController scene = ArcadeSceneController.Instance;
        if (scene != null)
            scene.ViewObject(copy);
    }
}
