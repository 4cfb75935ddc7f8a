// The literals of the two content feeds, the picture cache and the promotion records: element and
// attribute names, patterns, folder names, preference keys, separators, field names and formats.
// The feed formats they make are written up in the README with a sample pair of feeds.
public static class FeedNames
{
    // Both feeds: the top element under the parser's root.
    public const string TopElement = "corvaFeed";

    // The scene feed's sections and the children of their entries.
    public const string LinkSection = "posters";
    public const string LinkPictureAddress = "picture";
    public const string LinkLink = "link";
    public const string DisplaySection = "displays";
    public const string DisplayPicture = "picture";
    public const string DisplayMovie = "movie";
    public const string DisplayMovieAlt = "video";
    public const string DisplayRate = "rate";
    public const string StoredTextSection = "storedText";
    // A link entry without a picture address.
    public const string NoAddress = "-";

    // The app feed's sections.
    public const string PromotionsSection = "promotions";
    public const string VersionAttribute = "version";
    public const string ConfigurationSection = "configuration";
    // The attributes of a configuration key's element; the preferences are the key followed by
    // GameUtils' suffixes A and B.
    public const string ConfigTextA = "textA";
    public const string ConfigTextB = "textB";
    // The links element's name is the prefix GameUtils reads the link texts under.
    public const string ConfigLinksElement = GameUtils.kFeedTextPrefix;

    // The nine attributes of a promotion.
    public const string PromotionKey = "key";
    public const string PromotionPortrait = "portrait";
    public const string PromotionLandscape = "landscape";
    public const string PromotionPortraitAlt = "portraitHD";
    public const string PromotionLandscapeAlt = "landscapeHD";
    public static readonly string[] PromotionOccasions = { "occasion0", "occasion1", "occasion2" };
    public const string PromotionLink = "link";

    // An attribute is a name, "=" and a double-quoted value; its tokens are the name and the quoted
    // value (so a value may hold spaces).
    public const string AttributePattern = "[A-Za-z_][A-Za-z0-9_.:-]*\\s*=\\s*\"[^\"]*\"";
    public const string TokenPattern = "\"[^\"]*\"|[^\\s=\"]+";
    // What a cached file's name may be; anything else is named by the address's hash.
    // \z, not $: "$" also matches before a final newline.
    public const string SafeFileNamePattern = "^[A-Za-z0-9._-]{1,100}\\z";
    public const string SafeExtensionPattern = "^\\.[A-Za-z0-9]{1,8}\\z";
    // A promotion link the view opens outside the game; others move the scene to its panel 5.
    public const string OutsideLinkPattern = "^https?://[^\\s]+";

    // The two picture folders under the temporary cache path, and how paths and local addresses
    // are made.
    public const string ScenePictureFolder = "ScenePictures";
    public const string PromotionPictureFolder = "PromotionPictures";
    public const string PathFormat = "{0}/{1}/{2}";
    public const string LocalAddressPrefix = "file://";
    public const string ReferenceFile = "Data/FeedReference.bin";

    // The limits of what the network may hand over.
    public const int MaxFeedBytes = 1 << 20;
    public const int MaxPictureBytes = 16 << 20;
    public const int MaxPictureSide = 4096;
    public const int MaxPreferenceText = 4096;
    // How the engine's web request words the failure of a download stopped at its limit.
    public const string DownloadLimitPhrase = " larger than its limit of ";

    // Promotion preferences.
    public const string PromotionsEnabledKey = "promotionsEnabled";
    public const string FeedVersionKey = "promotionFeedVersion";
    public const string PromotionStatsKey = "promotionStats";

    // The statistics text: fields "name=value" joined by ";", records joined by the event tracker's
    // list separator.
    public const string KeyValueSeparator = "=";
    public const string FieldSeparator = ";";
    public const string RecordSeparator = ", ";
    public const string FieldKey = "key";
    public static readonly string[] FieldShows = { "shown0", "shown1", "shown2" };
    public static readonly string[] FieldLastShown = { "last0", "last1", "last2" };
    public const string FieldAccepts = "accepted";
    public const string RecordTemplate = "key{0}{2}{1}shown0{0}{3}{1}shown1{0}{4}{1}shown2{0}{5}{1}last0{0}{6}{1}last1{0}{7}{1}last2{0}{8}{1}accepted{0}{9}";
    public const string NewsFeedDefFormat = "promotion {0}: portrait {1}, landscape {2}, portrait alt {3}, landscape alt {4}, link {5}, occasions {6}/{7}/{8}";

    // The analytics parameter of a link poster's tap.
    public const string LinkParameter = "poster";
    // The material's texture properties of a link poster.
    public const string LinkPictureProperty = "_MainTex";
    public const string LinkOverlayProperty = "_Overlay";
    public const string DisplayTextureProperty = "_MainTex";

    // Log texts.
    public const string NoFeedText = "Feed: no feed text to apply";
    public const string FeedNotParsed = "Feed: the feed text could not be parsed";
    public const string NoTopElement = "Feed: no top element \"" + TopElement + "\"";
    public const string FeedFetchFailed = "Feed: the fetch failed: ";
    public const string ErrorSeparator = " <- ";
    public const string ErrorPicturePrefix = "Feed: not a picture: ";
    public const string TooLargePrefix = "Feed: too large, refused: ";
    public const string UnknownAttributePrefix = "Feed: unknown promotion attribute ignored: ";
    public const string UnknownEligibilityPrefix = "Feed: eligibility value names no member, the occasion keeps Once: ";
    public const string BadSwitchPrefix = "Feed: the switch ";
    public const string BadSwitchSuffix = " is neither true nor false; it keeps its value";
    public const string NoPictureInfo = "Feed: no picture to check";
    public const string NoErrorPictureInfo = "Feed: no error picture to check against";
    public const string NotCachedWarning = "Feed: a promotion picture is not cached, fetching it: ";
    public const string TooLongTextPrefix = "Feed: a text of more than 4096 characters is refused for the preference ";
    public const string BadKeyPrefix = "Feed: a promotion key that is empty or holds a separator is skipped: ";
    public const string UnknownFieldPrefix = "Promotion statistics: unknown field ";
    public const string NegativeRatePrefix = "Picture display: a rate below 0 counts as 0: ";
    public const string DescribePrefix = "Picture display \"";
    public const string DescribeSuffix = "\"";
}
