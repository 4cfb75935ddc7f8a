// Hostile addresses from a feed cannot name a path outside the cache folders, safe names are kept
// as they are, and a file address outside the application's folders (also through a link) fails.
using System;
using System.Collections;
using System.IO;
using CorvaEngine;
using CorvaTests;

namespace FeedTests
{
    public static class CacheNameTests
    {
        struct NameCase
        {
            public string address;
            // The name kept as it is, or null when it must be a hash (with this extension).
            public string kept;
            public string extension;
        }

        static NameCase Kept(string address, string name) { return new NameCase { address = address, kept = name }; }
        static NameCase Hashed(string address, string extension) { return new NameCase { address = address, extension = extension }; }

        [CorvaTest]
        public static void EveryCachePathLiesInsideItsFolder()
        {
            NameCase[] cases =
            {
                Kept("http://h/pictures/poster-1_a.png", "poster-1_a.png"),
                Kept("http://h/pictures/poster.png?size=2#top", "poster.png"),
                Kept("../../x.png", "x.png"),
                Kept("http://h/a/../../../x.png", "x.png"),
                Hashed("http://h/%2e%2e%2fx.png", ".png"),
                Hashed("%2e%2e%2f%2e%2e%2fetc%2fpasswd", ""),
                Hashed("a/b/", ""),
                Hashed("http://h/", ""),
                Hashed("", ""),
                Hashed("http://h/..", ""),
                Hashed("http://h/.", ""),
                Hashed("http://h/" + new string('p', 300) + ".jpg", ".jpg"),
                Kept("http://h/" + new string('p', 96) + ".jpg", new string('p', 96) + ".jpg"),
                Kept("http://h/x.png?path=../../../etc/passwd", "x.png"),
                Kept("http://h/x?next=../../etc/passwd", "x"),
                Hashed("http://h/my picture.png", ".png"),
                Hashed("http://h/b\u00e4r.png", ".png"),
                Hashed("http://h/\u00fcber", ""),
                Kept("http://h/evil.p/ng", "ng"),
                Hashed("http://h/x.png%00.txt", ".txt"),
                Hashed("http://h/a b.verylongextension", ""),
                Hashed("http://h/a b.p%6eg", ""),
                // A final newline is no part of a safe name or extension.
                Hashed("http://h/x.png\n", ""),
                Hashed("http://h/a b.png\n", ""),
            };
            string sceneFolder = TextureFileCache.ScenePicturePath("");
            string promotionFolder = TextureFileCache.PromotionPicturePath("");
            foreach (NameCase c in cases)
            {
                string name = TextureFileCache.CacheFileName(c.address);
                string what = "\"" + c.address + "\" named \"" + name + "\"";
                Assert.True(name.Length > 0 && name.IndexOf('/') < 0 && name.IndexOf('\\') < 0 && name != "." && name != "..", what);
                if (c.kept != null)
                    Assert.Equal(c.kept, name, what);
                else
                {
                    Assert.True(name.Length == 40 + c.extension.Length, what + ": a hash");
                    Assert.True(name.EndsWith(c.extension, StringComparison.Ordinal), what + ": with the extension");
                    for (int i = 0; i < 40; i++)
                        Assert.True("0123456789abcdef".IndexOf(name[i]) >= 0, what + ": hex");
                }
                foreach (string path in new[] { TextureFileCache.ScenePicturePath(name), TextureFileCache.PromotionPicturePath(name) })
                {
                    string folder = path.StartsWith(sceneFolder, StringComparison.Ordinal) ? sceneFolder : promotionFolder;
                    string full = Path.GetFullPath(path);
                    Assert.True(full.StartsWith(Path.GetFullPath(folder).TrimEnd('/') + "/", StringComparison.Ordinal), what + ": " + full);
                }
            }
            Assert.True(TextureFileCache.CacheFileName("http://h/a b.png") != TextureFileCache.CacheFileName("http://h/a%20b.png"),
                "different addresses, different names");
            Assert.Equal(TextureFileCache.CacheFileName("http://h/a b.png"), TextureFileCache.CacheFileName("http://h/a b.png"), "stable");
            Assert.True(TextureFileCache.IsInsideFolder(sceneFolder + "x.png", sceneFolder));
            Assert.False(TextureFileCache.IsInsideFolder(sceneFolder + "../x.png", sceneFolder), "a parent step leaves it");
            Assert.False(TextureFileCache.IsInsideFolder(sceneFolder.TrimEnd('/') + "-other/x.png", sceneFolder), "a sibling with the prefix");
        }

        [CorvaTest]
        public static IEnumerator LocalAddressesAreReadOnlyInsideTheApplicationsFolders()
        {
            FeedFixture.Fresh();
            string folder = TextureFileCache.ScenePicturePath("");
            Directory.CreateDirectory(folder);
            string inside = TextureFileCache.ScenePicturePath("inside file.png");
            File.WriteAllBytes(inside, FeedFixture.Png(2, 2, new Color(1f, 0f, 0f, 1f)));
            string address = TextureFileCache.LocalAddress(inside);
            Assert.True(address.StartsWith("file:///", StringComparison.Ordinal) && address.Contains("inside%20file.png"), address);

            WWW request = new WWW(address);
            foreach (object step in FeedFixture.Until(() => request.isDone, "the local file")) yield return step;
            Assert.Equal(null, request.error, "inside the caches folder");
            Assert.Equal(new FileInfo(inside).Length, (long)request.bytes.Length);

            string outsideFolder = Path.Combine(Path.GetTempPath(), "corva-feed-outside-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(outsideFolder);
            string outside = Path.Combine(outsideFolder, "secret.png");
            File.WriteAllText(outside, "secret");
            string link = TextureFileCache.ScenePicturePath("link.png");
            if (File.Exists(link))
                File.Delete(link);
            System.Diagnostics.Process ln = System.Diagnostics.Process.Start("ln", "-s " + outside + " " + link);
            ln.WaitForExit();
            Assert.Equal(0, ln.ExitCode, "a link that leaves the folders");
            try
            {
                foreach (string refused in new[] { TextureFileCache.LocalAddress(outside), TextureFileCache.LocalAddress(link),
                                                   "file://" + folder + "%2E%2E/%2E%2E/%2E%2E/%2E%2E/%2E%2E" + outside })
                {
                    WWW denied = new WWW(refused);
                    foreach (object step in FeedFixture.Until(() => denied.isDone, refused)) yield return step;
                    Assert.True(!string.IsNullOrEmpty(denied.error), refused + " fails");
                    Assert.True(denied.error.Contains("outside the application's folders") && denied.error.Contains(refused), denied.error);
                    Assert.True(denied.bytes == null || denied.bytes.Length == 0, "and reads nothing");
                }
            }
            finally
            {
                File.Delete(link);
                Directory.Delete(outsideFolder, true);
            }
        }
    }
}
