// The app feed: the promotions with their version, and the configuration (notification switches,
// the game texts, the link texts), ending with the game texts taken in.
using System;
using System.Collections;
using System.Globalization;
using CorvaEngine;

public partial class TextureFileCache
{
    public void ApplyAppFeed()
    {
        FlatXmlParser.Element top = TopOf(appFeedText);
        if (top == null)
            return;
        ApplyPromotions(FindChild(top, FeedNames.PromotionsSection));
        ApplyConfiguration(FindChild(top, FeedNames.ConfigurationSection));
        GameUtils.RefreshGameTexts();
    }

    // The version attribute's integer, quotes stripped, in the invariant culture; 0 when it does not
    // parse, -1 when the section has none.
    public static int ParseVersion(FlatXmlParser.Element section)
    {
        int version = -1;
        foreach (System.Text.RegularExpressions.Match match in s_Attribute.Matches(section.text ?? string.Empty))
        {
            string[] tokens = AttributeTokens(match.Value);
            if (tokens.Length < 2 || tokens[0] != FeedNames.VersionAttribute)
                continue;
            if (!int.TryParse(Unquote(tokens[1]), NumberStyles.Integer, CultureInfo.InvariantCulture, out version))
                version = 0;
        }
        return version;
    }

    // A name of the enumeration without regard to case, or the number of one of its members.
    public static bool TryParseEligibility(string value, out PromotionEligibility eligibility)
    {
        eligibility = PromotionEligibility.Once;
        foreach (PromotionEligibility member in Enum.GetValues(typeof(PromotionEligibility)))
            if (string.Equals(member.ToString(), value, StringComparison.OrdinalIgnoreCase))
            {
                eligibility = member;
                return true;
            }
        int number;
        if (int.TryParse(value, NumberStyles.Integer, CultureInfo.InvariantCulture, out number)
            && Enum.IsDefined(typeof(PromotionEligibility), number))
        {
            eligibility = (PromotionEligibility)number;
            return true;
        }
        return false;
    }

    // One promotion from its attributes; unknown attributes and eligibility words are warned about.
    public static NewsFeedDef ReadPromotion(FlatXmlParser.Element element)
    {
        NewsFeedDef item = new NewsFeedDef();
        foreach (System.Text.RegularExpressions.Match match in s_Attribute.Matches(element.text ?? string.Empty))
        {
            string[] tokens = AttributeTokens(match.Value);
            if (tokens.Length != 2)
                continue;
            string name = tokens[0];
            string value = Unquote(tokens[1]);
            int occasion = Array.IndexOf(FeedNames.PromotionOccasions, name);
            if (name == FeedNames.PromotionKey)
                item.key = value;
            else if (name == FeedNames.PromotionPortrait)
            {
                item.portraitImage = value;
                if (GameUtils.IsNullOrEmpty(item.portraitImageAlt))
                    item.portraitImageAlt = value;
            }
            else if (name == FeedNames.PromotionLandscape)
            {
                item.landscapeImage = value;
                if (GameUtils.IsNullOrEmpty(item.landscapeImageAlt))
                    item.landscapeImageAlt = value;
            }
            else if (name == FeedNames.PromotionPortraitAlt)
            {
                item.portraitImageAlt = value;
                if (GameUtils.IsNullOrEmpty(item.portraitImage))
                    item.portraitImage = value;
            }
            else if (name == FeedNames.PromotionLandscapeAlt)
            {
                item.landscapeImageAlt = value;
                if (GameUtils.IsNullOrEmpty(item.landscapeImage))
                    item.landscapeImage = value;
            }
            else if (occasion >= 0)
            {
                PromotionEligibility eligibility;
                if (TryParseEligibility(value, out eligibility))
                    item.eligibility[occasion] = eligibility;
                else
                    Debug.LogWarning(FeedNames.UnknownEligibilityPrefix + name + "=" + value);
            }
            else if (name == FeedNames.PromotionLink)
                item.link = value;
            else
                Debug.LogWarning(FeedNames.UnknownAttributePrefix + name);
        }
        return item;
    }

