// The music library's records and reports: current-track and playlist texts split at three bars,
// song lists read from JSON (absent keys at their initial values, non-arrays empty), the manager's
// six messages raising their events, a count that is not a number logged and raising nothing, the
// raw song list parsed only when someone listens, and the logger's subscriptions.
using System;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;

namespace PlatformBridgeTests
{
    public static class MediaPlayerRecordsTests
    {
        static string Fields(MediaPlayerTrack track)
        {
            return (track.artist ?? "null") + "/" + (track.title ?? "null");
        }

        [CorvaTest]
        public static void TrackAndPlaylistTextsSplitIntoExactlyTwoParts()
        {
            string[,] tracks =
            {
                { "Artist|||Title", "Artist/Title" },
                { "|||", "/" },
                { "A|||B|||C", "null/null" },
                { "no bars", "null/null" },
                { "A||B", "null/null" },
                { "A||||B", "A/|B" },
                { "", "null/null" },
            };
            for (int i = 0; i < tracks.GetLength(0); i++)
                Assert.Equal(tracks[i, 1], Fields(MediaPlayerTrack.FromString(tracks[i, 0])), tracks[i, 0]);
            Assert.Equal("null/null", Fields(MediaPlayerTrack.FromString(null)));

            MediaPlayerPlaylist list = MediaPlayerPlaylist.FromString("18446744073709551615|||Road trip");
            Assert.Equal("18446744073709551615", list.playlistId);
            Assert.Equal("Road trip", list.name);
            MediaPlayerPlaylist barred = MediaPlayerPlaylist.FromString("7|||Best ||| of");
            Assert.Equal(null, barred.playlistId, "a name with three bars keeps null fields");
            Assert.Equal(null, barred.name);
        }

        [CorvaTest]
        public static void SongListsReadFromJsonWithAbsentKeysAtTheirInitialValues()
        {
            string json = "[{\"artist\": \"A\", \"title\": \"T\", \"assetURL\": \"corva-lib://songs/a.wav\", \"album\": \"\", " +
                          "\"genre\": \"Rock\", \"composer\": \"C\", \"duration\": 12.5, \"hasProtectedContent\": false, " +
                          "\"isExportable\": true, \"isReadable\": true}, 5, \"x\", {\"title\": \"Only\"}, " +
                          "{\"duration\": \"oops\", \"isReadable\": 3, \"assetURL\": \"http://elsewhere/a.wav\"}]";
            List<MediaPlayerTrack> tracks = MediaPlayerTrack.FromJsonList(json);
            Assert.Equal(3, tracks.Count, "elements that are not objects are skipped");
            MediaPlayerTrack full = tracks[0];
            Assert.Equal("A|T|corva-lib://songs/a.wav||Rock|C", string.Join("|", new[] { full.artist, full.title, full.assetURL,
                full.album, full.genre, full.composer }));
            Assert.Equal(12.5f, full.duration);
            Assert.False(full.hasProtectedContent);
            Assert.True(full.isExportable && full.isReadable);
            Assert.True(full.CanBeExported(), "a library asset without protection");
            MediaPlayerTrack only = tracks[1];
            Assert.Equal("Only", only.title);
            Assert.Equal(null, only.artist);
            Assert.Equal(0f, only.duration, "no duration: 0");
            Assert.False(only.CanBeExported(), "no address");
            MediaPlayerTrack odd = tracks[2];
            Assert.Equal(0f, odd.duration, "a duration that is no number");
            Assert.False(odd.isReadable);
            Assert.False(odd.CanBeExported(), "not a library asset");
            full.hasProtectedContent = true;
            Assert.False(full.CanBeExported(), "protected");

            foreach (string text in new[] { "{\"title\": \"T\"}", "3", "", "not json", "[", null })
                Assert.Equal(0, MediaPlayerTrack.FromJsonList(text).Count, "not an array: " + text);
            Assert.True(full.ToString().Contains("A - T"), full.ToString());
        }

