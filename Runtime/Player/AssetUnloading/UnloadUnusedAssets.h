#pragma once
// Finds every loaded object that nothing alive references any more and destroys it: a
// stop-the-world mark and sweep over the object registry, main thread only. Roots are the
// global managers, the scene's components, objects that survive level changes (hide flag 4)
// and, when script references are included, what live managed objects reference. Afterwards
// the serialized files that need not stay open are closed.

struct ScriptingObject;

void UnloadUnusedAssets(bool includeScriptReferences);
// The liveness walk also reports instances of this managed object's class to the sweep.
void RegisterObjectForAssetGC(ScriptingObject* managedObject);
