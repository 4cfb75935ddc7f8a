#pragma once
// The engine's side of the scripts' on-screen keyboard: one request per managed keyboard object,
// keeping what a later SetActive(true) shows again, and the queries scripts poll each frame.

#include <string>

struct KeyboardRequest
{
    // text is shown now and not kept; a type outside 0..7 is the default keyboard (0).
    KeyboardRequest(const std::string& text, int keyboardType, bool autocorrection, bool multiline, bool secure,
                    bool alert, const std::string& placeholder);

    int keyboardType = 0;
    std::string placeholder;
    bool autocorrection = false;
    bool multiline = false;
    bool secure = false;
    bool alert = false;
};

bool TouchScreenKeyboardIsActive(const KeyboardRequest& request);
bool TouchScreenKeyboardIsDone(const KeyboardRequest& request);
bool TouchScreenKeyboardWasCanceled(const KeyboardRequest& request);
void TouchScreenKeyboardSetHideInput(bool hide);
std::string TouchScreenKeyboardGetText(const KeyboardRequest& request);
void TouchScreenKeyboardSetText(const KeyboardRequest& request, const std::string& text);
// true shows the request's keyboard again with an empty editor; false hides it.
void TouchScreenKeyboardSetActive(const KeyboardRequest& request, bool active);
void TouchScreenKeyboardHide();
