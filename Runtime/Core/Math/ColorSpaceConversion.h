#pragma once
// Conversions between gamma (sRGB) and linear colour values. Colours are authored in gamma space;
// when rendering is linear, red, green and blue are converted on the way to the GPU and back.
// Alpha is coverage, not light, and is never converted.

struct ColorRGBAf;

float GammaToLinearSpace(float value);
float LinearToGammaSpace(float value);
ColorRGBAf GammaToLinearSpace(const ColorRGBAf& color);
ColorRGBAf LinearToGammaSpace(const ColorRGBAf& color);
