#include "Assets/Editor/NativeBridges/AlertQueue.h"

#include "Classes/EnginePlatform/SendMessageQueue.h"
#include "Platform/Alerts/AlertPresenter.h"
#include "Runtime/Core/Logging/EngineLog.h"

AlertQueue::~AlertQueue()
{
    if (m_Showing)
        m_Showing->Dismiss();
}

AlertPresenter& AlertQueue::Presenter() const
{
    return m_Presenter ? *m_Presenter : GetAlertPresenter();
}

void AlertQueue::Show(QueuedAlert alert)
{
    m_Alerts.push_back(std::move(alert));
    if (m_Alerts.size() == 1)
        Opened();
    else
        LogString("Alert \"" + m_Alerts.back().title + "\" waits until the open alert is answered");
}

bool AlertQueue::Answer(int button, std::string& error)
{
    if (m_Alerts.empty())
    {
        error = "alert " + std::to_string(button) + ": no alert is open";
        return false;
    }
    const QueuedAlert& open = m_Alerts.front();
    if (button < 1 || button > static_cast<int>(open.buttons.size()))
    {
        error = "alert " + std::to_string(button) + ": the open alert \"" + open.title + "\" has " +
                std::to_string(open.buttons.size()) + " buttons";
        return false;
    }
    QueuedAlert answered = std::move(m_Alerts.front());
    m_Alerts.pop_front();
    // Answered from elsewhere than the presenter (a native service's own answer): it no longer shows.
    if (m_Showing)
    {
        AlertPresenter* showing = m_Showing;
        m_Showing = nullptr;
        showing->Dismiss();
    }
    // Whether a waiting alert opens now: one that the answer below shows into an empty queue opens
    // from Show, and is not opened a second time here.
    const bool nextWaits = !m_Alerts.empty();
    if (answered.onAnswer)
        answered.onAnswer(button);
    else
        CorvaSendMessage(kManagerObject, kTapMessage, answered.buttons[button - 1].c_str());
    if (nextWaits)
        Opened();
    return true;
}

void AlertQueue::LogOpenAlert() const
{
    if (m_Alerts.empty())
        return;
    const QueuedAlert& open = m_Alerts.front();
    std::string buttons;
    for (size_t i = 0; i < open.buttons.size(); ++i)
        buttons += (i ? ", " : "") + std::to_string(i + 1) + " \"" + open.buttons[i] + "\"";
    LogString("Alert open, not answered: \"" + open.title + "\" \"" + open.message + "\" buttons " + buttons);
}

void AlertQueue::Opened()
{
    LogOpenAlert();
    const QueuedAlert& open = m_Alerts.front();
    AlertPresenter& presenter = Presenter();
    m_Showing = &presenter;
    presenter.Present(AlertContent{open.title, open.message, open.buttons}, [this](int button) {
        // The presenter's answer: the alert it was given no longer shows there.
        m_Showing = nullptr;
        std::string error;
        if (!Answer(button, error))
            ErrorString("The alert's answer was refused: " + error);
    });
}

AlertQueue& GetBridgeAlertQueue()
{
    // Made first, so that it is gone only after the queue, which takes its alert back from it.
    GetScriptedAlertPresenter();
    static AlertQueue queue;
    return queue;
}
