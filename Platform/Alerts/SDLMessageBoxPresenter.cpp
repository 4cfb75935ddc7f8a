#include "Platform/Alerts/SDLMessageBoxPresenter.h"

#include <utility>
#include <vector>

#include <SDL.h>

#include "Platform/Alerts/MessageBoxText.h"

void SDLMessageBoxPresenter::Present(const AlertContent& alert, std::function<void(int button)> answer)
{
    m_Alert = alert;
    m_Answer = std::move(answer);
    m_Failed = false;
}

void SDLMessageBoxPresenter::Dismiss()
{
    m_Alert = AlertContent();
    m_Answer = nullptr;
    m_Failed = false;
}

bool SDLMessageBoxPresenter::ShowPresented(std::string& error)
{
    // A box that failed is not tried again every turn: its alert stays open, as one nobody answers.
    if (!m_Answer || m_Failed)
        return false;
    if (m_Alert.buttons.empty())
    {
        m_Failed = true;
        error = "the alert \"" + m_Alert.title + "\" has no buttons";
        return false;
    }
    // Button labels are cut like long message lines: one line each, the answer goes by position.
    std::vector<std::string> labels;
    for (const std::string& button : m_Alert.buttons)
        labels.push_back(ShapeForMessageBox(button, kColumns, 1));
    const std::string title = ShapeForMessageBox(m_Alert.title, kColumns, 1);
    const std::string message = ShapeForMessageBox(m_Alert.message, kColumns, kMaxLines);
    std::vector<SDL_MessageBoxButtonData> buttons(labels.size());
    for (size_t i = 0; i < labels.size(); ++i)
    {
        buttons[i].buttonid = static_cast<int>(i) + 1;
        buttons[i].text = labels[i].c_str();
        buttons[i].flags = 0;
    }
    buttons.front().flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    buttons.back().flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    SDL_MessageBoxColorScheme colours{};
    const auto set = [&colours](SDL_MessageBoxColorType type, const unsigned char rgb[3]) {
        colours.colors[type] = SDL_MessageBoxColor{rgb[0], rgb[1], rgb[2]};
    };
    set(SDL_MESSAGEBOX_COLOR_BACKGROUND, kBackground);
    set(SDL_MESSAGEBOX_COLOR_TEXT, kText);
    set(SDL_MESSAGEBOX_COLOR_BUTTON_BORDER, kButtonBorder);
    set(SDL_MESSAGEBOX_COLOR_BUTTON_BACKGROUND, kButtonBackground);
    set(SDL_MESSAGEBOX_COLOR_BUTTON_SELECTED, kButtonSelected);
    // Over the game's window, which gets its input back when the box goes: without that, the box
    // would take the focus away for good where no window manager hands it back, and the
    // application, resigned when its window lost the focus, would stay paused.
    SDL_Window* game = SDL_GetKeyboardFocus();
    if (!game)
        game = SDL_GetMouseFocus();
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    data.window = game;
    data.title = title.c_str();
    data.message = message.c_str();
    data.numbuttons = static_cast<int>(buttons.size());
    data.buttons = buttons.data();
    data.colorScheme = &colours;
    int chosen = -1;
    const int shown = SDL_ShowMessageBox(&data, &chosen);
    if (game)
        SDL_SetWindowInputFocus(game);
    if (shown != 0)
    {
        m_Failed = true;
        error = "the alert \"" + m_Alert.title + "\" cannot be shown: " + SDL_GetError();
        return false;
    }
    // Closed without a button (the window's close box): the cancel button, as Escape.
    if (chosen < 1 || chosen > static_cast<int>(buttons.size()))
        chosen = 1;
    std::function<void(int)> answer = std::move(m_Answer);
    m_Answer = nullptr;
    m_Alert = AlertContent();
    answer(chosen);
    return true;
}
