// Brings the downloadable content into the arcade scene: fetches the scene feed and the app feed,
// downloads the pictures they name into two cache folders, hands them to the posters and displays
// registered under the feed's names, fills the promotion registry and loads a promotion's pictures
// for the view. Every network step is a coroutine of this component; every picture is checked
// against the error picture so that a failed download never reaches the scene.
using System;
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;

public partial class TextureFileCache : MonoBehaviour
{
    public Texture2D errorPicture;
    public string sceneFeedText;
    public string appFeedText;

    static Dictionary<string, LinkObject> s_LinkObjects;
    static Dictionary<string, PictureDisplay> s_Displays;
    // The pictures delivered to posters, one per address: the cache owns them (several posters may
    // show one), and a picture delivered again for its address replaces and destroys the old one.
    static Dictionary<string, Texture2D> s_DeliveredPictures;

    // Where the feeds and the reference picture come from; tests and drivers set them.
    static string s_SceneFeedAddress;
    static string s_AppFeedAddress;
    static string s_ReferenceAddress;

    static TextureFileCache()
    {
        if (s_LinkObjects == null)
            s_LinkObjects = new Dictionary<string, LinkObject>();
        if (s_Displays == null)
            s_Displays = new Dictionary<string, PictureDisplay>();
        if (s_DeliveredPictures == null)
            s_DeliveredPictures = new Dictionary<string, Texture2D>();
    }

    public static string SceneFeedAddress
    {
        get { return s_SceneFeedAddress ?? GameUtils.FirstFeedAddress(); }
        set { s_SceneFeedAddress = value; }
    }

    public static string AppFeedAddress
    {
        get { return s_AppFeedAddress ?? GameUtils.SecondFeedAddress(); }
        set { s_AppFeedAddress = value; }
    }

    // A file of non-image bytes the bundle ships: its request's picture is the web request's
    // substitute for data that is not a picture.
    public static string ReferenceAddress
    {
        get
        {
            if (s_ReferenceAddress != null)
                return s_ReferenceAddress;
            string bundle = System.IO.Path.GetDirectoryName(Application.dataPath);
            return LocalAddress(System.IO.Path.Combine(bundle, FeedNames.ReferenceFile));
        }
        set { s_ReferenceAddress = value; }
    }

    public static Dictionary<string, LinkObject> linkObjects { get { return s_LinkObjects; } }
    public static Dictionary<string, PictureDisplay> displays { get { return s_Displays; } }

    public static void RegisterLinkObject(string name, LinkObject linkObject)
    {
        if (s_LinkObjects == null)
            s_LinkObjects = new Dictionary<string, LinkObject>();
        s_LinkObjects[name] = linkObject;
    }

    public static void RegisterDisplay(string name, PictureDisplay display)
    {
        if (s_Displays == null)
            s_Displays = new Dictionary<string, PictureDisplay>();
        s_Displays[name] = display;
    }

    public static void ClearRegistries()
    {
        s_LinkObjects.Clear();
        s_Displays.Clear();
    }

    // The live entry under the name; an entry whose object was destroyed is removed when met.
    static LinkObject FindLinkObject(string name)
    {
        LinkObject found;
        if (!s_LinkObjects.TryGetValue(name, out found))
            return null;
        if (found == null)
        {
            s_LinkObjects.Remove(name);
            return null;
        }
        return found;
    }

    static PictureDisplay FindDisplay(string name)
    {
        PictureDisplay found;
        if (!s_Displays.TryGetValue(name, out found))
            return null;
        if (found == null)
        {
            s_Displays.Remove(name);
            return null;
        }
        return found;
    }

    public void StartLoading()
    {
        StartCoroutine(LoadAll());
    }

    // Every coroutine of the component ends here, without its callbacks.
    public void Reload()
    {
        StopAllCoroutines();
        StartCoroutine(ReloadFeeds());
    }

    public void LoadPromotionPictures(NewsFeedDef item, NewsFeedPhase occasion, PromotionPicturesLoaded callback)
    {
        StartCoroutine(LoadPromotionPicturesRoutine(item, occasion, callback));
    }

    public static void DeliverLinkTexture(string name, Texture2D picture)
    {
        LinkObject target = FindLinkObject(name);
        if (target != null)
            target.SetTexture(picture);
    }

    // The cache keeps the one picture of each address; the one it replaces goes.
    static void KeepDeliveredPicture(string address, Texture2D picture)
    {
        Texture2D old;
        if (s_DeliveredPictures.TryGetValue(address, out old) && old != null && old != picture)
            Destroy(old);
        s_DeliveredPictures[address] = picture;
    }

    public bool IsErrorPicture(Texture2D picture)
    {
        if (picture == null)
        {
            Debug.Log(FeedNames.NoPictureInfo);
            return true;
        }
        if (errorPicture == null)
        {
            Debug.Log(FeedNames.NoErrorPictureInfo);
            return true;
        }
        byte[] a = picture.EncodeToPNG();
        byte[] b = errorPicture.EncodeToPNG();
        if (a == null || b == null || a.Length != b.Length)
            return false;
        for (int i = 0; i < a.Length; i++)
            if (a[i] != b[i])
                return false;
        return true;
    }
}

// What LoadPromotionPictures calls back with; either picture may be none, and the callee owns them.
public delegate void PromotionPicturesLoaded(Texture2D portrait, Texture2D landscape, NewsFeedDef item, NewsFeedPhase occasion);
