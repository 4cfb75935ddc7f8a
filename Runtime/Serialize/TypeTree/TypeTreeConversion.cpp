/*
 * Walks the stored and the current tree together and appends the object's bytes in the current
 * layout to an output buffer. Convert handles one pair of nodes and recurses; Skip moves over a
 * stored node without writing, which is how the start of each later field is found. A field
 * without a stored match goes to WriteDefault. The first failure puts its text in the shared error
 * string, and false then travels up through every caller, ending the conversion.
 */
#include "Runtime/Serialize/TypeTree/TypeTreeConversion.h"

#include <cstring>

#include "Runtime/Serialize/Transfers/TransferFlags.h"
#include "Runtime/Serialize/TypeTree/NameConversions.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"

namespace
{
// Deeper trees than this come from damaged files, not from classes.
constexpr int kMaxDepth = 64;
// The running layout may add fields, never many times the stored bytes.
constexpr size_t kMaxGrowth = 16;
// Flat allowance on top of the factor, so small objects may still gain fields: 100 stored bytes
// may become 16 * 100 + 1048576 = 1050176.
constexpr size_t kMaxGrowthSlack = 1 << 20;

// An array node does not count as a leaf even when it has no children, so damaged array nodes
// reach the check in ReadCount.
bool IsLeaf(const TypeTree& node)
{
    return !node.m_IsArray && node.m_Children.empty();
}

// The conversion runs one way: the current type must be among the names the stored type converts
// to, not the reverse.
bool TypesMatch(const TypeTree& stored, const TypeTree& current)
{
    if (stored.m_Type == current.m_Type)
        return true;
    for (const char* converted : GetTypeNameConversions(stored.m_Type.c_str()))
        if (current.m_Type == converted)
            return true;
    return false;
}

// Array nodes are named after their role, not a field: a message names the field that holds them.
std::string Join(const std::string& path, const std::string& name)
{
    if (name == "Array")
        return path;
    return path.empty() ? name : path + "." + name;
}

// Works on one object. Positions are offsets into m_Bytes and must not exceed m_Size on entry to a
// method, because the checks compute m_Size - pos in unsigned arithmetic, which would wrap to a
// huge number otherwise.
class Converter
{
public:
    Converter(const UInt8* bytes, size_t size, std::vector<UInt8>& out, std::string& error)
        : m_Bytes(bytes), m_Size(size), m_Out(out), m_Error(error)
    {
    }

    // Moves pos past the stored node.
    bool Skip(const TypeTree& node, size_t& pos, const std::string& path, int depth)
    {
        if (depth > kMaxDepth)
            return Fail("field '" + path + "' is nested deeper than " + std::to_string(kMaxDepth) + " levels");
        if (node.m_IsArray)
        {
            SInt32 count = 0;
            if (!ReadCount(node, pos, path, count))
                return false;
            const TypeTree& element = *node.m_Children[1];
            // Elements of fixed size without padding are stepped over in one go. Others need a
            // walk each, since their length depends on their content or on the position they start
            // at.
            if (IsLeaf(element) && element.m_ByteSize > 0 && !(element.m_MetaFlag & kMetaAlignBytes))
            {
                // The product is taken in 64 bits, where a count and an element size of 31 bits
                // each cannot overflow. Three elements of 4 bytes advance pos by 12.
                const UInt64 bytes = (UInt64)count * (UInt64)element.m_ByteSize;
                if (bytes > m_Size - pos)
                    return Fail(FormatCount(path, count));
                pos += (size_t)bytes;
            }
            else
            {
                for (SInt32 i = 0; i < count; ++i)
                    if (!Skip(element, pos, path, depth + 1))
                        return false;
            }
        }
        else if (node.m_Children.empty())
        {
            if (node.m_ByteSize < 0 || (size_t)node.m_ByteSize > m_Size - pos)
                return Fail("field '" + path + "' runs past the " + std::to_string(m_Size) + " stored bytes");
            pos += (size_t)node.m_ByteSize;
        }
        else
        {
            for (const auto& child : node.m_Children)
                if (!Skip(*child, pos, Join(path, child->m_Name), depth + 1))
                    return false;
        }
        // Padding follows the node and counts from the object's start: an array of 5 one-byte
        // elements at 0 ends at 4 + 5 = 9, and an alignment mark moves pos on to 12.
        if (node.m_MetaFlag & kMetaAlignBytes)
            pos = (pos + 3) & ~(size_t)3;
        // Padding may carry pos past the end even when the data itself fitted; this check restores
        // the rule that pos stays within m_Size.
        if (pos > m_Size)
            return Fail("field '" + path + "' runs past the " + std::to_string(m_Size) + " stored bytes");
        return true;
    }

