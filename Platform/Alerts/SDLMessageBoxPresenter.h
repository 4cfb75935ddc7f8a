#pragma once
// Alerts in a window: SDL's message box with the alert's buttons from left to right, the first
// the cancel button (Escape), the last the default one (Return). The box is modal: it is shown by
// ShowPresented, which the application's run loop calls at the start of each turn, and the turn
// waits until the user picks a button; the game's window has the input again afterwards. A box that
// cannot be shown is logged and its alert stays open.

#include <functional>
#include <string>

#include "Platform/Alerts/AlertPresenter.h"

class SDLMessageBoxPresenter : public AlertPresenter
{
public:
    // The box's colours, which the window tests look for.
    static constexpr unsigned char kBackground[3] = {38, 52, 74};
    static constexpr unsigned char kText[3] = {236, 236, 228};
    static constexpr unsigned char kButtonBorder[3] = {150, 170, 200};
    static constexpr unsigned char kButtonBackground[3] = {66, 88, 122};
    static constexpr unsigned char kButtonSelected[3] = {232, 176, 64};
    // The message's layout: wider lines break, longer texts are cut.
    static constexpr size_t kColumns = 72;
    static constexpr size_t kMaxLines = 24;

    void Present(const AlertContent& alert, std::function<void(int button)> answer) override;
    void Dismiss() override;

    bool HasAlert() const { return static_cast<bool>(m_Answer); }
    // Shows the presented alert's box, if one waits to be shown, and answers it with the button
    // picked. False when none waited or the box could not be shown (why in error).
    bool ShowPresented(std::string& error);

private:
    AlertContent m_Alert;
    std::function<void(int)> m_Answer;
    bool m_Failed = false;
};
