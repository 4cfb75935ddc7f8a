#pragma once
// The scripts that asked for OnRenderObject, between the render manager and the scripting host,
// neither of which links the other. The render manager owns the list (it walks it after each
// camera renders) and lends it here while it exists; a script component whose script has the
// method joins the lent list when it is enabled. The host installs the call that runs the method
// when it starts; without a host nothing ever joins the list.

template <class T>
class List;
class MonoBehaviour;

using OnRenderObjectList = List<MonoBehaviour>;
using OnRenderObjectCaller = void (*)(MonoBehaviour& behaviour);

// Null while no render manager exists.
void SetOnRenderObjectList(OnRenderObjectList* list);
OnRenderObjectList* GetOnRenderObjectList();

// Null until the scripting host starts and after it stops.
void SetOnRenderObjectCaller(OnRenderObjectCaller caller);
OnRenderObjectCaller GetOnRenderObjectCaller();
