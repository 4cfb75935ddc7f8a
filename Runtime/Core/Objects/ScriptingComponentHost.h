#pragma once
// What the object model needs of the scripting host for script components (class 114) and
// their managed classes: adding them, checking their scripts, destroying them, cloning them and
// sweeping unused assets. The scripting host installs its implementation; while none is
// installed, script components cannot be produced and every caller takes its no-script path.

class ScriptingComponentHost
{
public:
    virtual ~ScriptingComponentHost() = default;

    // --- Adding, checking and destroying script components ---------------------------------


    // --- Cloning objects and creating game objects from scripts ----------------------------


    // --- The unused-asset sweep: liveness of managed references ----------------------------

};

void SetScriptingComponentHost(ScriptingComponentHost* host);
// Null while no scripting host is installed.
ScriptingComponentHost* GetScriptingComponentHost();
