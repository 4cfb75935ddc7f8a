#pragma once
// What a script removed while a loop ran. The shadow pass tells casters "OnBecameVisible", and a
// handler may destroy or switch off any renderer, the camera's visible ones too, after the loop's lists
// were built from them: their scene nodes then wait for removal in place, their renderers perhaps gone.
// Such a handler may as well destroy a light the camera's results list, the one whose shadows are being
// drawn included. The camera's own scripts with its results in use do the same (ScriptsDuringRender.h).

struct CullResults;

// Clears the renderer of every visible node whose scene node now waits for removal, and the light of
// every active light that no longer exists; the loops skip such a node (and every entry made from it)
// and such a light, and ask neither anything. Call it after the scripts ran, while the removals still
// wait (before the camera's render ends).
void ForgetWhatScriptsRemoved(CullResults& results);
