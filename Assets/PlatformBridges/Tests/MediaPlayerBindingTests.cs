// The media player binding over the natives of the test host, on a music folder this test writes
// (WAVE files with their tags, two playlists): the playlists and a query read back as records, a
// playlist played as the current track, the picker without a scripted answer taking the whole
// library and reporting the count on a later frame, a song list handed over unplayed, the exports'
// outcomes, and off the phone every operation's default.
using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Text;
using CorvaEngine;
using CorvaTests;

namespace PlatformBridgeTests
{
    public static class MediaPlayerBindingTests
    {
        // A 16-bit WAVE file of a 440 Hz tone with its title, artist and album in an INFO list, as
        // sound files keep their tags.
        static void WriteSong(string folder, string name, string title, string artist, string album, int frames)
        {
            const int rate = 22050;
            MemoryStream info = new MemoryStream();
            BinaryWriter tags = new BinaryWriter(info);
            tags.Write(Encoding.ASCII.GetBytes("INFO"));
            foreach (string[] tag in new[] { new[] { "INAM", title }, new[] { "IART", artist }, new[] { "IPRD", album } })
            {
                byte[] text = Encoding.UTF8.GetBytes(tag[1] + "\0");
                tags.Write(Encoding.ASCII.GetBytes(tag[0]));
                tags.Write(text.Length);
                tags.Write(text);
                if (text.Length % 2 == 1)
                    tags.Write((byte)0);
            }
            tags.Flush();
            byte[] list = info.ToArray();
            using (BinaryWriter file = new BinaryWriter(File.Create(Path.Combine(folder, name))))
            {
                file.Write(Encoding.ASCII.GetBytes("RIFF"));
                file.Write(4 + 8 + 16 + 8 + list.Length + 8 + frames * 2);
                file.Write(Encoding.ASCII.GetBytes("WAVE"));
                file.Write(Encoding.ASCII.GetBytes("fmt "));
                file.Write(16);
                file.Write((short)1);
                file.Write((short)1);
                file.Write(rate);
                file.Write(rate * 2);
                file.Write((short)2);
                file.Write((short)16);
                file.Write(Encoding.ASCII.GetBytes("LIST"));
                file.Write(list.Length);
                file.Write(list);
                file.Write(Encoding.ASCII.GetBytes("data"));
                file.Write(frames * 2);
                for (int i = 0; i < frames; i++)
                    file.Write((short)(8000 * Math.Sin(2 * Math.PI * 440 * i / rate)));
            }
        }

        // The music folder the host's natives read (CORVA_MUSIC_DIR of this test), written afresh.
        static string WriteLibrary()
        {
            string folder = Environment.GetEnvironmentVariable("CORVA_MUSIC_DIR");
            Assert.True(!string.IsNullOrEmpty(folder), "the test's music folder is set");
            if (Directory.Exists(folder))
                Directory.Delete(folder, true);
            Directory.CreateDirectory(folder);
            WriteSong(folder, "dawn.wav", "Morning", "Ardo Vell", "Dawn", 11025);
            WriteSong(folder, "dusk.wav", "Evening", "Ardo Vell", "Dusk", 22050);
            WriteSong(folder, "other.wav", "Morning", "Sira Tolm", "Other", 5513);
            File.WriteAllText(Path.Combine(folder, "Quiet hours.m3u"), "dusk.wav\n");
            File.WriteAllText(Path.Combine(folder, "Wake up.m3u"), "other.wav\ndawn.wav\n");
            return folder;
        }

        static string Describe(MediaPlayerTrack track)
        {
            return track.artist + "/" + track.title;
        }

