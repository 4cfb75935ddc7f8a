// The sessions' ROM images: every file of the session's folder is read before any is loaded, and
// when one cannot be read all of them come from the resources, so that folder and resource images
// never mix.
using System;
using CorvaEngine;

public partial class EmuGameBase
{
    // Hands image i to load with its bytes and where they came from, in order, while everything
    // before succeeded (ok false loads nothing). A resource is the file's name without its
    // extension under resourceFolder. False when an image is missing or refused.
    protected bool LoadRomImages(bool ok, string[] files, string resourceFolder, Func<int, byte[], string, bool> load)
    {
        string game = GetType().Name;
        string folder = RomFolder;
        byte[][] images = new byte[files.Length][];
        try
        {
            for (int i = 0; i < files.Length; ++i)
                images[i] = ReadFileBytes(folder + "/" + files[i], MaxRomImageBytes);
        }
        catch (Exception e)
        {
            Debug.LogError(game + ": the ROM files in " + folder + " could not be read (" + e.Message +
                           "); loading them from the resources");
            images = null;
        }
        for (int i = 0; i < files.Length && ok; ++i)
        {
            if (images != null)
            {
                ok = load(i, images[i], folder + "/" + files[i]);
                continue;
            }
            string path = resourceFolder + files[i].Substring(0, files[i].Length - 4);
            TextAsset asset = Resources.Load(path, typeof(TextAsset)) as TextAsset;
            byte[] bytes = asset != null ? asset.bytes : null;
            if (bytes == null)
                Debug.LogError(game + ": the resources hold no ROM \"" + path + "\"");
            ok = bytes != null && load(i, bytes, path);
        }
        return ok;
    }
}
