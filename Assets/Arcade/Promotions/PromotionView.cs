// The full-screen promotion: shows the item's picture for the orientation of the moment, sized to
// the screen, records that it was shown, and lets the player take it (a tap on the picture) or close
// it. While it exists the front-end's cross-promotion buttons stay hidden and AppFlags says a
// promotion is showing.
using System.Text.RegularExpressions;
using CorvaEngine;

public class PromotionView : MonoBehaviour
{
    // Layout units: the screen is this high.
    public const float PromotionViewHeight = 1024f;

    static readonly Regex s_OutsideLink = new Regex(FeedNames.OutsideLinkPattern, RegexOptions.CultureInvariant);

    public Texture2D portraitTexture;
    public Texture2D landscapeTexture;
    public Texture2D currentTexture;
    public NewsFeedDef item;
    public bool accepted;
    public bool restoreCrossPromotion;

    void Start()
    {
        IArcadeFrontEnd frontEnd = ArcadeFrontEnd.For("hiding the cross-promotion buttons");
        if (frontEnd != null)
        {
            restoreCrossPromotion = frontEnd.CrossPromotionButtonsVisible;
            frontEnd.CrossPromotionButtonsVisible = false;
            frontEnd.HideCrossPromotionButton();
        }
        AppFlags.PromotionShowing = true;
        OrientationManager.OrientationChanged += OnOrientationChanged;
    }

    void OnDestroy()
    {
        if (portraitTexture != null)
            Destroy(portraitTexture);
        if (landscapeTexture != null && landscapeTexture != portraitTexture)
            Destroy(landscapeTexture);
        AppFlags.PromotionShowing = false;
        OrientationManager.OrientationChanged -= OnOrientationChanged;
        if (restoreCrossPromotion)
        {
            restoreCrossPromotion = false;
            IArcadeFrontEnd frontEnd = ArcadeFrontEnd.For("showing the cross-promotion buttons again");
            if (frontEnd != null)
            {
                frontEnd.CrossPromotionButtonsVisible = true;
                if (Application.internetReachability != 0)
                    frontEnd.ShowCrossPromotionButton();
            }
        }
    }

    string ItemKey()
    {
        return item == null ? string.Empty : item.key;
    }

    public void Show(Texture2D portrait, Texture2D landscape, NewsFeedDef shown, NewsFeedPhase occasion)
    {
        EventTracker.LogEventWithParams(AnalyticsEventId.PromotionShown, FeedNames.FieldKey, shown == null ? string.Empty : shown.key);
        AppFlags.RecordPromotionEvent(shown, (int)occasion);
        item = shown;
        portraitTexture = portrait;
        landscapeTexture = landscape;
        PickTexture(OrientationManager.currentOrientation);
    }

    void PickTexture(int orientation)
    {
        currentTexture = GameUtils.IsLandscapeOrientation(orientation) ? landscapeTexture : portraitTexture;
        Renderer shown = GetComponent<Renderer>();
        if (shown != null && shown.sharedMaterial != null)
            shown.sharedMaterial.mainTexture = currentTexture;
        FitToScreen();
    }

    public void OnOrientationChanged(int orientation)
    {
        PickTexture(orientation);
    }

    // The picture's size in layout units: its pixels scaled by 1024 / screen height, shrunk (keeping
    // its shape) to fit the screen, never enlarged.
    public static Vector2 FitSize(float textureWidth, float textureHeight, float screenWidth, float screenHeight)
    {
        float h = PromotionViewHeight;
        float w = screenWidth / screenHeight * h;
        float width = textureWidth * h / screenHeight;
        float height = textureHeight * h / screenHeight;
        if (height > h || width > w)
        {
            width = h * textureWidth / textureHeight;
            height = h;
            if (width > w)
            {
                height *= w / width;
                width = w;
            }
            if (height > h)
            {
                width *= h / height;
                height = h;
            }
        }
        return new Vector2(width, height);
    }

    public void FitToScreen()
    {
        if (currentTexture == null)
            return;
        Vector2 size = FitSize(currentTexture.width, currentTexture.height, Screen.width, Screen.height);
        SpriteRoot sprite = GetComponent<SpriteRoot>();
        if (sprite != null)
            sprite.SetSize(size.x, size.y);
    }

    public void Accept()
    {
        if (accepted)
            return;
        EventTracker.LogEventWithParams(AnalyticsEventId.PromotionAccepted, FeedNames.FieldKey, ItemKey());
        PromotionStats stats = item == null ? null : AppFlags.FindPromotionStats(item.key);
        if (stats != null)
        {
            stats.acceptCount++;
            AppFlags.SavePromotionStats();
        }
        accepted = true;
        string link = item == null ? null : item.link;
        if (GameUtils.IsNullOrEmpty(link))
        {
            Destroy(gameObject);
            return;
        }
        if (!s_OutsideLink.Match(link).Success)
        {
            ArcadeSceneController scene = ArcadeSceneController.Instance;
            if (scene != null)
                scene.ChangeState(ArcadeSceneController.StateEnum.MenuPanel5);
            return;
        }
        AppFlags.RaiseFlag();
        GameUtils.OpenLinkWithPrompt(link, gameObject.name);
    }

    public void Dismiss()
    {
        EventTracker.LogEventWithParams(AnalyticsEventId.PromotionDismissed, FeedNames.FieldKey, ItemKey());
        Destroy(gameObject);
    }

    void OnApplicationPause(bool paused)
    {
        OnApplicationFocus(!paused);
    }

    void OnApplicationFocus(bool hasFocus)
    {
        if (hasFocus && accepted)
            Destroy(gameObject);
    }
}
