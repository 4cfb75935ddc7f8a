#pragma once
// The engine version text: carried by every serialized asset file this engine reads, and sent with
// the player's web requests.

constexpr const char kCorvaEngineVersion[] = "4.5.5p5";
