#pragma once
// Who reads typed text first. A reader that takes the focus (the cabinet's key decoder) gets every
// text event the input pump sees, instead of the on-screen keyboard, until it gives the focus up;
// with no holder the text goes to the keyboard. One holder at a time: a second take replaces the
// first. Main thread only.

#include <string>

using TextFocusHandler = void (*)(const std::string& utf8, void* owner);

// Also turns SDL's text events on, so that a hidden reader hears typing without a keyboard shown.
void TakeTextInputFocus(TextFocusHandler handler, void* owner);
// Only the holder's release counts; another owner's changes nothing.
void ReleaseTextInputFocus(const void* owner);
bool HoldsTextInputFocus(const void* owner);
// Whether any reader holds the focus now.
bool TextInputFocusHeld();
// Hands the text to the holder: false (nothing done) when no one holds the focus.
bool DeliverTextToFocus(const std::string& utf8);
