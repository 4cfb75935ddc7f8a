// The kit's test assemblies reach its play-mode switch.
using System.Runtime.CompilerServices;

[assembly: InternalsVisibleTo("SpriteKitCoreTests")]
[assembly: InternalsVisibleTo("SpriteKitDrawTests")]
[assembly: InternalsVisibleTo("SpriteTextTests")]
[assembly: InternalsVisibleTo("SpriteKitBenchmarks")]
[assembly: InternalsVisibleTo("SpriteKitControlsTests")]
[assembly: InternalsVisibleTo("SpriteControlsBenchmarks")]
[assembly: InternalsVisibleTo("SpriteKitPanelsTests")]
[assembly: InternalsVisibleTo("SpriteKitScrollListTests")]
