// SystemInfo answers what the shell's device-information layer holds: the system's name and
// version joined by a blank, the device's name and its model, read afresh each time.
using System;
using System.Linq;
using System.Reflection;
using CorvaEngine;

namespace CorvaTests.PreferencesTests
{
    public static class SystemInfoTests
    {
        [CorvaTest]
        public static void TheDescriptionTheHostStartedWithIsReported()
        {
            string name = Native.DeviceSystemName();
            string version = Native.DeviceSystemVersion();
            Assert.True(name.Length > 0 && version.Length > 0, "the host starts with a described system");
            Assert.Equal(name + " " + version, SystemInfo.operatingSystem);
            Assert.Equal(Native.DeviceName(), SystemInfo.deviceName);
            Assert.Equal(Native.DeviceHardwareModel(), SystemInfo.deviceModel);
        }

        [CorvaTest]
        public static void EachNewDescriptionIsReportedAsGiven()
        {
            string[] saved = { Native.DeviceSystemName(), Native.DeviceSystemVersion(), Native.DeviceName(),
                               Native.DeviceHardwareModel() };
            var cases = new[] {
                new { system = "iPhone OS", version = "6.1.3", name = "Test Phone", model = "iPhone5,2",
                      operatingSystem = "iPhone OS 6.1.3" },
                // The blank joins whatever the parts are, empty ones too.
                new { system = "iPhone OS", version = "", name = "", model = "",
                      operatingSystem = "iPhone OS " },
                new { system = "", version = "9.0", name = "x", model = "iPad2,5", operatingSystem = " 9.0" },
                new { system = "Linux", version = "12 (bookworm)", name = "Zo\u00eb's phone \u2603",
                      model = "x86_64", operatingSystem = "Linux 12 (bookworm)" },
            };
            try
            {
                for (int i = 0; i < cases.Length; ++i)
                {
                    Native.SetDeviceNames(cases[i].system, cases[i].version, cases[i].name, cases[i].model);
                    string what = "case " + i;
                    Assert.Equal(cases[i].operatingSystem, SystemInfo.operatingSystem, what + " operatingSystem");
                    Assert.Equal(cases[i].name, SystemInfo.deviceName, what + " deviceName");
                    Assert.Equal(cases[i].model, SystemInfo.deviceModel, what + " deviceModel");
                }
            }
            finally
            {
                Native.SetDeviceNames(saved[0], saved[1], saved[2], saved[3]);
            }
            Assert.Equal(saved[0] + " " + saved[1], SystemInfo.operatingSystem, "restored");
        }

        // A static class: the three properties, no constructor, nothing else.
        [CorvaTest]
        public static void OnlyTheThreePropertiesAreOffered()
        {
            Type type = typeof(SystemInfo);
            Assert.True(type.IsAbstract && type.IsSealed, "static");
            string[] members = type.GetMembers(BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Static |
                                               BindingFlags.Instance | BindingFlags.DeclaredOnly)
                                   .Select(m => m.Name).OrderBy(n => n, StringComparer.Ordinal).ToArray();
            Assert.Equal("deviceModel deviceName get_deviceModel get_deviceName get_operatingSystem operatingSystem",
                         string.Join(" ", members));
        }
    }
}
