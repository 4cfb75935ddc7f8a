#include "Platform/Input/SDLKeyTranslator.h"

#include <SDL.h>

namespace
{
struct KeyRow
{
    SDL_Keycode sdl;
    int engine;
};

// SDL keys outside printable ASCII, in the engine's numbering.
const KeyRow kKeyRows[] = {
    {SDLK_KP_0, 256},         {SDLK_KP_1, 257},        {SDLK_KP_2, 258},        {SDLK_KP_3, 259},
    {SDLK_KP_4, 260},         {SDLK_KP_5, 261},        {SDLK_KP_6, 262},        {SDLK_KP_7, 263},
    {SDLK_KP_8, 264},         {SDLK_KP_9, 265},        {SDLK_KP_PERIOD, 266},   {SDLK_KP_DIVIDE, 267},
    {SDLK_KP_MULTIPLY, 268},  {SDLK_KP_MINUS, 269},    {SDLK_KP_PLUS, 270},     {SDLK_KP_ENTER, 271},
    {SDLK_KP_EQUALS, 272},    {SDLK_UP, 273},          {SDLK_DOWN, 274},        {SDLK_RIGHT, 275},
    {SDLK_LEFT, 276},         {SDLK_INSERT, 277},      {SDLK_HOME, 278},        {SDLK_END, 279},
    {SDLK_PAGEUP, 280},       {SDLK_PAGEDOWN, 281},    {SDLK_F1, 282},          {SDLK_F2, 283},
    {SDLK_F3, 284},           {SDLK_F4, 285},          {SDLK_F5, 286},          {SDLK_F6, 287},
    {SDLK_F7, 288},           {SDLK_F8, 289},          {SDLK_F9, 290},          {SDLK_F10, 291},
    {SDLK_F11, 292},          {SDLK_F12, 293},         {SDLK_F13, 294},         {SDLK_F14, 295},
    {SDLK_F15, 296},          {SDLK_NUMLOCKCLEAR, 300}, {SDLK_CAPSLOCK, 301},   {SDLK_SCROLLLOCK, 302},
    {SDLK_RSHIFT, 303},       {SDLK_LSHIFT, 304},      {SDLK_RCTRL, 305},       {SDLK_LCTRL, 306},
    {SDLK_RALT, 307},         {SDLK_LALT, 308},        {SDLK_RGUI, 309},        {SDLK_LGUI, 310},
    {SDLK_MODE, 313},         {SDLK_APPLICATION, 314}, {SDLK_HELP, 315},        {SDLK_PRINTSCREEN, 316},
    {SDLK_SYSREQ, 317},       {SDLK_MENU, 319},        {SDLK_POWER, 320},       {SDLK_UNDO, 322},
    {SDLK_CLEAR, 12},         {SDLK_PAUSE, 19},
};

bool IsKeypadKey(int engine)
{
    return engine >= 256 && engine <= 272;
}

// The keys the GUI treats as function keys: arrows, the editing block, backspace, delete and F1-F15.
bool IsFunctionKey(int engine)
{
    return (engine >= 273 && engine <= 296) || engine == 8 || engine == 127;
}

int Modifiers(Uint16 mod, int engine)
{
    int bits = 0;
    if (mod & KMOD_SHIFT)
        bits |= kPlatformModifierShift;
    if (mod & KMOD_CTRL)
        bits |= kPlatformModifierControl;
    if (mod & KMOD_ALT)
        bits |= kPlatformModifierAlt;
    if (mod & KMOD_GUI)
        bits |= kPlatformModifierCommand;
    if (mod & KMOD_CAPS)
        bits |= kPlatformModifierCapsLock;
    if (IsKeypadKey(engine))
        bits |= kPlatformModifierNumeric;
    if (IsFunctionKey(engine))
        bits |= kPlatformModifierFunctionKey;
    return bits;
}

// The first UTF-16 unit of UTF-8 text; 0 for text that does not start with a whole character.
uint16_t FirstUTF16Unit(const char* text)
{
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    uint32_t c = s[0];
    int extra = 0;
    if (c < 0x80)
        return uint16_t(c);
    if ((c & 0xE0) == 0xC0)
    {
        c &= 0x1F;
        extra = 1;
    }
    else if ((c & 0xF0) == 0xE0)
    {
        c &= 0x0F;
        extra = 2;
    }
    else if ((c & 0xF8) == 0xF0)
    {
        c &= 0x07;
        extra = 3;
    }
    else
        return 0;
    for (int i = 1; i <= extra; ++i)
    {
        if ((s[i] & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (s[i] & 0x3F);
    }
    if (c >= 0x10000)
        return uint16_t(0xD800 + ((c - 0x10000) >> 10));
    return uint16_t(c);
}

// The text event SDL queued right behind a key press, if that is what comes next.
uint16_t CharacterOfNextText()
{
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 || next.type != SDL_TEXTINPUT)
        return 0;
    return FirstUTF16Unit(next.text.text);
}
} // namespace

int SDLKeyTranslator::EngineKeyCode(int sdlKey)
{
    // The control keys SDL numbers as ASCII, and printable ASCII as far as the engine names it: no
    // upper-case letters (SDL has no such keys either), no '%' and nothing between 'z' and delete.
    if (sdlKey == 8 || sdlKey == 9 || sdlKey == 13 || sdlKey == 27)
        return sdlKey;
    if (sdlKey >= 32 && sdlKey <= 127)
    {
        const bool unnamed = (sdlKey >= 'A' && sdlKey <= 'Z') || sdlKey == '%' || (sdlKey > 'z' && sdlKey < 127);
        return unnamed ? 0 : sdlKey;
    }
    for (const KeyRow& row : kKeyRows)
    {
        if (row.sdl == sdlKey)
            return row.engine;
    }
    return 0;
}

bool SDLKeyTranslator::HandleEvent(const SDL_Event& event)
{
    PlatformKeyEvent key;
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        key.kind = event.type == SDL_KEYDOWN ? kPlatformKeyDown : kPlatformKeyUp;
        key.keyCode = EngineKeyCode(event.key.keysym.sym);
        key.modifiers = Modifiers(event.key.keysym.mod, key.keyCode);
        if (event.type == SDL_KEYDOWN)
            key.character = CharacterOfNextText();
        break;
    case SDL_MOUSEWHEEL:
    {
        key.kind = kPlatformWheel;
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        // SDL's precise turn when it gives one (a fraction of a notch), else its whole notches.
        const bool precise = event.wheel.preciseX != 0.0f || event.wheel.preciseY != 0.0f;
        key.wheelX = flip * (precise ? event.wheel.preciseX : float(event.wheel.x));
        key.wheelY = flip * (precise ? event.wheel.preciseY : float(event.wheel.y));
        key.modifiers = Modifiers(SDL_GetModState(), 0);
        break;
    }
    default:
        return false;
    }
    if (m_Handler)
        m_Handler(key, m_UserData);
    return true;
}
