#pragma once
// What makes the first scene unfit to be shown: a shader of the scene's files that draws with the
// error shader (its text does not parse, or nothing in it runs here), a script component whose
// class did not load (its assembly is missing or did not load). The application stops with these
// instead of drawing a scene that is not the one made.

#include <string>
#include <vector>

// One line per problem, each naming the file it comes from; empty when the scene is sound.
std::vector<std::string> FindFirstSceneProblems();
