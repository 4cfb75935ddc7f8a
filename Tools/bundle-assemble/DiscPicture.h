#pragma once
// A disc or a ring drawn into a square picture, for the round textures a bundle needs (an on-screen
// stick's knob and the ring around it): the pixels whose centres lie between the inner and the outer
// radius take the ink colour, the rest the paper colour. Radii are fractions of half the side.

#include <string>
#include <vector>

#include "Runtime/Core/BaseTypes.h"

struct DiscPictureRequest
{
    int size = 0;
    float inner = 0.f, outer = 1.f;
    UInt8 ink[4] = {255, 255, 255, 255};
    UInt8 paper[4] = {0, 0, 0, 0};
};

// False with what is wrong with the request (a size outside 1-1024, radii not 0 <= inner < outer <= 1).
bool DrawDiscPicture(const DiscPictureRequest& request, std::vector<UInt8>& rgba, std::string& error);
