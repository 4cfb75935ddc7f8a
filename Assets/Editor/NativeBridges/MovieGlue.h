#pragma once
// A movie full screen over the game view for the front-end's movie streamer: the engine pauses from
// the call until the movie's player reports that playback finished (for any reason: the end, the
// user's Done, an error), then resumes with the status bar hidden. Each movie's finish is observed
// from its own player only and the observation ends with it. A player that cannot be made resumes
// the engine at once, logging the reason. Through the shell's movie environment. Main thread only.

#include <string>

void PlayMovieFullScreen(const std::string& url);
// Movies presented and not yet finished.
int CountMoviesPlaying();