    // Appends the stored node at pos to the output in the shape of the current node. pos comes by
    // value, so the caller does not learn where the stored node ended and must use Skip for that.
    // storedName is the name the field had in the stored data, kept for the error text when a
    // rename led here.
    bool Convert(const TypeTree& stored, size_t pos, const TypeTree& current, const std::string& path,
                 const std::string& storedName, int depth)
    {
        if (depth > kMaxDepth)
            return Fail("field '" + path + "' is nested deeper than " + std::to_string(kMaxDepth) + " levels");
        // Array must meet array, leaf meet leaf and record meet record. Leaves must also agree in
        // size, since their bytes are copied without converting the value.
        const bool sameShape = stored.m_IsArray == current.m_IsArray && IsLeaf(stored) == IsLeaf(current);
        if (!sameShape || !TypesMatch(stored, current) ||
            (IsLeaf(current) && stored.m_ByteSize != current.m_ByteSize))
            return WrongType(stored, current, path, storedName);
        if (current.m_IsArray)
        {
            SInt32 count = 0;
            if (!ReadCount(stored, pos, path, count))
                return false;
            Write(&count, 4);
            const TypeTree& storedElement = *stored.m_Children[1];
            if (current.m_Children.size() < 2)
                return Fail("array field '" + path + "' of the running layout has no element");
            const TypeTree& element = *current.m_Children[1];
            for (SInt32 i = 0; i < count; ++i)
            {
                if (!Convert(storedElement, pos, element, path, storedName, depth + 1))
                    return false;
                // Steps by the stored element's length, which can differ from the number of bytes
                // just written for it.
                if (!Skip(storedElement, pos, path, depth + 1))
                    return false;
                // Elements that take no stored bytes but many running ones (fields the older
                // layout lacks) must not make a small file a huge object.
                if (m_Out.size() > kMaxGrowth * m_Size + kMaxGrowthSlack)
                    return Fail("field '" + path + "' would grow the object's " + std::to_string(m_Size) +
                                " stored bytes past " + std::to_string(kMaxGrowth * m_Size + kMaxGrowthSlack));
            }
        }
        else if (IsLeaf(current))
        {
            if (current.m_ByteSize < 0 || (size_t)current.m_ByteSize > m_Size - pos)
                return Fail("field '" + path + "' runs past the " + std::to_string(m_Size) + " stored bytes");
            Write(m_Bytes + pos, (size_t)current.m_ByteSize);
        }
        else
        {
            // Where each stored child begins: the stored order is the file's, not the running one.
            std::vector<size_t> starts;
            starts.reserve(stored.m_Children.size());
            // Every stored child is skipped in order, even one the current layout drops, because
            // each start depends on the lengths before it. With children of 4, 1 and 4 bytes, the
            // second of them aligned, the starts are 0, 4 and 8 from a pos of 0.
            size_t at = pos;
            for (const auto& child : stored.m_Children)
            {
                starts.push_back(at);
                if (!Skip(*child, at, Join(path, child->m_Name), depth + 1))
                    return false;
            }
            for (const auto& child : current.m_Children)
            {
                const std::string childPath = Join(path, child->m_Name);
                // The present name takes precedence; older names are tried in table order only
                // when it is missing, and the first one found is used.
                size_t index = FindChild(stored, child->m_Name.c_str());
                if (index == npos)
                    for (const char* older : GetFieldRenames(current.m_Type.c_str(), child->m_Name.c_str()))
                        if ((index = FindChild(stored, older)) != npos)
                            break;
                if (index == npos)
                {
                    WriteDefault(*child);
                    continue;
                }
                const TypeTree& match = *stored.m_Children[index];
                if (!Convert(match, starts[index], *child, childPath, match.m_Name, depth + 1))
                    return false;
            }
        }
        // Padding follows the current tree's marks and the output's own length, so it can differ
        // from the stored padding of the same field.
        if (current.m_MetaFlag & kMetaAlignBytes)
            m_Out.resize((m_Out.size() + 3) & ~(size_t)3, 0);
        return true;
    }

private:
    static constexpr size_t npos = (size_t)-1;

