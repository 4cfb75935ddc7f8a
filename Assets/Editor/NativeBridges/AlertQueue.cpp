#include "Assets/Editor/NativeBridges/AlertQueue.h"

#include "Classes/EnginePlatform/SendMessageQueue.h"
#include "Runtime/Core/Logging/EngineLog.h"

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
    if (answered.onAnswer)
        answered.onAnswer(button);
    else
        CorvaSendMessage(kManagerObject, kTapMessage, answered.buttons[button - 1].c_str());
    if (!m_Alerts.empty())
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

void AlertQueue::Opened() const
{
    LogOpenAlert();
}

AlertQueue& GetBridgeAlertQueue()
{
    static AlertQueue queue;
    return queue;
}
