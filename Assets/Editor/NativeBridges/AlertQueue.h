#pragma once
// The utility service's alerts: one is open at a time and later ones wait their turn. Answering the
// open alert with button N (1-based; the first is the cancel button) reports that button's title to
// the device-utility manager as a native message and opens the next one. What is open is logged with
// its title and buttons, so that an alert nobody answers can be seen, and handed to the platform's
// alert presenter, which shows it (a message box in a window) or lets the scripted input answer it.

#include <deque>
#include <functional>
#include <string>
#include <vector>

struct QueuedAlert
{
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
    // A native service's own alert: the answer goes here (button 1-based) instead of to the manager.
    std::function<void(int)> onAnswer = nullptr;
};

class AlertPresenter;

class AlertQueue
{
public:
    // Alerts are shown through presenter (not owned; it outlives the queue), by default the
    // presenter the platform has in use when each one opens.
    AlertQueue() = default;
    explicit AlertQueue(AlertPresenter& presenter) : m_Presenter(&presenter) {}
    // The alert on show is taken back from the presenter.
    ~AlertQueue();
    AlertQueue(const AlertQueue&) = delete;
    AlertQueue& operator=(const AlertQueue&) = delete;

    // The manager's object and its tap message.
    static constexpr const char* kManagerObject = "DeviceUtilityManager";
    static constexpr const char* kTapMessage = "alertViewClickedButton";

    void Show(QueuedAlert alert);
    bool HasOpenAlert() const { return !m_Alerts.empty(); }
    // Null when none is open.
    const QueuedAlert* GetOpenAlert() const { return m_Alerts.empty() ? nullptr : &m_Alerts.front(); }
    int GetWaitingCount() const { return m_Alerts.empty() ? 0 : static_cast<int>(m_Alerts.size()) - 1; }
    // False, with why in error, when nothing is open or the alert has no button N.
    bool Answer(int button, std::string& error);
    // Logs the open alert again (the frame loop calls it when nobody answered).
    void LogOpenAlert() const;

private:
    void Opened();
    AlertPresenter& Presenter() const;

    std::deque<QueuedAlert> m_Alerts;
    AlertPresenter* m_Presenter = nullptr;
    // The presenter that shows the open alert, if any.
    AlertPresenter* m_Showing = nullptr;
};

// The bridge's one queue.
AlertQueue& GetBridgeAlertQueue();
