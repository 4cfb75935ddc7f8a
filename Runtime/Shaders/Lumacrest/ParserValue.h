#pragma once
// One setting of a parsed render state: a literal number, or a reference to a material
// property (stored as its property-name ID and resolved when the pass is applied).

namespace Lumacrest
{
struct ParserValue
{
    float value;
    int propertyID;

    static ParserValue Literal(float v) { return ParserValue{v, -1}; }
    static ParserValue Reference(int id) { return ParserValue{0.0f, id}; }
};

struct ParserColor
{
    ParserValue r, g, b, a;
    int colorPropertyID;

    static ParserColor Literal(float r, float g, float b, float a)
    {
        return ParserColor{ParserValue::Literal(r), ParserValue::Literal(g), ParserValue::Literal(b),
                           ParserValue::Literal(a), -1};
    }
    // A colour written as one bracket name: four literal zeros and the colour's property.
    static ParserColor Reference(int id)
    {
        ParserColor c = Literal(0, 0, 0, 0);
        c.colorPropertyID = id;
        return c;
    }
};
} // namespace Lumacrest
