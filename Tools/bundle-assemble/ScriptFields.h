#pragma once
// Field values of a script component from the scene description: {"field": value, ...}, each
// field one the engine serializes for the component's class. A value is given in the field's
// serialized form, read from its layout (the type tree the engine's script-field transfer builds):
//   numbers and booleans          the number (a whole one for whole-number fields) or true/false
//   text                          a JSON string
//   references                    the name of an object or asset of the bundle whose class fits the
//                                 field's (a game object's component for a component field), or null
//   arrays and lists              a JSON list of element values
//   nested classes and structs    an object of member values (members not given keep the field's
//                                 value, and are zero, empty or null in a new array element); plain
//                                 engine values (vectors, colours, rects) also as a list of numbers
// The values go into the component's instance through the engine's read of the field, so that
// what the tool writes afterwards is what the application reads.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class MonoBehaviour;
class Object;

// Every object or asset of the bundle a reference may name: those carrying the name (game objects
// stand for their components too).
using ScriptFieldReferenceLookup = std::function<std::vector<Object*>(const std::string& name)>;

// False with the path of the field (or member, or element) whose value is wrong, empty for the whole,
// and what is wrong with it.
bool SetScriptFields(MonoBehaviour& behaviour, const nlohmann::json& fields, const ScriptFieldReferenceLookup& lookup,
                     std::string& path, std::string& error);

// The names of the fields the engine serializes for the component's class, in their order.
std::vector<std::string> SerializedScriptFieldNames(MonoBehaviour& behaviour);
