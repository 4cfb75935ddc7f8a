// What the rigid body's overloads hand the native side, read from the scripted doubles of the
// pending physics calls: the same vector whether given as one or as three floats, force mode 0
// where none is given, and mode codes and frozen-axis bits unchanged.
using System.Collections.Generic;
using CorvaEngine;

namespace CorvaTests.PhysicsTests
{
    public static class RigidbodyOverloadTests
    {
        struct Row
        {
            public string Call;
            public System.Action Run;
            public string Native;
            public Row(string call, System.Action run, string native) { Call = call; Run = run; Native = native; }
        }

        [CorvaTest]
        public static void EachOverloadPassesItsVectorAndMode()
        {
            // The doubles do not look at the receiver.
            Rigidbody body = new Rigidbody();
            Row[] rows = {
                new Row("AddForce(1, 2, 3)", () => body.AddForce(1, 2, 3), "AddForce 1 2 3 0"),
                new Row("AddForce(new Vector3(1, 2, 3))", () => body.AddForce(new Vector3(1, 2, 3)), "AddForce 1 2 3 0"),
                new Row("AddForce(vector, 2)", () => body.AddForce(new Vector3(1, 2, 3), 2), "AddForce 1 2 3 2"),
                new Row("AddForce(1, 2, 3, 5)", () => body.AddForce(1, 2, 3, 5), "AddForce 1 2 3 5"),
                new Row("AddForce(vector, -7)", () => body.AddForce(new Vector3(-1, 0, 0.5f), -7), "AddForce -1 0 0.5 -7"),
                new Row("AddRelativeTorque(vector)", () => body.AddRelativeTorque(new Vector3(4, 5, 6)), "AddRelativeTorque 4 5 6 0"),
                new Row("constraints = 126", () => body.constraints = 126, "set_constraints 126"),
                new Row("constraints = 0", () => body.constraints = 0, "set_constraints 0"),
                new Row("constraints = int.MinValue", () => body.constraints = int.MinValue, "set_constraints -2147483648"),
            };
            List<string> failures = new List<string>();
            foreach (Row row in rows)
            {
                string line = Recorded.Line(row.Run);
                if (line != row.Native)
                    failures.Add(row.Call + ": expected \"" + row.Native + "\", got \"" + line + "\"");
            }
            if (failures.Count > 0)
                Assert.Fail(string.Join("\n", failures.ToArray()));
        }
    }
}
