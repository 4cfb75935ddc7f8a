/*
 * Sets serialized script fields of a MonoBehaviour from JSON by way of the engine's own
 * serialization, and lists the names of those fields. A type tree built from the live instance
 * gives the layout, and the cached script commands move one field at a time between the managed
 * object and a byte buffer. FieldBytes walks layout and JSON together to make a field's new bytes,
 * taking whatever the JSON omits from the bytes written out just before. The engine then reads the
 * result into the instance, and a second write must reproduce it exactly.
 */
#include "Tools/bundle-assemble/ScriptFields.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Serialization/ScriptFieldCommands.h"
#include "Runtime/Mono/Serialization/ScriptFieldRoutines.h"
#include "Runtime/Mono/Serialization/ScriptFieldTransfer.h"
#include "Runtime/Serialize/Streams/MemoryCachers.h"
#include "Runtime/Serialize/Transfers/BinaryReadTransfer.h"
#include "Runtime/Serialize/Transfers/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

using nlohmann::json;

namespace
{
// The script-field layout's mark of a boolean's byte.
constexpr UInt32 kBooleanLayoutFlag = 0x100;

// The fields of the class as the engine lays them out: the children of the script node.
void BuildFieldLayout(MonoBehaviour& behaviour, TypeTree& root)
{
    // The node opened here is the root itself, so the script's fields become its direct children,
    // where FieldNode and SerializedScriptFieldNames look for them.
    TypeTreeBuilder builder(0, root);
    builder.BeginField("Base", "MonoBehaviour", nullptr, 0);
    TransferScriptFields(builder, behaviour.GetInstance(), behaviour.GetScriptClass(), behaviour.GetScriptCache());
    builder.EndField();
}

// One top-level field's commands in a published list: the field's own and its nested ones.
bool FindFieldCommands(const ScriptFieldCommandList& list, const std::string& name, const ScriptFieldCommand*& first,
                       const ScriptFieldCommand*& end)
{
    // Nested commands follow their parent directly, so the stride of 1 + subCommandCount visits
    // top-level commands only. A field at index 0 with 3 nested commands yields the range 0 to 4,
    // end excluded, and the search goes on at 4. A nested member that shares the name is therefore
    // never matched.
    for (const ScriptFieldCommand* command = list.begin(); command != list.end(); command += 1 + command->subCommandCount)
        if (command->field && command->name && name == command->name)
        {
            first = command;
            end = command + 1 + command->subCommandCount;
            return true;
        }
    return false;
}

// Runs one field's write commands against the instance and returns the bytes. They start at offset
// 0, so alignment inside them counts from the start of the field and not of the whole object.
std::vector<UInt8> WriteField(const ScriptFieldCommand* first, const ScriptFieldCommand* end, MonoObject* instance)
{
    dynamic_array<UInt8> buffer;
    MemoryCacheWriter writer(buffer);
    BinaryWriteTransfer transfer(0);
    transfer.GetStream().Init(writer);
    ScriptFieldInstance record;
    record.base = instance;
    RunScriptFieldCommands(first, end, &transfer, record);
    // The stream is finished before the buffer is copied out, since writing goes through the
    // cached writer.
    transfer.GetStream().Finish();
    return std::vector<UInt8>(buffer.begin(), buffer.end());
}

// The counterpart of WriteField: runs the read commands so that the bytes land in the managed
// instance. The instance may already have changed when this returns false.
bool ReadField(const ScriptFieldCommand* first, const ScriptFieldCommand* end, MonoObject* instance,
               const std::vector<UInt8>& bytes)
{
    dynamic_array<UInt8> buffer;
    buffer.assign(bytes.data(), bytes.data() + bytes.size());
    MemoryCacheReader reader(buffer);
    BinaryReadTransfer transfer(0);
    transfer.GetStream().Init(reader, 0, bytes.size());
    ScriptFieldInstance record;
    record.base = instance;
    RunScriptFieldCommands(first, end, &transfer, record);
    const size_t read = transfer.GetStream().End();
    // Reading must also use up exactly what was given. If 12 bytes were made and the commands
    // consumed 8, layout and commands disagree and the field counts as not taken.
    return !transfer.HasFailed() && read == bytes.size();
}

// Whether the managed object is of the class named, or derives from it.
bool IsOfClassNamed(MonoObject* object, const std::string& className)
{
    // A null object skips the loop and gives false. Mono returns the class name without its
    // namespace, so only the simple name is compared, which is the form the PPtr type strings
    // carry.
    for (MonoClass* klass = object ? mono_object_get_class(object) : nullptr; klass; klass = mono_class_get_parent(klass))
        if (className == mono_class_get_name(klass))
            return true;
    return false;
}

// Where a field's current bytes are read from while the new ones are made.
struct Cursor
{
    // Borrowed, not owned: the vector must outlive the cursor and stay unchanged, because Take
    // hands out pointers into it.
    const std::vector<UInt8>* bytes = nullptr;
    size_t position = 0;

