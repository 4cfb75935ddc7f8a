// Drives the end-to-end feed scene as the bootstrap would: at Start it points the feed cache at the
// addresses the test's environment names, makes the three posters link posters and the screen a
// picture display (its scene picture the default) and starts loading; at frame 140 it offers
// occasion 0: picks a promotion, loads its pictures and shows them in a view made from the scene's
// inactive template. It logs what it did and, at frame 150, the cache folders' file names.
using System;
using System.IO;
using CorvaEngine;

public class FeedsDriver : MonoBehaviour
{
    int m_Frame;
    TextureFileCache m_Cache;
    GameObject m_Template;

    void Start()
    {
        TextureFileCache.SceneFeedAddress = Environment.GetEnvironmentVariable("CORVA_TEST_SCENE_FEED");
        TextureFileCache.AppFeedAddress = Environment.GetEnvironmentVariable("CORVA_TEST_APP_FEED");
        foreach (string name in new[] { "PosterA", "PosterB", "PosterC" })
            GameObject.Find(name).AddComponent<LinkObject>();
        GameObject screen = GameObject.Find("Screen");
        PictureDisplay display = screen.AddComponent<PictureDisplay>();
        display.defaultPicture = screen.GetComponent<Renderer>().sharedMaterial.mainTexture;
        m_Template = GameObject.Find("PromotionTemplate");
        m_Template.SetActive(false);
        m_Cache = new GameObject("Feeds").AddComponent<TextureFileCache>();
        m_Cache.StartLoading();
        Debug.Log("Feeds driver: loading from " + TextureFileCache.SceneFeedAddress);
    }

    void Shown(Texture2D portrait, Texture2D landscape, NewsFeedDef item, NewsFeedPhase occasion)
    {
        GameObject template = m_Template;
        GameObject made = (GameObject)Instantiate(template);
        made.name = "PromotionView";
        made.SetActive(true);
        made.AddComponent<PixelRegionSprite>();
        PromotionView view = made.AddComponent<PromotionView>();
        // The view measures the screen as 1024 high: the camera shows 1024 units from bottom to top.
        Camera camera = Camera.main;
        camera.orthographic = true;
        camera.orthographicSize = PromotionView.PromotionViewHeight / 2f;
        made.transform.position = new Vector3(0f, 0f, -4f);
        view.Show(portrait, landscape, item, occasion);
        SpriteRoot sprite = made.GetComponent<SpriteRoot>();
        Debug.Log("Feeds driver: at frame " + m_Frame + " showing " + item.key + " " + (view.currentTexture == null ? "without a picture"
            : view.currentTexture.width + " x " + view.currentTexture.height) + ", sized "
            + (sprite == null ? "(no sprite)" : sprite.width.ToString("F2", System.Globalization.CultureInfo.InvariantCulture) + " x "
               + sprite.height.ToString("F2", System.Globalization.CultureInfo.InvariantCulture)));
    }

    static string Names(string folder)
    {
        if (!Directory.Exists(folder))
            return "(none)";
        string[] names = Directory.GetFileSystemEntries(folder);
        for (int i = 0; i < names.Length; i++)
            names[i] = Path.GetFileName(names[i]);
        Array.Sort(names, StringComparer.Ordinal);
        return string.Join(" ", names);
    }

    void Update()
    {
        ++m_Frame;
        if (m_Frame == 140)
        {
            NewsFeedDef item = AppFlags.PickPromotion(0);
            Debug.Log("Feeds driver: picked " + (item == null ? "nothing" : item.key));
            if (item != null)
                m_Cache.LoadPromotionPictures(item, NewsFeedPhase.ArcadeEntry, Shown);
        }
        else if (m_Frame == 150)
        {
            Debug.Log("Feeds driver: scene pictures " + Names(TextureFileCache.ScenePicturePath("")));
            Debug.Log("Feeds driver: promotion pictures " + Names(TextureFileCache.PromotionPicturePath("")));
        }
    }
}
