/*
 * Fills a code-to-name array from rules and literal lists, inverts it into a name-to-code map, and
 * answers lookups in both directions. Both lookups call the builder first, so callers need no
 * set-up order. The map is derived from the finished array, so a new name must be written before
 * the inversion loop.
 */
#include "Runtime/Core/Managers/KeyCodeNames.h"

#include <map>

#include "Runtime/Core/Strings/StringUtilities.h"

namespace
{
struct KeyNameTables
{
    std::string names[kKeyCodeCount];
    std::map<std::string, int> codes;
};

// The function-local static is constructed on the first call, so a lookup made during another
// file's static initialization still finds a constructed table.
KeyNameTables& Tables()
{
    static KeyNameTables tables;
    return tables;
}

bool g_TablesBuilt = false;

void NameRange(std::string* names, int first, const char* const* list, int count)
{
    for (int i = 0; i < count; ++i)
        names[first + i] = list[i];
}
} // namespace

void InitializeKeyNameTables()
{
    if (g_TablesBuilt)
        return;
    g_TablesBuilt = true;
    std::string* names = Tables().names;

    const struct
    {
        int code;
        const char* name;
    } singles[] = {{8, "backspace"}, {9, "tab"}, {12, "clear"}, {13, "return"},
                   {19, "pause"},    {27, "escape"}, {32, "space"}, {127, "delete"}};
    for (const auto& single : singles)
        names[single.code] = single.name;

    // Printable ASCII keys are named by their character; there are no upper-case letters.
    for (int code = 33; code <= 122; ++code)
    {
        // Code 37, the percent sign, stays unnamed as well, so looking up "%" gives 0.
        if (code == 37 || (code > 64 && code < 91))
            continue;
        names[code] = std::string(1, (char)code);
    }
    for (int code = 160; code <= 255; ++code)
        names[code] = FormatString("world %d", code - 160);
    // The brackets keep keypad keys apart in the map: "7" is code 55, "[7]" is 263.
    for (int digit = 0; digit <= 9; ++digit)
        names[256 + digit] = FormatString("[%d]", digit);

    static const char* const keypad[] = {"[.]", "[/]", "[*]", "[-]", "[+]", "enter", "equals"};
    NameRange(names, 266, keypad, 7);
    static const char* const arrows[] = {"up", "down", "right", "left", "insert", "home", "end", "page up", "page down"};
    NameRange(names, 273, arrows, 9);
    for (int f = 1; f <= 15; ++f)
        names[281 + f] = FormatString("f%d", f);
    static const char* const modifiers[] = {
        "numlock",  "caps lock", "scroll lock", "right shift", "left shift",   "right ctrl", "left ctrl", "right alt",
        "left alt", "right cmd", "left cmd",    "left super",  "right super",  "alt gr",     "compose",   "help",
        "print screen", "sys req", "break",    "menu",        "power",        "euro",       "undo"};
    NameRange(names, 300, modifiers, 23);
    for (int button = 0; button <= 6; ++button)
        names[kMouseButtonKeyCode + button] = FormatString("mouse %d", button);
    for (int button = 0; button < 20; ++button)
        names[330 + button] = FormatString("joystick button %d", button);
    // Joystick 1 starts at 350, and joystick 11 button 19 lands on 330 + 220 + 19 = 569, the last
    // valid code.
    for (int joystick = 1; joystick <= 11; ++joystick)
    {
        for (int button = 0; button < 20; ++button)
            names[330 + 20 * joystick + button] = FormatString("joystick %d button %d", joystick, button);
    }

    std::map<std::string, int>& codes = Tables().codes;
    codes.clear();
    for (int code = 0; code < kKeyCodeCount; ++code)
    {
        // Unnamed codes are left out; otherwise the empty name would map to 299, the highest of
        // them.
        if (!names[code].empty())
            codes[names[code]] = code;
    }
}

const std::string& KeyCodeToName(int code)
{
    InitializeKeyNameTables();
    static const std::string empty;
    // The unsigned cast turns a negative code into a huge one, so one comparison rejects both
    // ends.
    return (unsigned)code < (unsigned)kKeyCodeCount ? Tables().names[code] : empty;
}

int NameToKeyCode(const std::string& name)
{
    InitializeKeyNameTables();
    auto it = Tables().codes.find(name);
    return it == Tables().codes.end() ? 0 : it->second;
}
