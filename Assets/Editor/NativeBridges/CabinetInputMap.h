#pragma once
// The keyboard and the first game controller as the cabinet: which key and which controller button
// holds which of the twelve inputs (0-3 the joystick up, right, down, left; 4-11 buttons A to H).
// One table for both; no letter is a key here, so the cabinet's own letter pairs are never touched.

struct CabinetKeyEntry
{
    int sdlKey;
    int input;
    const char* keyName;
};

struct CabinetControllerEntry
{
    int sdlButton;
    int input;
    const char* buttonName;
};

extern const CabinetKeyEntry kCabinetKeys[12];
extern const CabinetControllerEntry kCabinetControllerButtons[12];

// The left stick holds a direction past half its travel.
constexpr float kCabinetStickThreshold = 0.5f;

// The input a key holds, or -1.
int CabinetInputOfKey(int sdlKey);
