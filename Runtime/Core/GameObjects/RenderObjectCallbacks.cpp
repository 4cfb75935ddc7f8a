/*
 * Keeps two shared pointers, a borrowed list and a function, each null until set; nothing here
 * owns or frees the list.
 */
#include "Runtime/Core/GameObjects/RenderObjectCallbacks.h"

namespace
{
OnRenderObjectList* g_List = nullptr;
OnRenderObjectCaller g_Caller = nullptr;
} // namespace

void SetOnRenderObjectList(OnRenderObjectList* list)
{
    g_List = list;
}

OnRenderObjectList* GetOnRenderObjectList()
{
    return g_List;
}

void SetOnRenderObjectCaller(OnRenderObjectCaller caller)
{
    g_Caller = caller;
}

OnRenderObjectCaller GetOnRenderObjectCaller()
{
    return g_Caller;
}
