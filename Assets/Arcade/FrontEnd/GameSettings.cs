// The identifiers and addresses the application hands to services, read from the "settings" member
// of the bundle's "Configuration.json", each with a fixed default. Identifiers belong to whoever
// deploys the build: they are configured, not compiled in, and the session key has no default.
using System;
using System.Collections;
using System.IO;
using CorvaEngine;

public sealed class GameSettings
{
    public const string kFileName = "Configuration.json";
    public const string kSection = "settings";

    public string storeAppId = "000000000";
    public long analyticsAppId;
    public string analyticsSessionKey = "";
    // No feed server comes with the build: whoever runs one sets its addresses; empty, nothing is
    // fetched.
    public string firstFeedAddress = "";
    public string secondFeedAddress = "";
    public string ratingPageAddress = "https://store.corva-arcade.invalid/rate?app=";

    static GameSettings s_Current;

    // The bundle's settings, read at the first use.
    public static GameSettings Current
    {
        get
        {
            if (s_Current == null)
                s_Current = Load(Path.Combine(Path.GetDirectoryName(Application.dataPath), kFileName));
            return s_Current;
        }
    }

    // The defaults where the file, its section or a member is missing or of the wrong kind; what
    // was wrong is logged (never a value: the key is a secret).
    public static GameSettings Load(string path)
    {
        GameSettings settings = new GameSettings();
        string text;
        try
        {
            text = File.ReadAllText(path);
        }
        catch (Exception error)
        {
            Debug.LogWarning(path + ": not read (" + error.Message + "); the settings keep their defaults");
            return settings;
        }
        Hashtable root = JsonCodec.Decode(text) as Hashtable;
        if (root == null)
        {
            Debug.LogWarning(path + ": not a well-formed record; the settings keep their defaults");
            return settings;
        }
        if (!root.ContainsKey(kSection))
            return settings;
        Hashtable section = root[kSection] as Hashtable;
        if (section == null)
        {
            Debug.LogWarning(path + ": \"" + kSection + "\" is not an object; the settings keep their defaults");
            return settings;
        }
        settings.storeAppId = Text(section, "storeAppId", settings.storeAppId, path);
        settings.analyticsSessionKey = Text(section, "analyticsSessionKey", settings.analyticsSessionKey, path);
        settings.firstFeedAddress = Text(section, "firstFeedAddress", settings.firstFeedAddress, path);
        settings.secondFeedAddress = Text(section, "secondFeedAddress", settings.secondFeedAddress, path);
        settings.ratingPageAddress = Text(section, "ratingPageAddress", settings.ratingPageAddress, path);
        if (section.ContainsKey("analyticsAppId"))
        {
            object value = section["analyticsAppId"];
            double number = value is double ? (double)value : double.NaN;
            if (number >= 0 && number <= 9007199254740992.0 && Math.Floor(number) == number)
                settings.analyticsAppId = (long)number;
            else
                Debug.LogWarning(path + ": \"" + kSection + ".analyticsAppId\" must be a whole number from 0 to 2^53; the default is kept");
        }
        return settings;
    }

    static string Text(Hashtable section, string key, string fallback, string path)
    {
        if (!section.ContainsKey(key))
            return fallback;
        string text = section[key] as string;
        if (text == null)
        {
            Debug.LogWarning(path + ": \"" + kSection + "." + key + "\" must be a text; the default is kept");
            return fallback;
        }
        return text;
    }
}
