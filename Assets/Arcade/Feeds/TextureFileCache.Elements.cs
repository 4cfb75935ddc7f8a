// Look-ups in the parsed feeds: children by name, the first text node, and the attributes of an
// element's tag text.
using System;
using System.Collections;
using System.Text.RegularExpressions;

public partial class TextureFileCache
{
    static readonly Regex s_Attribute = new Regex(FeedNames.AttributePattern, RegexOptions.CultureInvariant);
    static readonly Regex s_Token = new Regex(FeedNames.TokenPattern, RegexOptions.CultureInvariant);

    // The tag text up to its first space; up to a line break that comes before that space; the
    // whole text when it has no space.
    public static string ElementName(string text)
    {
        if (text == null)
            return null;
        int space = text.IndexOf(' ');
        if (space < 0)
            return text;
        int lineBreak = text.IndexOf('\n');
        if (lineBreak >= 0 && lineBreak < space)
            return text.Substring(0, lineBreak);
        return text.Substring(0, space);
    }

    public static FlatXmlParser.Element FindChild(FlatXmlParser.Element element, string name)
    {
        if (element == null)
            return null;
        foreach (FlatXmlParser.Element child in element.children)
        {
            if (child.kind != FlatXmlParser.ElementKind.StartTag && child.kind != FlatXmlParser.ElementKind.EmptyTag)
                continue;
            if (string.Equals(ElementName(child.text), name, StringComparison.Ordinal))
                return child;
        }
        return null;
    }

    public static FlatXmlParser.Element FirstText(FlatXmlParser.Element element)
    {
        if (element == null)
            return null;
        foreach (FlatXmlParser.Element child in element.children)
            if (child.kind == FlatXmlParser.ElementKind.Text)
                return child;
        return null;
    }

    // The text of the element's first text node, or null.
    static string FirstTextOf(FlatXmlParser.Element element)
    {
        FlatXmlParser.Element text = FirstText(element);
        return text == null ? null : text.text;
    }

    // The attribute's tokens (name, then the value with its quotes).
    public static string[] AttributeTokens(string attribute)
    {
        MatchCollection found = s_Token.Matches(attribute);
        string[] tokens = new string[found.Count];
        for (int i = 0; i < found.Count; i++)
            tokens[i] = found[i].Value;
        return tokens;
    }

    public static string Unquote(string value)
    {
        if (value.Length >= 2 && value[0] == '"' && value[value.Length - 1] == '"')
            return value.Substring(1, value.Length - 2);
        return value;
    }

    // The element's attributes as found by the pattern; a repeated name keeps its last value.
    public static Hashtable ParseAttributes(FlatXmlParser.Element element)
    {
        Hashtable attributes = new Hashtable();
        if (element == null || element.text == null)
            return attributes;
        foreach (Match match in s_Attribute.Matches(element.text))
        {
            string[] tokens = AttributeTokens(match.Value);
            if (tokens.Length == 2)
                attributes[tokens[0]] = Unquote(tokens[1]);
        }
        return attributes;
    }
}
