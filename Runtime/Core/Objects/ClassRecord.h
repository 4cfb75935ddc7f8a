/*
 * Plain data describing a class, linked to its parent's record through the base pointer.
 */
#pragma once

#include <string>

#include "Runtime/Core/Objects/ObjectDefines.h"

// One registered engine class.
struct ClassRecord
{
    const ClassRecord* base = nullptr;
    ObjectFactory factory = nullptr;
    int classID = 0;
    std::string name;
    int objectSize = 0;
    bool isAbstract = false;
};