    // On failure neither the position nor the out pointer changes.
    bool Take(size_t count, const UInt8*& at)
    {
        if (position + count > bytes->size())
            return false;
        at = bytes->data() + position;
        position += count;
        return true;
    }
    // Rounds up to the next multiple of 4: 9 becomes 12, and 12 stays 12.
    void Align() { position = (position + 3) & ~size_t(3); }
};

// The stream form of one field from its layout and the value given: members without a value are
// copied from the field's current bytes, or zero when there are none (a new array element).
class FieldBytes
{
public:
    // Keeps references only, so the lookup and both strings must outlive this object. The strings
    // are written only on failure.
    FieldBytes(const ScriptFieldReferenceLookup& lookup, std::string& path, std::string& error)
        : m_Lookup(lookup), m_Path(path), m_Error(error)
    {
    }

    // out null: the node is only stepped over in the current bytes.
    bool Emit(const TypeTree& node, const json* value, Cursor* current, std::vector<UInt8>* out, const std::string& where)
    {
        if (!EmitUnaligned(node, value, current, out, where))
            return false;
        // Output and cursor are padded separately because their lengths can differ once a string
        // or list changes size. A lone one-byte value is followed by three zero bytes here, and
        // the cursor skips the same padding in the old bytes.
        if (node.m_MetaFlag & kMetaAlignBytes)
        {
            if (out)
                while (out->size() % 4)
                    out->push_back(0);
            if (current)
                current->Align();
        }
        return true;
    }

private:
    // Returns false so that callers can return it directly. They pass the false on without calling
    // Fail again, so the path stays that of the innermost node.
    bool Fail(const std::string& where, const std::string& what)
    {
        m_Path = where;
        m_Error = what;
        return false;
    }

    static void Put(std::vector<UInt8>* out, const void* data, size_t size)
    {
        if (out)
            out->insert(out->end(), static_cast<const UInt8*>(data), static_cast<const UInt8*>(data) + size);
    }

    // Having no cursor counts as success and leaves the pointer untouched. Callers therefore start
    // it at null and afterwards test it to tell current bytes from none.
    bool Current(Cursor* current, size_t size, const UInt8*& at, const std::string& where)
    {
        if (current && !current->Take(size, at))
            return Fail(where, "has current bytes shorter than its layout");
        return true;
    }