        [CorvaTest]
        public static void TheMessagesRaiseTheirEventsAndABadCountRaisesNothing()
        {
            MediaPlayerManager.EnsureInstance();
            GameObject manager = GameObject.Find("MediaPlayerManager");
            Assert.True(manager != null, "the object the native side addresses");
            List<string> heard = new List<string>();
            Action<int> picked = count => heard.Add("picked " + count);
            Action changed = () => heard.Add("changed");
            Action cancelled = () => heard.Add("cancelled");
            Action<List<MediaPlayerTrack>> raw = list => heard.Add("raw " + list.Count);
            Action<string> finished = path => heard.Add("finished " + path);
            Action<string> failed = error => heard.Add("failed " + error);
            MediaPlayerManager.itemsPickedEvent += picked;
            MediaPlayerManager.songChangedEvent += changed;
            MediaPlayerManager.pickerCancelledEvent += cancelled;
            MediaPlayerManager.rawItemsPickedEvent += raw;
            MediaPlayerManager.exportFinishedEvent += finished;
            MediaPlayerManager.exportFailedEvent += failed;
            try
            {
                VantrelTests.LogWatch watch = new VantrelTests.LogWatch();
                manager.SendMessage("mediaPlayerDidPickMediaItems", "3");
                manager.SendMessage("mediaPlayerDidPickMediaItems", "three");
                manager.SendMessage("mediaPlayerDidPickMediaItems", "99999999999");
                manager.SendMessage("mediaPlayerSongDidChange", "");
                manager.SendMessage("mediaPlayerDidCancel", "");
                manager.SendMessage("mediaPlayerDidPickRawMediaItems", "[{\"title\": \"a\"}, {\"title\": \"b\"}]");
                manager.SendMessage("mediaPlayerDidPickRawMediaItems", "{}");
                manager.SendMessage("exportedFileFromLibrary", "/docs/song.wav");
                manager.SendMessage("exportFailed", "AAC export is not available");
                Assert.Equal("picked 3,changed,cancelled,raw 2,raw 0,finished /docs/song.wav,failed AAC export is not available",
                    string.Join(",", heard.ToArray()));
                string lines = string.Join("\n", watch.Lines.ToArray());
                Assert.True(lines.Contains("\"three\" is not a number"), lines);
                Assert.True(lines.Contains("\"99999999999\" is not a number"), lines);
                Assert.True(lines.Contains("MP <MediaPlayerTrack>"), "one line per raw track: " + lines);
            }
            finally
            {
                MediaPlayerManager.itemsPickedEvent -= picked;
                MediaPlayerManager.songChangedEvent -= changed;
                MediaPlayerManager.pickerCancelledEvent -= cancelled;
                MediaPlayerManager.rawItemsPickedEvent -= raw;
                MediaPlayerManager.exportFinishedEvent -= finished;
                MediaPlayerManager.exportFailedEvent -= failed;
            }

            // Nobody listens to the raw list: it is not read and nothing is logged.
            VantrelTests.LogWatch quiet = new VantrelTests.LogWatch();
            manager.SendMessage("mediaPlayerDidPickRawMediaItems", "[{\"title\": \"a\"}]");
            manager.SendMessage("mediaPlayerDidPickMediaItems", "4");
            Assert.Equal(0, quiet.Count, string.Join("\n", quiet.Lines.ToArray()));
        }

        [CorvaTest]
        public static void TheLoggerListensWhileEnabled()
        {
            MediaPlayerManager.EnsureInstance();
            GameObject manager = GameObject.Find("MediaPlayerManager");
            GameObject holder = new GameObject("MediaLogger");
            try
            {
                MediaPlayerEventLogger logger = holder.AddComponent<MediaPlayerEventLogger>();
                VantrelTests.LogWatch watch = new VantrelTests.LogWatch();
                manager.SendMessage("mediaPlayerDidPickMediaItems", "2");
                manager.SendMessage("mediaPlayerSongDidChange", "");
                manager.SendMessage("mediaPlayerDidCancel", "");
                Assert.Equal(3, watch.Count, string.Join("\n", watch.Lines.ToArray()));
                Assert.True(watch.Lines[0].Contains("2"), watch.Lines[0]);
                logger.enabled = false;
                VantrelTests.LogWatch after = new VantrelTests.LogWatch();
                manager.SendMessage("mediaPlayerSongDidChange", "");
                Assert.Equal(0, after.Count, "disabled: unsubscribed");
            }
            finally
            {
                CorvaEngine.Object.DestroyImmediate(holder);
            }
        }
    }
}
