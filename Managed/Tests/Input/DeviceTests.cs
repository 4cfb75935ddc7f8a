// The device generation of the configured model, from the device table.
using System;
using CorvaEngine;

namespace CorvaTests.InputTests
{
    public static class DeviceTests
    {
        [CorvaTest]
        public static void GenerationOfTheConfiguredModel()
        {
            string system = Native.DeviceSystemName(), version = Native.DeviceSystemVersion();
            string name = Native.DeviceName(), model = Native.DeviceHardwareModel();
            // iPhone2,1 is generation 3; iPhone5,1 and 5,2 are 13, 5,3 and up 17; unknown 0.
            var cases = new[] {
                new { model = "iPhone2,1", generation = 3 }, new { model = "iPhone5,2", generation = 13 },
                new { model = "iPhone5,3", generation = 17 }, new { model = "Toaster1,1", generation = 0 },
                new { model = "", generation = 0 },
            };
            try
            {
                foreach (var c in cases)
                {
                    Native.SetDeviceNames(system, version, name, c.model);
                    Assert.Equal(c.generation, iPhone.generation, c.model);
                }
            }
            finally
            {
                Native.SetDeviceNames(system, version, name, model);
            }
        }
    }
}