    bool EmitUnaligned(const TypeTree& node, const json* value, Cursor* current, std::vector<UInt8>* out,
                       const std::string& where)
    {
        // The order of these tests matters. References and strings have children as well, so they
        // must be caught before the general member handling, and a string without a text value
        // falls through to be copied or refused below.
        if (node.m_IsArray)
            return EmitArray(node, value, current, out, where);
        if (node.m_Type.rfind("PPtr<", 0) == 0)
            return EmitReference(node, value, current, out, where);
        if (node.m_Type == "string" && value && value->is_string())
            return EmitString(node, value->get<std::string>(), current, out, where);
        if (node.m_Children.empty())
            return EmitLeaf(node, value, current, out, where);
        if (!value)
        {
            for (const auto& child : node.m_Children)
                if (!Emit(*child, nullptr, current, out, where + "." + child->m_Name))
                    return false;
            return true;
        }
        if (node.m_Type == "string")
            return Fail(where, "must be a text, got " + value->dump());
        // A node that only wraps an array: the array and list fields.
        if (node.m_Children.size() == 1 && node.m_Children[0]->m_IsArray)
        {
            // The path is passed on unchanged, so messages name the list field and not the inner
            // array node.
            if (!value->is_array())
                return Fail(where, "must be a list, got " + value->dump());
            return Emit(*node.m_Children[0], value, current, out, where);
        }
        // Members without children of their own allow a short form: a node with leaves x, y and z
        // takes [1, 2, 3] in layout order. The list must have exactly as many entries as there are
        // members, otherwise it is refused with the message below.
        const bool plain = std::all_of(node.m_Children.begin(), node.m_Children.end(),
                                       [](const auto& child) { return child->m_Children.empty(); });
        if (value->is_array() && plain && value->size() == node.m_Children.size())
        {
            for (size_t i = 0; i < node.m_Children.size(); ++i)
                if (!Emit(*node.m_Children[i], &(*value)[i], current, out, where + "[" + std::to_string(i) + "]"))
                    return false;
            return true;
        }
        std::string members;
        for (const auto& child : node.m_Children)
            members += (members.empty() ? "" : ", ") + child->m_Name;
        if (!value->is_object())
            return Fail(where, "must be an object of the members " + members +
                                   (plain ? " or a list of " + std::to_string(node.m_Children.size()) + " numbers" : "") +
                                   ", got " + value->dump());
        // Unknown keys are refused before any member is written. The loop below looks up only the
        // names in the layout, so a misspelled key would otherwise go unnoticed.
        for (const auto& item : value->items())
            if (std::none_of(node.m_Children.begin(), node.m_Children.end(),
                             [&](const auto& child) { return child->m_Name == item.key(); }))
                return Fail(where + "." + item.key(), "is no serialized member of " + node.m_Type + " (its members: " +
                                                          members + ")");
        // The layout sets the order, not the JSON, because the stream has no names to tell members
        // apart. A member missing from the JSON gets a null value and keeps its current bytes.
        for (const auto& child : node.m_Children)
        {
            const json* member = value->contains(child->m_Name) ? &(*value)[child->m_Name] : nullptr;
            if (!Emit(*child, member, current, out, where + "." + child->m_Name))
                return false;
        }
        return true;
    }

    // Count, elements, each element from its value; the current elements are stepped over.
    bool EmitArray(const TypeTree& node, const json* value, Cursor* current, std::vector<UInt8>* out,
                   const std::string& where)
    {
        // The second child describes one element and is reused for each of them; the first stands
        // for the count, which is handled here as four bytes.
        if (node.m_Children.size() != 2)
            return Fail(where, "has an array layout the tool does not know");
        const TypeTree& element = *node.m_Children[1];
        SInt32 currentCount = 0;
        // The old count is needed even when the list is replaced, since without it the cursor
        // could not find the end of the old elements.
        if (current)
        {
            const UInt8* at = nullptr;
            if (!Current(current, 4, at, where))
                return false;
            std::memcpy(&currentCount, at, 4);
            if (currentCount < 0)
                return Fail(where, "has a negative element count in its current bytes");
        }
        if (value && !value->is_array())
            return Fail(where, "must be a list, got " + value->dump());
        // Without a value the old elements are copied one by one. With no current bytes either,
        // the count stays 0 and an empty array of four zero bytes is written.
        if (!value)
        {
            Put(out, &currentCount, 4);
            for (SInt32 i = 0; i < currentCount; ++i)
                if (!Emit(element, nullptr, current, out, where + "[" + std::to_string(i) + "]"))
                    return false;
            return true;
        }
        // Moves the cursor past the old elements without output, so that the next member starts at
        // the right place. The new elements below get no cursor: replacing three elements by one
        // writes count 1, and members that element leaves out become zero rather than values of
        // the old first element.
        for (SInt32 i = 0; i < currentCount; ++i)
            if (!Emit(element, nullptr, current, nullptr, where))
                return false;
        const SInt32 count = SInt32(value->size());
        Put(out, &count, 4);
        for (SInt32 i = 0; i < count; ++i)
            if (!Emit(element, &(*value)[size_t(i)], nullptr, out, where + "[" + std::to_string(i) + "]"))
                return false;
        return true;
    }

