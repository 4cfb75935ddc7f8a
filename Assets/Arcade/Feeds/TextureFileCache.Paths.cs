// Where the cache keeps its pictures. An address comes off the network, so the file name taken from
// it is kept only when it is plainly a file name; any other address is named by its hash, and every
// joined path is checked to lie inside its folder before it is read, written or deleted.
using System;
using System.IO;
using System.Security.Cryptography;
using System.Text;
using System.Text.RegularExpressions;
using CorvaEngine;

public partial class TextureFileCache
{
    static readonly Regex s_SafeName = new Regex(FeedNames.SafeFileNamePattern, RegexOptions.CultureInvariant);
    static readonly Regex s_SafeExtension = new Regex(FeedNames.SafeExtensionPattern, RegexOptions.CultureInvariant);

    // The address's last path segment without query and fragment.
    public static string LastSegment(string address)
    {
        if (address == null)
            return string.Empty;
        string path = address;
        int cut = path.IndexOf('#');
        if (cut >= 0)
            path = path.Substring(0, cut);
        cut = path.IndexOf('?');
        if (cut >= 0)
            path = path.Substring(0, cut);
        int slash = path.LastIndexOf('/');
        return slash >= 0 ? path.Substring(slash + 1) : path;
    }

    public static bool IsSafeFileName(string name)
    {
        return name != null && name != "." && name != ".." && s_SafeName.IsMatch(name);
    }

    // The segment when it is a safe name; else the hex SHA-1 of the whole address, with the
    // segment's extension when that is safe too. Never empty, never a path.
    public static string CacheFileName(string address)
    {
        string segment = LastSegment(address);
        if (IsSafeFileName(segment))
            return segment;
        byte[] digest;
        using (SHA1 sha = SHA1.Create())
            digest = sha.ComputeHash(Encoding.UTF8.GetBytes(address ?? string.Empty));
        StringBuilder name = new StringBuilder(48);
        foreach (byte b in digest)
            name.Append(b.ToString("x2", System.Globalization.CultureInfo.InvariantCulture));
        int dot = segment.LastIndexOf('.');
        if (dot >= 0 && s_SafeExtension.IsMatch(segment.Substring(dot)))
            name.Append(segment.Substring(dot));
        return name.ToString();
    }

    static string FolderPath(string folderName, string fileName)
    {
        return string.Format(System.Globalization.CultureInfo.InvariantCulture, FeedNames.PathFormat,
            Application.temporaryCachePath, folderName, fileName ?? string.Empty);
    }

    // The folder's path joined with the file name; the folder's own path for an empty name.
    public static string ScenePicturePath(string fileName)
    {
        return FolderPath(FeedNames.ScenePictureFolder, fileName);
    }

    public static string PromotionPicturePath(string fileName)
    {
        return FolderPath(FeedNames.PromotionPictureFolder, fileName);
    }

    // True when the path, made absolute, is the folder or lies inside it.
    public static bool IsInsideFolder(string path, string folder)
    {
        try
        {
            string fullFolder = Path.GetFullPath(folder).TrimEnd('/');
            string full = Path.GetFullPath(path);
            return full == fullFolder || full.StartsWith(fullFolder + "/", StringComparison.Ordinal);
        }
        catch (Exception)
        {
            return false;
        }
    }

    // A cache file's path inside its folder, or null (with an error naming it) when it is not.
    static string CheckedCachePath(string path, string folderName)
    {
        string folder = FolderPath(folderName, string.Empty);
        string file = path;
        if (file != null && IsInsideFolder(file, folder) && Path.GetFullPath(file).TrimEnd('/') != Path.GetFullPath(folder).TrimEnd('/'))
            return file;
        Debug.LogError("Feed: the cache path " + path + " is not inside " + folder + "; not used");
        return null;
    }

    // The address under which a web request reads the local file: "file://" and the path's
    // segments percent-encoded.
    public static string LocalAddress(string path)
    {
        string full = Path.GetFullPath(path);
        StringBuilder address = new StringBuilder(FeedNames.LocalAddressPrefix);
        foreach (byte b in Encoding.UTF8.GetBytes(full))
        {
            char c = (char)b;
            bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
                || c == '/' || c == '.' || c == '-' || c == '_' || c == '~';
            if (plain)
                address.Append(c);
            else
                address.Append('%').Append(b.ToString("X2", System.Globalization.CultureInfo.InvariantCulture));
        }
        return address.ToString();
    }

    // A folder that cannot be made or emptied is logged; loading goes on.
    static void EnsureEmptyFolder(string folderName)
    {
        string folder = FolderPath(folderName, string.Empty);
        try
        {
            Directory.CreateDirectory(folder);
            GameUtils.ClearDirectory(folder);
        }
        catch (Exception error)
        {
            Debug.LogError("Feed: the folder " + folder + " could not be emptied: " + error.Message);
        }
    }

    public static void ClearScenePictureFolder()
    {
        EnsureEmptyFolder(FeedNames.ScenePictureFolder);
    }

    public static void ClearPromotionPictureFolder()
    {
        EnsureEmptyFolder(FeedNames.PromotionPictureFolder);
    }
}
