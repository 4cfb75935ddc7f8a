// The stored text, the file operations, the reachability test and the formatting helpers. The
// stream operations never raise: what went wrong comes back as the caught error (null: success),
// and the stream and its reader or writer are closed in every case.
using System;
using System.IO;
using CorvaEngine;

public static partial class GameUtils
{
    const string kStoredTextKey = "storedText";
    const string kStoredTextDefault = "";
    const string kVector3Format = "({0:F3}, {1:F3}, {2:F3})";
    const string kVector2Format = "({0:F3}, {1:F3})";

    public static bool IsNullOrEmpty(string text)
    {
        return text == null || text == "";
    }

    public static bool IsInternetReachable()
    {
        return Application.internetReachability != 0;
    }

    public static string GetPrefString()
    {
        return PlayerPrefs.GetString(kStoredTextKey, kStoredTextDefault);
    }

    public static void SetPrefString(string text)
    {
        PlayerPrefs.SetString(kStoredTextKey, text);
    }

    public static void DeletePref()
    {
        PlayerPrefs.DeleteKey(kStoredTextKey);
    }

    public static string FormatVector3(float x, float y, float z)
    {
        return string.Format(System.Globalization.CultureInfo.InvariantCulture, kVector3Format, x, y, z);
    }

    public static string FormatVector2(float x, float y)
    {
        return string.Format(System.Globalization.CultureInfo.InvariantCulture, kVector2Format, x, y);
    }

    public static bool FileExists(string path)
    {
        return File.Exists(path);
    }

    // Errors are logged, not passed on.
    public static void DeleteFile(string path)
    {
        try
        {
            File.Delete(path);
        }
        catch (Exception error)
        {
            Debug.LogError("Could not delete the file " + path + ": " + error.Message);
        }
    }

    // Errors are logged, not passed on.
    public static void DeleteDirectory(string path, bool recursive)
    {
        try
        {
            Directory.Delete(path, recursive);
        }
        catch (Exception error)
        {
            Debug.LogError("Could not delete the folder " + path + ": " + error.Message);
        }
    }

    // Every file directly in the folder, then every subfolder with its contents; the folder stays.
    // The first error reaches the caller and leaves what was not yet deleted.
    public static void ClearDirectory(string path)
    {
        foreach (string file in Directory.GetFiles(path))
            File.Delete(file);
        foreach (string folder in Directory.GetDirectories(path))
            Directory.Delete(folder, true);
    }

    // Creates the file or replaces its content; the callback may be null.
    public static Exception WithFileStreamForWrite(string path, Action<FileStream> callback)
    {
        return WithStream(path, FileMode.Create, FileAccess.Write, callback);
    }

    // A missing file is created empty first.
    public static Exception WithFileStreamForRead(string path, Action<FileStream> callback)
    {
        return WithStream(path, FileMode.OpenOrCreate, FileAccess.Read, callback);
    }

    public static Exception WithBinaryWriter(string path, Action<BinaryWriter> callback)
    {
        return WithFileStreamForWrite(path, stream =>
        {
            using (BinaryWriter writer = new BinaryWriter(stream))
            {
                if (callback != null)
                    callback(writer);
            }
        });
    }

    public static Exception WriteFileBytes(string path, byte[] bytes)
    {
        return WithBinaryWriter(path, writer => writer.Write(bytes));
    }

    public static Exception WithBinaryReader(string path, Action<BinaryReader> callback)
    {
        return WithFileStreamForRead(path, stream =>
        {
            using (BinaryReader reader = new BinaryReader(stream))
            {
                if (callback != null)
                    callback(reader);
            }
        });
    }

    public static Exception WithTextReader(string path, Action<TextReader> callback)
    {
        return WithFileStreamForRead(path, stream =>
        {
            using (StreamReader reader = new StreamReader(stream))
            {
                if (callback != null)
                    callback(reader);
            }
        });
    }

    static Exception WithStream(string path, FileMode mode, FileAccess access, Action<FileStream> callback)
    {
        FileStream stream = null;
        try
        {
            stream = new FileStream(path, mode, access);
            if (callback != null)
                callback(stream);
        }
        catch (Exception error)
        {
            CloseQuietly(stream);
            return error;
        }
        try
        {
            stream.Close();
        }
        catch (Exception error)
        {
            return error;
        }
        return null;
    }

    static void CloseQuietly(Stream stream)
    {
        if (stream == null)
            return;
        try
        {
            stream.Close();
        }
        catch (Exception)
        {
            // The error that got us here is the one the caller hears of.
        }
    }
}