        [CorvaTest]
        public static void PlaylistsAndQueriesComeBackAsRecordsAndAPlaylistPlays()
        {
            WriteLibrary();
            MediaPlayerBinding.UseApplicationMusicPlayer(true);
            MediaPlayerBinding.Stop();
            List<MediaPlayerPlaylist> playlists = MediaPlayerBinding.GetPlaylists();
            Assert.Equal(2, playlists.Count);
            Assert.Equal("Quiet hours", playlists[0].name);
            Assert.Equal("Wake up", playlists[1].name);
            ulong identifier;
            Assert.True(ulong.TryParse(playlists[1].playlistId, out identifier), playlists[1].playlistId);

            List<MediaPlayerTrack> mornings = MediaPlayerBinding.Query("Morning", null, "");
            Assert.Equal(2, mornings.Count);
            Assert.Equal("Ardo Vell/Morning", Describe(mornings[0]));
            Assert.Equal("Sira Tolm/Morning", Describe(mornings[1]));
            Assert.Equal("Dawn", mornings[0].album);
            Assert.Equal(0.5f, mornings[0].duration, "11,025 frames at 22,050 Hz");
            Assert.Equal("corva-lib://dawn.wav", mornings[0].assetURL);
            Assert.True(mornings[0].CanBeExported(), "a library song");
            Assert.Equal(1, MediaPlayerBinding.Query("Morning", "Sira Tolm", null).Count);
            Assert.Equal(0, MediaPlayerBinding.Query("Noon", null, null).Count);

            Assert.Equal("/", Describe(MediaPlayerBinding.GetCurrentTrack()), "idle: empty texts, not null");
            Assert.False(MediaPlayerBinding.IsPlaying());
            MediaPlayerBinding.PlayPlaylist(playlists[1].playlistId);
            Assert.True(MediaPlayerBinding.IsPlaying());
            Assert.False(MediaPlayerBinding.IsiPodMusicPlaying(), "the application's own player plays");
            Assert.Equal(2, MediaPlayerBinding.NumberOfItemsInPlaylist());
            Assert.Equal("Sira Tolm/Morning", Describe(MediaPlayerBinding.GetCurrentTrack()));
            MediaPlayerBinding.SkipToNextItem();
            Assert.Equal("Ardo Vell/Morning", Describe(MediaPlayerBinding.GetCurrentTrack()));
            MediaPlayerBinding.SetVolume(0.5f);
            Assert.Equal(0.5f, MediaPlayerBinding.GetVolume());
            MediaPlayerBinding.SetVolume(1f);
            MediaPlayerBinding.Stop();
            Assert.False(MediaPlayerBinding.IsPlaying());
        }

        [CorvaTest]
        public static IEnumerator ThePickerTakesTheWholeLibraryOrHandsItOverUnplayed()
        {
            WriteLibrary();
            MediaPlayerManager.EnsureInstance();
            List<string> heard = new List<string>();
            Action<int> picked = count => heard.Add("picked " + count);
            Action<List<MediaPlayerTrack>> raw = list =>
            {
                List<string> titles = new List<string>();
                foreach (MediaPlayerTrack track in list)
                    titles.Add(Describe(track));
                heard.Add("raw " + string.Join(",", titles.ToArray()));
            };
            MediaPlayerManager.itemsPickedEvent += picked;
            MediaPlayerManager.rawItemsPickedEvent += raw;
            try
            {
                MediaPlayerBinding.UseApplicationMusicPlayer(false);
                MediaPlayerBinding.ShowMediaPicker();
                // The menu's settings after a pick reach the player unchanged.
                MediaPlayerBinding.SetRepeatAndShuffle(3, 0);
                Assert.Equal(0, heard.Count, "the outcome comes on a later frame");
                yield return 1;
                Assert.Equal("picked 3", string.Join(";", heard.ToArray()));
                Assert.True(MediaPlayerBinding.IsPlaying(), "the system player, now selected");
                Assert.True(MediaPlayerBinding.IsiPodMusicPlaying());
                Assert.Equal("Ardo Vell/Morning", Describe(MediaPlayerBinding.GetCurrentTrack()));

                heard.Clear();
                MediaPlayerBinding.UseApplicationMusicPlayer(true);
                Assert.False(MediaPlayerBinding.IsiPodMusicPlaying(), "the switch stops the system player");
                MediaPlayerBinding.DoNotAutoPlayWhenPickerFinishes(true);
                MediaPlayerBinding.ShowMediaPicker();
                yield return 1;
                Assert.Equal("raw Ardo Vell/Morning,Ardo Vell/Evening,Sira Tolm/Morning", string.Join(";", heard.ToArray()));
                Assert.False(MediaPlayerBinding.IsPlaying(), "nothing queued");
            }
            finally
            {
                MediaPlayerBinding.DoNotAutoPlayWhenPickerFinishes(false);
                MediaPlayerManager.itemsPickedEvent -= picked;
                MediaPlayerManager.rawItemsPickedEvent -= raw;
            }
        }

