// The file operations on a scratch folder: replacing writes, reads that create, errors returned
// with the stream closed, deletions that log, the folder clearing that keeps the folder and passes
// its first error; the stored text; the reachability test and the formatting.
using System;
using System.IO;
using CorvaEngine;
using CorvaTests;

namespace FrontEndTests
{
    public static class GameFilesTests
    {
        static string ScratchFolder(string name)
        {
            string folder = Path.Combine(Path.GetTempPath(), "corva-gamefiles-" + name + "-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(folder);
            return folder;
        }

        [CorvaTest]
        public static void WritesReplaceTheContentAndReadsCreateMissingFiles()
        {
            string folder = ScratchFolder("write");
            try
            {
                string path = Path.Combine(folder, "picture.png");
                byte[] hundred = new byte[100];
                for (int i = 0; i < 100; i++)
                    hundred[i] = (byte)(200 - i);
                Assert.Equal(null, GameUtils.WriteFileBytes(path, hundred));
                Assert.Equal(100L, new FileInfo(path).Length);
                byte[] ten = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
                Assert.Equal(null, GameUtils.WriteFileBytes(path, ten));
                Assert.Equal("1,2,3,4,5,6,7,8,9,10", string.Join(",", Array.ConvertAll(File.ReadAllBytes(path), b => b.ToString())),
                    "exactly the ten bytes: the old content is gone");

                byte[] read = null;
                Assert.Equal(null, GameUtils.WithBinaryReader(path, reader => read = reader.ReadBytes(64)));
                Assert.Equal(10, read.Length);
                string text = null;
                File.WriteAllText(path, "line one\nline two");
                Assert.Equal(null, GameUtils.WithTextReader(path, reader => text = reader.ReadLine()));
                Assert.Equal("line one", text);

                string marker = Path.Combine(folder, "marker");
                Assert.False(GameUtils.FileExists(marker));
                Assert.Equal(null, GameUtils.WithFileStreamForWrite(marker, null), "no callback: the file is made");
                Assert.True(GameUtils.FileExists(marker));
                string missing = Path.Combine(folder, "missing");
                long length = -1;
                Assert.Equal(null, GameUtils.WithFileStreamForRead(missing, stream => length = stream.Length));
                Assert.Equal(0L, length, "created empty");
                Assert.True(File.Exists(missing));
            }
            finally
            {
                Directory.Delete(folder, true);
            }
        }

        [CorvaTest]
        public static void ErrorsComeBackAndTheStreamIsClosed()
        {
            string folder = ScratchFolder("errors");
            try
            {
                string path = Path.Combine(folder, "data");
                FileStream seen = null;
                Exception failure = new InvalidOperationException("callback failed");
                Exception returned = GameUtils.WithFileStreamForWrite(path, stream => { seen = stream; throw failure; });
                Assert.True(returned == failure, "the callback's error");
                Assert.False(seen.CanWrite, "closed after the failure");
                File.Delete(path);
                Assert.Equal(null, GameUtils.WithFileStreamForWrite(path, stream => stream.WriteByte(7)));

                string noFolder = Path.Combine(folder, "absent", "data");
                Assert.True(GameUtils.WriteFileBytes(noFolder, new byte[] { 1 }) is DirectoryNotFoundException, "no folder to write in");
                Assert.True(GameUtils.WithBinaryReader(noFolder, reader => reader.ReadByte()) is DirectoryNotFoundException);
                Assert.True(GameUtils.WithTextReader(path, reader => { throw new FormatException("bad"); }) is FormatException);
                Assert.True(GameUtils.WithBinaryWriter(folder, writer => writer.Write(1)) != null, "a folder is no file");
            }
            finally
            {
                Directory.Delete(folder, true);
            }
        }

        [CorvaTest]
        public static void DeletionsLogTheirErrorsAndClearingKeepsTheFolder()
        {
            string folder = ScratchFolder("clear");
            try
            {
                File.WriteAllText(Path.Combine(folder, "a.png"), "a");
                File.WriteAllText(Path.Combine(folder, "b.png"), "b");
                Directory.CreateDirectory(Path.Combine(folder, "sub", "deeper"));
                File.WriteAllText(Path.Combine(folder, "sub", "deeper", "c.png"), "c");
                GameUtils.ClearDirectory(folder);
                Assert.True(Directory.Exists(folder), "the folder stays");
                Assert.Equal(0, Directory.GetFileSystemEntries(folder).Length, "and is empty");

                string absent = Path.Combine(folder, "absent");
                Assert.Throws<DirectoryNotFoundException>(() => GameUtils.ClearDirectory(absent), "the error reaches the caller");

                string kept = Path.Combine(folder, "kept");
                Directory.CreateDirectory(kept);
                File.WriteAllText(Path.Combine(kept, "f"), "f");
                VantrelTests.LogWatch watch = new VantrelTests.LogWatch();
                GameUtils.DeleteFile(kept);
                GameUtils.DeleteDirectory(absent, true);
                string lines = string.Join("\n", watch.Lines.ToArray());
                Assert.True(lines.Contains("Could not delete the file " + kept + ": "), lines);
                Assert.True(lines.Contains("Could not delete the folder " + absent + ": "), lines);
                Assert.True(Directory.Exists(kept), "a folder is no file");
                GameUtils.DeleteDirectory(kept, false);
                Assert.True(Directory.Exists(kept), "not empty and not recursive: logged and kept");
                GameUtils.DeleteDirectory(kept, true);
                Assert.False(Directory.Exists(kept));
                GameUtils.DeleteFile(Path.Combine(folder, "never-there"));
            }
            finally
            {
                Directory.Delete(folder, true);
            }
        }

        [CorvaTest]
        public static void TheStoredTextHasADefaultAndCanBeRemoved()
        {
            GameUtils.DeletePref();
            Assert.Equal("", GameUtils.GetPrefString(), "the default");
            GameUtils.SetPrefString("cached feed");
            Assert.Equal("cached feed", GameUtils.GetPrefString());
            GameUtils.DeletePref();
            Assert.Equal("", GameUtils.GetPrefString());
            Assert.True(GameUtils.PersistentPath().StartsWith(Application.persistentDataPath), GameUtils.PersistentPath());
        }

        [CorvaTest]
        public static void SmallTestsAndFormatting()
        {
            Assert.True(GameUtils.IsNullOrEmpty(null));
            Assert.True(GameUtils.IsNullOrEmpty(""));
            Assert.False(GameUtils.IsNullOrEmpty(" "));
            Assert.Equal(Application.internetReachability != 0, GameUtils.IsInternetReachable());
            Assert.Equal("(1.500, -2.000, 0.125)", GameUtils.FormatVector3(1.5f, -2f, 0.125f));
            Assert.Equal("(3.000, 0.333)", GameUtils.FormatVector2(3f, 1f / 3f));
            Assert.Equal(8, GameUtils.InitialSceneTarget());
            Assert.False(GameUtils.fixedMiniGameScore);
        }
    }
}
