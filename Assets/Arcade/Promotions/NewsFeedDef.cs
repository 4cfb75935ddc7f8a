// One promotion of the app feed: its key, its pictures for both orientations (with a second pair
// for the selected devices), its link, where the cache keeps its pictures, and its eligibility at
// each of the three occasions.
using System.Globalization;

public class NewsFeedDef
{
    public string key;
    public string portraitImage;
    public string landscapeImage;
    public string portraitImageAlt;
    public string landscapeImageAlt;
    public string link;
    // Set by the feed cache: the local files, and the addresses under which a request reads them.
    public string portraitCacheName;
    public string landscapeCacheName;
    public string portraitCachePath;
    public string landscapeCachePath;
    public PromotionEligibility[] eligibility = { PromotionEligibility.Once, PromotionEligibility.Once, PromotionEligibility.Once };

    public string GetPortraitImage()
    {
        return GameUtils.IsSelectedDeviceOrEditor() ? portraitImageAlt : portraitImage;
    }

    public string GetLandscapeImage()
    {
        return GameUtils.IsSelectedDeviceOrEditor() ? landscapeImageAlt : landscapeImage;
    }

    public PromotionEligibility GetEligibility(int occasion)
    {
        if (occasion < 0 || occasion > 2)
            return PromotionEligibility.Never;
        return eligibility[occasion];
    }

    public override string ToString()
    {
        return string.Format(CultureInfo.InvariantCulture, FeedNames.NewsFeedDefFormat, key, portraitImage, landscapeImage,
            portraitImageAlt, landscapeImageAlt, link, eligibility[0], eligibility[1], eligibility[2]);
    }
}
