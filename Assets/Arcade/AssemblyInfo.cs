// The game scripts' internal classes are open to their own test assemblies.
using System.Runtime.CompilerServices;

[assembly: InternalsVisibleTo("ArcadeSharedTests")]
[assembly: InternalsVisibleTo("ArcadeAnalyticsTests")]
