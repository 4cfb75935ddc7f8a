// A poster of the arcade scene: shows the picture the feed cache delivers under its name on a
// material of its own, and offers to open its link when tapped at the home view. The cache owns the
// picture (posters may share one); the poster owns only its material.
using CorvaEngine;

public class LinkObject : MonoBehaviour
{
    public string link;
    public Texture texture;
    public Material material;
    public bool hasOwnMaterial;

    void Start()
    {
        TextureFileCache.RegisterLinkObject(gameObject.name, this);
    }

    void OnDestroy()
    {
        if (hasOwnMaterial)
            ReleaseMaterial();
    }

    public void ReleaseMaterial()
    {
        if (material != null)
            Destroy(material);
        material = null;
        texture = null;
        hasOwnMaterial = false;
    }

    public void SetTexture(Texture picture)
    {
        if (hasOwnMaterial)
            ReleaseMaterial();
        hasOwnMaterial = true;
        texture = picture;
        Renderer shown = GetComponent<Renderer>();
        ArcadeSceneController scene = ArcadeSceneController.Instance;
        Material template = scene != null ? scene.linkMaterialTemplate : null;
        if (template == null && shown != null)
            template = shown.sharedMaterial;
        if (template == null)
        {
            Debug.LogWarning("Link poster " + gameObject.name + ": no material to show its picture with");
            hasOwnMaterial = false;
            return;
        }
        // The material the renderer had may be shared with other posters: the picture goes on the
        // copy only.
        material = new Material(template);
        material.SetTexture(FeedNames.LinkPictureProperty, picture);
        if (scene != null && scene.linkOverlayTexture != null)
            material.SetTexture(FeedNames.LinkOverlayProperty, scene.linkOverlayTexture);
        if (shown != null)
            shown.sharedMaterial = material;
    }

    void TouchEnded(Ray ray)
    {
        if (GameUtils.IsNullOrEmpty(link))
            return;
        Collider own = GetComponent<Collider>();
        RaycastHit hit;
        if (own == null || !own.Raycast(ray, out hit, 20f))
            return;
        ArcadeSceneController scene = ArcadeSceneController.Instance;
        if (scene == null || !scene.IsAtHomeView())
            return;
        EventTracker.LogEventWithParams(AnalyticsEventId.LinkTouched, FeedNames.LinkParameter, gameObject.name);
        GameUtils.OpenLinkWithPrompt(link, gameObject.name);
    }
}