    bool EmitString(const TypeTree& node, const std::string& text, Cursor* current, std::vector<UInt8>* out,
                    const std::string& where)
    {
        // Steps over the old text by emitting the node with neither value nor output, which takes
        // its count, characters and padding as for an array.
        if (current && !Emit(node, nullptr, current, nullptr, where))
            return false;
        const SInt32 length = SInt32(text.size());
        Put(out, &length, 4);
        Put(out, text.data(), text.size());
        // The new text bypasses the array child, so the padding that child asks for is added here.
        // "hello" takes 4 + 5 = 9 bytes and is padded to 12.
        const bool aligned = !node.m_Children.empty() && (node.m_Children[0]->m_MetaFlag & kMetaAlignBytes);
        if (out && aligned)
            while (out->size() % 4)
                out->push_back(0);
        return true;
    }

    // A reference travels as the object's instance ID while the tool moves it.
    bool EmitReference(const TypeTree& node, const json* value, Cursor* current, std::vector<UInt8>* out,
                       const std::string& where)
    {
        size_t size = 0;
        for (const auto& child : node.m_Children)
            size += size_t(std::max(child->m_ByteSize, 0));
        // The instance ID pair written below is eight bytes, so a layout of another size would
        // shift everything after the reference.
        if (node.m_Children.size() != 2 || size != 8)
            return Fail(where, "has a reference layout the tool does not know");
        const UInt8* at = nullptr;
        if (!Current(current, size, at, where))
            return false;
        if (!value)
        {
            if (at)
                Put(out, at, size);
            else
            {
                const UInt8 zero[8] = {};
                Put(out, zero, size);
            }
            return true;
        }
        // "PPtr<$Class>" for classes scripts see, "PPtr<Class>" otherwise.
        std::string className = node.m_Type.substr(5, node.m_Type.size() - 6);
        if (!className.empty() && className[0] == '$')
            className.erase(0, 1);
        // The ID goes into the first half and the second half stays zero. A JSON null leaves both
        // halves zero, which clears the reference.
        SInt32 instanceID[2] = {0, 0};
        if (!value->is_null())
        {
            if (!value->is_string())
                return Fail(where, "must be the name of an object of class " + className + " of the bundle or null, got " + value->dump());
            Object* found = nullptr;
            if (!FindReference(value->get<std::string>(), className, found, where))
                return false;
            instanceID[0] = found->GetInstanceID();
        }
        Put(out, instanceID, size);
        return true;
    }

    // Resolves a name to exactly one object of the wanted class or a class derived from it. None
    // or several is an error, as picking one of several would be arbitrary.
    bool FindReference(const std::string& name, const std::string& className, Object*& found, const std::string& where)
    {
        std::vector<Object*> matches;
        // The duplicate test matters because the lookup may return a game object along with one of
        // its components, which the loop below would reach a second time.
        auto consider = [&](Object* object) {
            if (object && IsOfClassNamed(ScriptingWrapperFor(object), className) &&
                std::find(matches.begin(), matches.end(), object) == matches.end())
                matches.push_back(object);
        };
        for (Object* object : m_Lookup(name))
        {
            consider(object);
            // A component can be named through its game object, so a field of a component class
            // accepts the name of the object that carries it.
            if (auto* gameObject = dynamic_cast<Corva::GameObject*>(object))
                for (int i = 0; i < gameObject->GetComponentCount(); ++i)
                    consider(gameObject->GetComponentPtrAtIndex(i));
        }
        if (matches.empty())
            return Fail(where, "names '" + name + "', and no object or asset of the bundle by that name is of class " + className);
        if (matches.size() > 1)
            return Fail(where, "names '" + name + "', which " + std::to_string(matches.size()) + " objects of the bundle of class " +
                                   className + " carry");
        found = matches.front();
        return true;
    }

