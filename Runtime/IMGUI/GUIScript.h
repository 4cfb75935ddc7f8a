#pragma once
// One caller of OnGUI as the GUI manager sees it: its pass for the current event, whether it uses
// automatic layout, its control-ID list and the node that keeps it in the manager's list. The
// scripting host's behaviours are one kind; the user-authorization dialog's script another.

#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/IMGUI/GUIControlIDList.h"

class GUIScript
{
public:
    GUIScript() : m_Node(this) {}
    virtual ~GUIScript() = default;
    GUIScript(const GUIScript&) = delete;
    GUIScript& operator=(const GUIScript&) = delete;

    // True when the event ended up used.
    virtual bool DoGUI(int layoutType, int skinMode) = 0;
    virtual bool UsesGUILayout() const = 0;
    GUIControlIDList& GetIDList() { return m_IDList; }
    ListNode<GUIScript>& GetNode() { return m_Node; }

private:
    GUIControlIDList m_IDList;
    ListNode<GUIScript> m_Node;
};
