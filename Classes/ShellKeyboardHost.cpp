/*
 * Connects the keyboard code to the running application: geometry is read afresh from the game
 * view and the application at each call, while placed controls are kept as bare pointers that are
 * compared but never dereferenced or freed.
 */
#include "Classes/ShellKeyboardHost.h"

#include <algorithm>

#include "Classes/ShellViewCollaborators.h"
#include "Classes/UI/CorvaView.h"
#include "Platform/AppHost/Application.h"

bool ShellKeyboardHost::HasGameView() const
{
    return ShellGetCorvaView() != nullptr;
}

float ShellKeyboardHost::GameViewHeight() const
{
    const auto* view = static_cast<const CorvaView*>(ShellGetCorvaView());
    return view ? view->BoundsHeight() : 0.0f;
}

void ShellKeyboardHost::AddToGameView(const void* view)
{
    // Null and repeated views are ignored, so one removal is enough however often a view was
    // added.
    if (view && std::find(m_Subviews.begin(), m_Subviews.end(), view) == m_Subviews.end())
        m_Subviews.push_back(view);
}

void ShellKeyboardHost::RemoveFromGameView(const void* view)
{
    m_Subviews.erase(std::remove(m_Subviews.begin(), m_Subviews.end(), view), m_Subviews.end());
}

float ShellKeyboardHost::StatusBarHeight() const
{
    return float(m_Application.GetStatusBarHeight());
}

void ShellKeyboardHost::QueueOnMainRunLoop(std::function<void()> call)
{
    m_Application.GetRunLoop().PerformAfterDelay(std::move(call));
}
