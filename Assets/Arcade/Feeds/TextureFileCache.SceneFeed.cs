// The scene feed: posters' pictures and links, displays' pictures, movie links and rates, and the
// stored text.
using System;
using System.Collections.Generic;
using System.Globalization;
using CorvaEngine;

public partial class TextureFileCache
{
    // The feed's top element, or null after the line that says why.
    static FlatXmlParser.Element TopOf(string feedText)
    {
        if (feedText == null)
        {
            Debug.LogError(FeedNames.NoFeedText);
            return null;
        }
        FlatXmlParser.Element root = new FlatXmlParser(feedText).Parse();
        if (root == null)
        {
            Debug.LogError(FeedNames.FeedNotParsed);
            return null;
        }
        FlatXmlParser.Element top = FindChild(root, FeedNames.TopElement);
        if (top == null)
            Debug.LogWarning(FeedNames.NoTopElement);
        return top;
    }

    public void ApplySceneFeed()
    {
        FlatXmlParser.Element top = TopOf(sceneFeedText);
        if (top == null)
            return;
        ApplyLinkObjects(FindChild(top, FeedNames.LinkSection));
        ApplyDisplays(FindChild(top, FeedNames.DisplaySection));
        ApplyStoredText(FindChild(top, FeedNames.StoredTextSection));
    }

    // One download per picture address, however many posters show it, in the order of first use.
    public class AddressList
    {
        public readonly List<string> addresses = new List<string>();
        public readonly Dictionary<string, List<string>> names = new Dictionary<string, List<string>>();

        public void Add(string address, string name)
        {
            List<string> list;
            if (!names.TryGetValue(address, out list))
            {
                list = new List<string>();
                names[address] = list;
                addresses.Add(address);
            }
            list.Add(name);
        }
    }

    public void ApplyLinkObjects(FlatXmlParser.Element section)
    {
        if (section == null)
            return;
        AddressList byAddress = new AddressList();
        foreach (FlatXmlParser.Element entry in section.children)
        {
            if (entry.kind != FlatXmlParser.ElementKind.StartTag)
                continue;
            string name = entry.text;
            LinkObject target = FindLinkObject(name);
            if (target == null)
                continue;
            string address = FirstTextOf(FindChild(entry, FeedNames.LinkPictureAddress)) ?? FeedNames.NoAddress;
            target.link = FirstTextOf(FindChild(entry, FeedNames.LinkLink));
            if (address != FeedNames.NoAddress)
                byAddress.Add(address, name);
        }
        StartCoroutine(DownloadLinkPictures(byAddress));
    }

    // A rate as the feed writes it, in the invariant culture: "2.5" is 2.5, and anything that does
    // not parse (such as "0,5") is 0.
    public static float ParseRate(string text)
    {
        double rate;
        if (!double.TryParse(text, NumberStyles.Float, CultureInfo.InvariantCulture, out rate))
            return 0f;
        return (float)rate;
    }

    public void ApplyDisplays(FlatXmlParser.Element section)
    {
        if (section == null)
            return;
        foreach (FlatXmlParser.Element entry in section.children)
        {
            if (entry.kind != FlatXmlParser.ElementKind.StartTag)
                continue;
            string name = entry.text;
            PictureDisplay display = FindDisplay(name);
            if (display == null)
                continue;
            List<string> addresses = new List<string>();
            List<string> links = new List<string>();
            foreach (FlatXmlParser.Element child in entry.children)
            {
                if (child.kind != FlatXmlParser.ElementKind.StartTag)
                    continue;
                string text = FirstTextOf(child);
                if (text == null)
                    continue;
                if (child.text == FeedNames.DisplayPicture)
                    addresses.Add(text);
                else if (child.text == FeedNames.DisplayMovie || child.text == FeedNames.DisplayMovieAlt)
                    links.Add(text);
            }
            float rate = 1f;
            string rateText = FirstTextOf(FindChild(entry, FeedNames.DisplayRate));
            if (!string.IsNullOrEmpty(rateText))
                rate = ParseRate(rateText);
            display.Apply(new PictureDisplaySettings(addresses.ToArray(), links.ToArray(), rate));
            StartCoroutine(DownloadDisplayPictures(name, addresses.ToArray()));
        }
    }

    // A preference text from the network: refused above the limit, naming the key.
    public static bool IsStorableText(string key, string text)
    {
        if (text != null && text.Length > FeedNames.MaxPreferenceText)
        {
            Debug.LogWarning(FeedNames.TooLongTextPrefix + key);
            return false;
        }
        return true;
    }

    public void ApplyStoredText(FlatXmlParser.Element section)
    {
        string text = FirstTextOf(section);
        if (string.IsNullOrEmpty(text))
            GameUtils.DeletePref();
        else if (IsStorableText("the stored text", text))
            GameUtils.SetPrefString(text);
    }
}
