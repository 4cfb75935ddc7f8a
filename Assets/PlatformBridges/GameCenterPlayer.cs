// A player of the game network as the native side describes one: "playerId", "alias",
// "displayName" and "isFriend". The profile photo, when the native side loaded one, is a PNG file
// in the persistent data folder named after the identifier (colons removed).
using System.Collections.Generic;
using System.IO;
using CorvaEngine;

public class GameCenterPlayer
{
    const string kRecord = "GameCenterPlayer";
    const string kPhotoExtension = ".png";

    public string playerId;
    public string alias;
    public string displayName;
    public bool isFriend;
    public string profilePhotoPathCache;

    public GameCenterPlayer()
    {
    }

    public GameCenterPlayer(object decoded)
    {
        playerId = GameCenterFields.Text(decoded, "playerId");
        alias = GameCenterFields.Text(decoded, "alias");
        displayName = GameCenterFields.Text(decoded, "displayName");
        isFriend = GameCenterFields.Bool(decoded, kRecord, "isFriend");
    }

    public static List<GameCenterPlayer> ListFromJson(string json)
    {
        List<GameCenterPlayer> players = new List<GameCenterPlayer>();
        foreach (object decoded in GameCenterFields.ObjectsOf(GameCenterFields.KitList(json, kRecord), kRecord))
            players.Add(new GameCenterPlayer(decoded));
        return players;
    }

    // The identifier comes from the network and names a file: one that holds a path separator,
    // "..", or a NUL has no photo path, so that it cannot point outside the data folder.
    public static string PhotoFileName(string identifier)
    {
        if (identifier == null)
            return null;
        string name = identifier.Replace(":", "") + kPhotoExtension;
        if (name.IndexOf('/') >= 0 || name.IndexOf('\\') >= 0 || name.IndexOf('\0') >= 0 || name.Contains(".."))
            return null;
        return name;
    }

    // Computed once and kept; null for an identifier that cannot name a file.
    public string profilePhotoPath
    {
        get
        {
            if (profilePhotoPathCache == null)
            {
                string name = PhotoFileName(playerId);
                if (name == null)
                {
                    Debug.LogWarning(kRecord + ": the identifier " + (playerId ?? "null") + " cannot name a photo file; no photo path");
                    return null;
                }
                profilePhotoPathCache = Path.Combine(Application.persistentDataPath, name);
            }
            return profilePhotoPathCache;
        }
    }

    public bool hasProfilePhoto
    {
        get
        {
            string path = profilePhotoPath;
            return path != null && File.Exists(path);
        }
    }

    // The photo as a texture; null without a file or when its bytes are no picture.
    public Texture2D profilePhoto
    {
        get
        {
            if (!hasProfilePhoto)
                return null;
            byte[] bytes = File.ReadAllBytes(profilePhotoPath);
            Texture2D texture = new Texture2D(0, 0);
            return texture.LoadImage(bytes) ? texture : null;
        }
    }

    public override string ToString()
    {
        return string.Format("<Player> playerId: {0}, alias: {1}, displayName: {2}, isFriend: {3}", playerId, alias,
                             displayName, isFriend);
    }
}
