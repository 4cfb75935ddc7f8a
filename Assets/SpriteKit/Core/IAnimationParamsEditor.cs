// The field editors an editing tool hands to AnimationParams.DrawEditor. Each answers the edited
// value, or the value it was given when nothing was edited.
using System;
using CorvaEngine;

public interface IAnimationParamsEditor
{
    Enum EnumField(string label, Enum value);
    Color ColorField(string label, Color value);
    Vector3 Vector3Field(string label, Vector3 value);
    float FloatField(string label, float value);
    string TextField(string label, string value);
    // A whole-number field, for the tool's own panels.
    int IntField(string label, int value);
}