    public void ApplyPromotions(FlatXmlParser.Element section)
    {
        if (section == null)
            return;
        int version = ParseVersion(section);
        AppFlags.ClearPromotions();
        foreach (FlatXmlParser.Element child in section.children)
        {
            if (child.kind != FlatXmlParser.ElementKind.EmptyTag || !s_Attribute.IsMatch(child.text ?? string.Empty))
                continue;
            NewsFeedDef item = ReadPromotion(child);
            if (GameUtils.IsNullOrEmpty(item.portraitImage) || GameUtils.IsNullOrEmpty(item.landscapeImage))
                continue;
            if (!PromotionStats.IsStorableKey(item.key))
            {
                Debug.LogWarning(FeedNames.BadKeyPrefix + (item.key ?? "(none)"));
                continue;
            }
            AppFlags.AddPromotion(item);
        }
        foreach (NewsFeedDef item in AppFlags.Promotions)
        {
            item.portraitCacheName = PromotionPicturePath(CacheFileName(item.GetPortraitImage()));
            item.landscapeCacheName = PromotionPicturePath(CacheFileName(item.GetLandscapeImage()));
            item.portraitCachePath = LocalAddress(item.portraitCacheName);
            item.landscapeCachePath = LocalAddress(item.landscapeCacheName);
        }
        if (AppFlags.GetFeedVersion() != version)
        {
            AppFlags.ResetPromotionStats();
            AppFlags.SetFeedVersion(version);
            ClearPromotionPictureFolder();
        }
        else
            AppFlags.LoadPromotionStats();
        AppFlags.EnsurePromotionStats();
        StartCoroutine(PreloadPromotionPictures(new System.Collections.Generic.List<NewsFeedDef>(AppFlags.Promotions)));
    }

    static void StorePreference(string key, Hashtable attributes, string attribute)
    {
        string value = attributes[attribute] as string;
        if (value == null)
            PlayerPrefs.DeleteKey(key);
        else if (IsStorableText(key, value))
            PlayerPrefs.SetString(key, value);
    }

    public void ApplyConfiguration(FlatXmlParser.Element section)
    {
        if (section == null)
            return;
        Hashtable attributes = ParseAttributes(section);
        string[] switches = GameUtils.feedKeysB;
        IArcadeFrontEnd frontEnd = ArcadeFrontEnd.For("the notification switches");
        for (int i = 0; i < switches.Length; i++)
        {
            string value = attributes[switches[i]] as string;
            if (value == null)
                continue;
            bool on;
            if (!bool.TryParse(value, out on))
            {
                Debug.LogError(FeedNames.BadSwitchPrefix + switches[i] + FeedNames.BadSwitchSuffix);
                continue;
            }
            if (frontEnd != null)
                frontEnd.SetNotificationSwitch(i, on);
        }
        foreach (string key in GameUtils.gameKeys)
        {
            FlatXmlParser.Element element = FindChild(section, key);
            if (element == null)
                continue;
            Hashtable texts = ParseAttributes(element);
            StorePreference(key + GameUtils.kText4Suffix, texts, FeedNames.ConfigTextA);
            StorePreference(key + GameUtils.kText5Suffix, texts, FeedNames.ConfigTextB);
        }
        FlatXmlParser.Element links = FindChild(section, FeedNames.ConfigLinksElement);
        if (links != null)
        {
            Hashtable linkTexts = ParseAttributes(links);
            foreach (string name in GameUtils.feedKeysA)
                StorePreference(FeedNames.ConfigLinksElement + name, linkTexts, name);
        }
        PlayerPrefs.Save();
        if (frontEnd != null && !frontEnd.NotificationSwitch(0) && !frontEnd.NotificationSwitch(1) && !frontEnd.NotificationSwitch(2))
            frontEnd.ClearAllNotifications();
    }
}