    bool EmitLeaf(const TypeTree& node, const json* value, Cursor* current, std::vector<UInt8>* out,
                  const std::string& where)
    {
        // The size limit also guards the eight-byte buffers below, which are filled according to
        // it.
        const size_t size = size_t(std::max(node.m_ByteSize, 0));
        if (size != 1 && size != 2 && size != 4 && size != 8)
            return Fail(where, "has a value layout (" + node.m_Type + ") the tool does not know");
        const UInt8* at = nullptr;
        if (!Current(current, size, at, where))
            return false;
        if (!value)
        {
            if (at)
                Put(out, at, size);
            else
            {
                const UInt8 zero[8] = {};
                Put(out, zero, size);
            }
            return true;
        }
        const std::string& type = node.m_Type;
        if (type == "float" || type == "double")
        {
            if (!value->is_number())
                return Fail(where, "must be a number, got " + value->dump());
            const double number = value->get<double>();
            if (type == "float")
            {
                const float single = float(number);
                // Only overflow is refused: 1e39 is finite as a double but not as a float. Plain
                // rounding, as for 0.1, is accepted.
                if (std::isfinite(number) && !std::isfinite(single))
                    return Fail(where, "must fit a float, got " + value->dump());
                Put(out, &single, 4);
            }
            else
                Put(out, &number, 8);
            return true;
        }
        // Whole numbers: booleans as 0 or 1, the range from the type's name and size.
        long long whole = 0;
        // A field marked as boolean takes no numbers. An unmarked one-byte field takes true and
        // false as well as whole numbers.
        if ((node.m_MetaFlag & kBooleanLayoutFlag) && !value->is_boolean())
            return Fail(where, "must be true or false, got " + value->dump());
        if (value->is_boolean())
        {
            if (size != 1)
                return Fail(where, "must be a whole number, got " + value->dump());
            whole = value->get<bool>() ? 1 : 0;
        }
        else if (value->is_number_integer())
        {
            const bool isSigned = type.find("unsigned") == std::string::npos && type.rfind("UInt", 0) != 0 &&
                                  type != "bool" && type != "char";
            const int bits = int(size) * 8;
            // Must come before the signed conversion, which would turn a larger unsigned number
            // into a negative one.
            if (value->is_number_unsigned() && value->get<unsigned long long>() > (unsigned long long)std::numeric_limits<long long>::max())
                return Fail(where, "must fit " + std::to_string(bits) + " bits, got " + value->dump());
            whole = value->get<long long>();
            // A signed 2-byte field gets -32768 to 32767 and an unsigned one 0 to 65535. 64 bits
            // are handled apart because shifting a 64-bit value by its full width is undefined.
            // Unsigned 64-bit fields share the signed maximum as their upper limit.
            const long long low = isSigned ? (bits == 64 ? std::numeric_limits<long long>::min() : -(1ll << (bits - 1))) : 0;
            const long long high = bits == 64 ? std::numeric_limits<long long>::max()
                                              : (isSigned ? (1ll << (bits - 1)) - 1 : (1ll << bits) - 1);
            if (whole < low || whole > high)
                return Fail(where, "must be from " + std::to_string(low) + " to " + std::to_string(high) + ", got " +
                                       value->dump());
        }
        else
            return Fail(where, std::string(size == 1 ? "must be true, false or a whole number" : "must be a whole number") +
                                   ", got " + value->dump());
        // Little-endian, as the stream is.
        UInt8 bytes[8];
        // For a 2-byte field, -2 gives the bytes FE FF; going through unsigned keeps the two's
        // complement pattern.
        for (size_t i = 0; i < size; ++i)
            bytes[i] = UInt8((unsigned long long)whole >> (8 * i));
        Put(out, bytes, size);
        return true;
    }

