/*
 * Keeps the presented alert and its callback until a button is picked or the alert is dismissed.
 * The callback doubles as the mark that an alert is open, so it is set and cleared together with
 * the content. A process-wide pointer selects the presenter in use, with a static one as fallback.
 */
#include "Platform/Alerts/AlertPresenter.h"

#include <utility>

void ScriptedAlertPresenter::Present(const AlertContent& alert, std::function<void(int button)> answer)
{
    m_Alert = alert;
    m_Answer = std::move(answer);
}

void ScriptedAlertPresenter::Dismiss()
{
    m_Alert = AlertContent();
    m_Answer = nullptr;
}

bool ScriptedAlertPresenter::Answer(int button, std::string& error)
{
    if (!m_Answer)
    {
        error = "alert " + std::to_string(button) + ": no alert is open";
        return false;
    }
    // With two buttons, 1 and 2 pass; 0 and 3 are refused and the alert stays open.
    if (button < 1 || button > static_cast<int>(m_Alert.buttons.size()))
    {
        error = "alert " + std::to_string(button) + ": the open alert \"" + m_Alert.title + "\" has " +
                std::to_string(m_Alert.buttons.size()) + (m_Alert.buttons.size() == 1 ? " button" : " buttons");
        return false;
    }
    // Taken first: the answer may present the next alert.
    std::function<void(int)> answer = std::move(m_Answer);
    // A moved-from std::function has an unspecified state, so this assignment is what makes
    // HasAlert false.
    m_Answer = nullptr;
    m_Alert = AlertContent();
    answer(button);
    return true;
}

namespace
{
AlertPresenter* g_Installed = nullptr;
}

ScriptedAlertPresenter& GetScriptedAlertPresenter()
{
    static ScriptedAlertPresenter presenter;
    return presenter;
}

AlertPresenter& GetAlertPresenter()
{
    return g_Installed ? *g_Installed : GetScriptedAlertPresenter();
}

void SetAlertPresenter(AlertPresenter* presenter)
{
    g_Installed = presenter;
}
