#pragma once
// Joins the GUI event queue to the shell: the touch-to-mouse synthesis pushes into it and the frame
// loop empties it at every frame's end.

struct PlayerLoopServices;

void InstallGUIEventQueueHooks(PlayerLoopServices& services);
