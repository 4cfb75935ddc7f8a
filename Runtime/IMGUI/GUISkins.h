#pragma once
// The GUI's global resources: three built-in skin slots, of which slot 0 is the built-in
// "GameSkin/GameSkin.guiskin" (a script object) loaded on first use, and the default font.

class Object;

// Null outside 0-2, for an empty slot and when the resource file has no skin.
Object* GetDefaultGUISkin(int index);
// The default font becomes the font with that instance ID; 0 means the built-in "Arial.ttf"
// (0 again when the resource file has none).
void SetGUIStyleDefaultFont(int fontInstanceID);
