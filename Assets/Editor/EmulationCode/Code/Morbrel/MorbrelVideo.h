#pragma once
// The Morbrel video: a 512 x 512 scrolling tile playfield (kept once as colours and once as palette indices
// for motion-object shadows), up to 1024 linked motion objects, and the alphanumerics overlay, composed into
// a 336 x 240 RGB565 frame in that order. Colours come from palette RAM words of intensity, red, green and
// blue. This header gathers the parts for the machine and the tests.

#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelAlphaLayer.h"
#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelMotionObjectLayer.h"
#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelPaletteMapper.h"
#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelPlayfieldLayers.h"
#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelVideoMemory.h"
