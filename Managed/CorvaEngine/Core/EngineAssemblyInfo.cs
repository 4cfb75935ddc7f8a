// The engine's internal members that its own kits and their tests call, beside the scripts' API:
// the plugin kits' assembly and the test assemblies that hold those members to the public ones.
using System.Runtime.CompilerServices;

[assembly: InternalsVisibleTo("Assembly-CSharp-firstpass")]
[assembly: InternalsVisibleTo("ManagedPhysicsTests")]
