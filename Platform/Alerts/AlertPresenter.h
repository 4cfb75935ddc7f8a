#pragma once
// Shows the application's alerts to the user and hands back the button chosen. One alert is
// presented at a time (the alert queue above keeps the others waiting); an answer is the chosen
// button, counted from 1 (the first is the cancel button).

#include <functional>
#include <string>
#include <vector>

struct AlertContent
{
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
};

class AlertPresenter
{
public:
    virtual ~AlertPresenter() = default;
    // From now on alert is the one on show; answer runs once, with the chosen button, when the user
    // picks one. It may present the next alert from inside.
    virtual void Present(const AlertContent& alert, std::function<void(int button)> answer) = 0;
    // The alert on show is gone without an answer (its owner went away).
    virtual void Dismiss() = 0;
};

// Answers the alert on show from the outside: what the scripted input's "alert N" lines reach.
class ScriptedAlertPresenter : public AlertPresenter
{
public:
    void Present(const AlertContent& alert, std::function<void(int button)> answer) override;
    void Dismiss() override;

    bool HasAlert() const { return static_cast<bool>(m_Answer); }
    // Null when none is on show.
    const AlertContent* GetAlert() const { return m_Answer ? &m_Alert : nullptr; }
    // Picks button N of the alert on show; false, with why in error, when none is on show or it
    // has no button N.
    bool Answer(int button, std::string& error);

private:
    AlertContent m_Alert;
    std::function<void(int)> m_Answer;
};

// The presenter in use: the scripted one unless another was installed. Not owned; null restores it.
AlertPresenter& GetAlertPresenter();
void SetAlertPresenter(AlertPresenter* presenter);
// The process's scripted presenter (installed or not).
ScriptedAlertPresenter& GetScriptedAlertPresenter();
