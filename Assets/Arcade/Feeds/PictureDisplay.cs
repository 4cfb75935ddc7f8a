// A screen-like object of the arcade scene that cycles through the feed's pictures at a fixed rate
// and hands its movie links to the object's movie player. Until a picture arrives, and for every
// one that does not, its slot shows the default picture.
using CorvaEngine;

public class PictureDisplay : MonoBehaviour
{
    public PictureDisplaySettings settings;
    public Texture defaultPicture;
    public Texture[] pictures;
    public string textureProperty = FeedNames.DisplayTextureProperty;
    public float rate = 1f;
    public int shownIndex;
    public bool active;

    void Start()
    {
        TextureFileCache.RegisterDisplay(gameObject.name, this);
    }

    void OnDestroy()
    {
        ReleasePictures();
    }

    public void Apply(PictureDisplaySettings newSettings)
    {
        ReleasePictures();
        active = true;
        if (newSettings == null)
        {
            pictures = new Texture[] { defaultPicture };
            ShowPicture(0);
            return;
        }
        settings = newSettings;
        if (newSettings.links.Length > 0)
        {
            IArcadeFrontEnd frontEnd = ArcadeFrontEnd.For("the movie player's links");
            if (frontEnd != null)
                frontEnd.SetMovieLinks(gameObject, newSettings.links);
        }
        TextureScroller scroller = GetComponent<TextureScroller>();
        if (scroller != null)
        {
            scroller.enabled = false;
            Material material = CurrentMaterial();
            if (material != null)
                material.SetTextureOffset(textureProperty, Vector2.zero);
        }
        rate = newSettings.rate;
        // A rate from the feed below 0 (or not a number) would give negative indices.
        if (!(rate >= 0f) || float.IsInfinity(rate))
        {
            Debug.LogWarning(FeedNames.NegativeRatePrefix + gameObject.name);
            rate = 0f;
        }
        pictures = new Texture[newSettings.addresses.Length];
        for (int i = 0; i < pictures.Length; i++)
            pictures[i] = defaultPicture;
        // With one picture the index never changes: the first is set now.
        if (pictures.Length > 0)
            ShowPicture(0);
    }

    // Outside the array the picture is ignored; the previous entry is not destroyed.
    public void SetPicture(int index, Texture picture)
    {
        if (pictures == null || index < 0 || index >= pictures.Length)
            return;
        pictures[index] = picture;
        if (index == shownIndex)
            ShowPicture(index);
    }

    public void ReleasePictures()
    {
        if (pictures != null)
            foreach (Texture picture in pictures)
                if (picture != null && picture != defaultPicture)
                    Destroy(picture);
        pictures = null;
    }

    public string Describe()
    {
        return FeedNames.DescribePrefix + gameObject.name + FeedNames.DescribeSuffix;
    }

    Material CurrentMaterial()
    {
        Renderer shown = GetComponent<Renderer>();
        return shown == null ? null : shown.material;
    }

    void ShowPicture(int index)
    {
        Material material = CurrentMaterial();
        if (material != null)
            material.SetTexture(textureProperty, pictures[index]);
        shownIndex = index;
    }

    // The index follows the engine's time, so every display of one rate and count changes together.
    public static int IndexAt(double time, float rate, int count)
    {
        double whole = System.Math.Truncate(time * rate);
        if (count <= 0 || !(whole >= 0.0) || double.IsInfinity(whole))
            return 0;
        return (int)(whole % count);
    }

    void Update()
    {
        if (!active || pictures == null || pictures.Length == 0)
            return;
        int index = IndexAt(Time.time, rate, pictures.Length);
        if (index != shownIndex)
            ShowPicture(index);
    }
}
