// The phone build's tracker reports under the native side's identifier, exactly as answered: this
// install's random identifier, the same at every ask, not the tracker's scene-named placeholder.
using System;
using System.IO;
using CorvaEngine;
using CorvaTests;

namespace PlatformBridgeTests
{
    public static class PhoneTrackerTests
    {
        [CorvaTest]
        public static void TheIdentifierIsTheInstallsOwnExactlyAsTheNativeSideAnswers()
        {
            GameObject holder = new GameObject("PhoneTracker");
            try
            {
                ZindoraPhoneTracker tracker = holder.AddComponent<ZindoraPhoneTracker>();
                ZindoraPlugin.ZindoraTracker asBase = tracker;
                string identifier = asBase.GetDeviceIdentifier();
                Assert.True(identifier != null && identifier.Length == 36, "a UUID: " + identifier);
                Assert.Equal('4', identifier[14], "version 4: " + identifier);
                Assert.True(identifier != tracker.DefaultUserId(), "not the placeholder");
                Assert.Equal(identifier, tracker.GetDeviceIdentifier(), "the same at every ask");
                // The library folder: its override, else under the data home the test host sets.
                string library = Environment.GetEnvironmentVariable("CORVA_LIBRARY_DIR");
                if (string.IsNullOrEmpty(library))
                    library = Path.Combine(Environment.GetEnvironmentVariable("XDG_DATA_HOME"), "Corva", "Library");
                Assert.Equal(identifier + "\n", File.ReadAllText(Path.Combine(library, "InstallIdentifier.txt")),
                        "nothing added in front of the kept text");
            }
            finally
            {
                CorvaEngine.Object.DestroyImmediate(holder);
            }
        }
    }
}