        [CorvaTest]
        public static IEnumerator ExportsReportTheWrittenFileOrWhyNot()
        {
            WriteLibrary();
            MediaPlayerManager.EnsureInstance();
            List<string> finished = new List<string>();
            List<string> failed = new List<string>();
            Action<string> done = path => finished.Add(path);
            Action<string> refused = error => failed.Add(error);
            MediaPlayerManager.exportFinishedEvent += done;
            MediaPlayerManager.exportFailedEvent += refused;
            try
            {
                MediaPlayerTrack song = MediaPlayerBinding.Query("Evening", null, null)[0];
                MediaPlayerBinding.ExportSongFromLibraryAsWav(song.assetURL, "evening", false, 44100f);
                MediaPlayerBinding.ExportSongFromLibrary(song.assetURL, "evening");
                MediaPlayerBinding.ExportSongFromLibraryAsAAC(song.assetURL, "evening", false, 128000, 44100f);
                MediaPlayerBinding.ExportSongFromLibrary("corva-lib://../dusk.wav", "escape");
                MediaPlayerBinding.ExportSongFromLibrary(song.assetURL, "../escape");
                yield return 1;
                Assert.Equal(2, finished.Count, string.Join(";", failed.ToArray()));
                Assert.True(finished[0].EndsWith("/evening.wav"), finished[0]);
                Assert.True(finished[1].EndsWith("/evening.mov"), finished[1]);
                // 22,050 frames of mono at 22,050 Hz become a second of stereo at 44,100 Hz: 4 bytes a
                // frame after a 44-byte header.
                Assert.Equal(44 + 44100 * 4, (int)new FileInfo(finished[0]).Length);
                Assert.Equal(new FileInfo(Path.Combine(Environment.GetEnvironmentVariable("CORVA_MUSIC_DIR"), "dusk.wav")).Length,
                    new FileInfo(finished[1]).Length);
                Assert.Equal("AAC export is not available|" +
                             "the address \"corva-lib://../dusk.wav\" names no song of the music library|" +
                             "the file name \"../escape\" is not a plain file name", string.Join("|", failed.ToArray()));
            }
            finally
            {
                MediaPlayerManager.exportFinishedEvent -= done;
                MediaPlayerManager.exportFailedEvent -= refused;
            }
        }

        [CorvaTest]
        public static void OffThePhoneEveryOperationAnswersItsDefault()
        {
            WriteLibrary();
            NativeBinding.SetPlatformForTests(7);
            try
            {
                MediaPlayerBinding.UseApplicationMusicPlayer(true);
                MediaPlayerBinding.ShowMediaPicker();
                MediaPlayerBinding.PlayPlaylist("1");
                MediaPlayerBinding.Play();
                Assert.False(MediaPlayerBinding.IsPlaying());
                Assert.False(MediaPlayerBinding.IsiPodMusicPlaying());
                Assert.Equal(0f, MediaPlayerBinding.GetVolume());
                Assert.Equal(0, MediaPlayerBinding.NumberOfItemsInPlaylist());
                MediaPlayerTrack none = MediaPlayerBinding.GetCurrentTrack();
                Assert.True(none.artist == null && none.title == null, "a new empty track");
                Assert.Equal(0, MediaPlayerBinding.GetPlaylists().Count);
                Assert.Equal(0, MediaPlayerBinding.Query(null, null, null).Count);
            }
            finally
            {
                NativeBinding.ClearPlatformForTests();
            }
        }
    }
}