    const ScriptFieldReferenceLookup& m_Lookup;
    std::string& m_Path;
    std::string& m_Error;
};

// The pointer belongs to the tree and is valid only while the root lives.
const TypeTree* FieldNode(const TypeTree& root, const std::string& name)
{
    for (const auto& child : root.m_Children)
        if (child->m_Name == name)
            return child.get();
    return nullptr;
}
} // namespace

// Gives the names in layout order, or an empty list when the behaviour has no managed instance to
// build the layout from.
std::vector<std::string> SerializedScriptFieldNames(MonoBehaviour& behaviour)
{
    std::vector<std::string> names;
    if (!behaviour.GetInstance())
        return names;
    TypeTree root;
    BuildFieldLayout(behaviour, root);
    for (const auto& child : root.m_Children)
        names.push_back(child->m_Name);
    return names;
}

// Fields are applied one after another and nothing is rolled back: when one fails, those handled
// before it keep their new values. The path stays empty for errors that concern the whole request
// and otherwise names the field or the member inside it.
bool SetScriptFields(MonoBehaviour& behaviour, const json& fields, const ScriptFieldReferenceLookup& lookup,
                     std::string& path, std::string& error)
{
    path.clear();
    MonoObject* instance = behaviour.GetInstance();
    const std::string className = behaviour.GetScriptClassName();
    if (!fields.is_object())
    {
        error = "must be an object of field values";
        return false;
    }
    if (!instance)
    {
        error = "cannot be set: the tool could make no instance of the script class " + className;
        return false;
    }
    MonoScriptCache* cache = behaviour.GetScriptCache();
    const ScriptFieldCommandList* reads = GetScriptFieldCommands(cache, kScriptFieldReadKey);
    const ScriptFieldCommandList* writes = GetScriptFieldCommands(cache, kScriptFieldWriteKey);
    if (!reads || !writes)
    {
        error = "cannot be set: the tool could not list the serialized fields of " + className;
        return false;
    }
    TypeTree root;
    BuildFieldLayout(behaviour, root);
    for (const auto& item : fields.items())
    {
        const std::string& name = item.key();
        const TypeTree* node = FieldNode(root, name);
        const ScriptFieldCommand *readFirst = nullptr, *readEnd = nullptr, *writeFirst = nullptr, *writeEnd = nullptr;
        // The name must be known to the layout and to both command lists, since the layout shapes
        // the bytes and the commands carry them in and out.
        if (!node || !FindFieldCommands(*reads, name, readFirst, readEnd) ||
            !FindFieldCommands(*writes, name, writeFirst, writeEnd))
        {
            std::string names;
            for (const auto& child : root.m_Children)
                names += (names.empty() ? "" : ", ") + child->m_Name;
            path = name;
            error = "is no serialized field of " + className + " (its fields: " + (names.empty() ? "none" : names) + ")";
            return false;
        }
        // Taken from the live instance right before the change, so members left out of the JSON
        // keep their present values.
        const std::vector<UInt8> before = WriteField(writeFirst, writeEnd, instance);
        Cursor current;
        current.bytes = &before;
        std::vector<UInt8> bytes;
        FieldBytes maker(lookup, path, error);
        if (!maker.Emit(*node, &item.value(), &current, &bytes, name))
            return false;
        // The engine reads the value in; written back it must be what was made, or the field
        // cannot hold it as given.
        if (!ReadField(readFirst, readEnd, instance, bytes) || WriteField(writeFirst, writeEnd, instance) != bytes)
        {
            path = name;
            error = "does not take " + item.value().dump() + " as the engine reads it into " + className;
            return false;
        }
    }
    return true;
}
