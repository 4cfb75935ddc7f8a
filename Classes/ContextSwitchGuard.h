#pragma once
// Makes a GL context current for a scope and puts back the one that was current before, switching
// only when the two differ. Contexts are EGL contexts (void* keeps EGL out of this header). A
// guard given no context changes nothing: there is nothing to draw with before the main display
// has its context.

class ContextSwitchGuard
{
public:
    explicit ContextSwitchGuard(void* context);
    ~ContextSwitchGuard();
    ContextSwitchGuard(const ContextSwitchGuard&) = delete;
    ContextSwitchGuard& operator=(const ContextSwitchGuard&) = delete;

private:
    void* m_Previous;
    void* m_Given;
    // What the previous context was current with, to restore it as it was; asked only when the guard
    // switches (each EGL call checks for a fork with a system call).
    void* m_PreviousDisplay = nullptr;
    void* m_PreviousDraw = nullptr;
    void* m_PreviousRead = nullptr;
};