    static size_t FindChild(const TypeTree& node, const char* name)
    {
        for (size_t i = 0; i < node.m_Children.size(); ++i)
            if (node.m_Children[i]->m_Name == name)
                return i;
        return npos;
    }

    // On success pos stands at the first element and m_Children[1], the element's node, is known
    // to exist; callers index it without another check.
    bool ReadCount(const TypeTree& node, size_t& pos, const std::string& path, SInt32& count)
    {
        if (node.m_Children.size() < 2)
            return Fail("array field '" + path + "' is stored without an element");
        if (m_Size - pos < 4)
            return Fail("field '" + path + "' runs past the " + std::to_string(m_Size) + " stored bytes");
        // Copied rather than read through a cast pointer, since pos need not be a multiple of 4.
        memcpy(&count, m_Bytes + pos, 4);
        pos += 4;
        // Every stored element takes at least one byte, except empty records, which no class has.
        if (count < 0 || (UInt64)count > m_Size - pos)
            return Fail(FormatCount(path, count));
        return true;
    }

    std::string FormatCount(const std::string& path, SInt32 count) const
    {
        return "field '" + path + "' has " + std::to_string(count) + " elements, more than the stored bytes hold";
    }

    bool WrongType(const TypeTree& stored, const TypeTree& current, const std::string& path,
                   const std::string& storedName)
    {
        std::string why = path.empty() ? "the record '" + current.m_Type + "'" : "field '" + path + "'";
        if (storedName != current.m_Name)
            why += " (stored as '" + storedName + "')";
        const auto shape = [](const TypeTree& node) {
            return node.m_IsArray ? std::string(" array") : IsLeaf(node) ? " of " + std::to_string(node.m_ByteSize) + " bytes" : std::string(" record");
        };
        why += " has the stored type '" + stored.m_Type + "'" + shape(stored) + " where '" + current.m_Type + "'" +
               shape(current) + " is read";
        return Fail(why);
    }

    // Writes an absent field: a zero count for an array, zero bytes for a leaf, and the same for
    // each child of a record. A text is a record around an array, so it becomes four zero bytes. A
    // leaf of negative size adds nothing.
    void WriteDefault(const TypeTree& current)
    {
        if (current.m_IsArray)
        {
            const SInt32 zero = 0;
            Write(&zero, 4);
        }
        else if (current.m_Children.empty())
            m_Out.resize(m_Out.size() + (size_t)(current.m_ByteSize > 0 ? current.m_ByteSize : 0), 0);
        else
            for (const auto& child : current.m_Children)
                WriteDefault(*child);
        if (current.m_MetaFlag & kMetaAlignBytes)
            m_Out.resize((m_Out.size() + 3) & ~(size_t)3, 0);
    }

    void Write(const void* data, size_t size)
    {
        const UInt8* bytes = static_cast<const UInt8*>(data);
        m_Out.insert(m_Out.end(), bytes, bytes + size);
    }

    // Keeps the first reason and returns false, so that a caller can report and leave in one
    // statement.
    bool Fail(const std::string& why)
    {
        if (m_Error.empty())
            m_Error = why;
        return false;
    }

    const UInt8* m_Bytes;
    size_t m_Size;
    std::vector<UInt8>& m_Out;
    std::string& m_Error;
};
} // namespace

// bytes must not point into out, which is cleared before the first read and may reallocate while
// it grows. On failure out is empty and error holds the reason; on success error is empty.
bool ConvertToCurrentLayout(const TypeTree& stored, const UInt8* bytes, size_t size, const TypeTree& current,
                            std::vector<UInt8>& out, std::string& error)
{
    out.clear();
    error.clear();
    Converter converter(bytes, size, out, error);
    if (!converter.Convert(stored, 0, current, std::string(), stored.m_Name, 0))
    {
        out.clear();
        return false;
    }
    return true;
}
