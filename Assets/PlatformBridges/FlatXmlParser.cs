// A minimal reader for the small XML feeds the scene scripts download: tags are found by their angle
// brackets and classified by their leading or trailing mark, the raw text inside each tag is kept
// (attributes are the callers' business), and text is kept only for an element that holds nothing
// else. Malformed text never raises: the parse ends where a bracket is missing and the elements found
// so far are returned.
using System.Collections.Generic;

public class FlatXmlParser
{
    // The feeds come off the network: more open elements than this end the parse there, so that a
    // hostile text cannot exhaust the stack.
    public const int MaxOpenElements = 256;

    public enum ElementKind
    {
        None = 0,
        Document = 1,
        Declaration = 2,
        StartTag = 3,
        EndTag = 4,
        EmptyTag = 5,
        Comment = 6,
        Text = 7,
    }

    public class Element
    {
        public string text;
        public List<Element> children = new List<Element>();
        public ElementKind kind;

        public Element()
        {
        }

        public Element(ElementKind kind)
        {
            this.kind = kind;
        }
    }

    public string source;

    public FlatXmlParser(string source)
    {
        this.source = source;
    }

    public Element Parse()
    {
        Element document = new Element(ElementKind.Document);
        if (source == null)
            return document;
        int open;
        int close = -1;
        while (true)
        {
            Element element = ParseElement(close + 1, 0, out open, out close);
            if (element == null)
                break;
            document.children.Add(element);
            if (close <= 0)
                break;
        }
        return document;
    }

    // One tag from start on, a start tag with all of its content. close is the position of the last
    // bracket consumed, or -1 when the text ran out inside the element (which ends the whole parse,
    // rather than reading the unclosed element's content again as its siblings).
    Element ParseElement(int start, int depth, out int open, out int close)
    {
        open = -1;
        close = -1;
        if (start < 0 || start >= source.Length)
            return null;
        int tagOpen = source.IndexOf('<', start);
        if (tagOpen < 0)
            return null;
        int tagClose = source.IndexOf('>', tagOpen);
        if (tagClose < 0)
            return null;
        open = tagOpen;
        close = tagClose;

        Element element = new Element();
        element.text = source.Substring(tagOpen + 1, tagClose - tagOpen - 1).Trim();
        element.kind = Classify(element.text);
        switch (element.kind)
        {
            case ElementKind.Declaration:
            case ElementKind.Comment:
                return element;
            case ElementKind.EndTag:
                element.text = element.text.Substring(1);
                return element;
            case ElementKind.EmptyTag:
                element.text = element.text.Substring(0, element.text.Length - 1);
                return element;
        }

        if (depth + 1 >= MaxOpenElements)
        {
            close = -1;
            return element;
        }

        int childOpen;
        int childClose;
        Element child = ParseElement(tagClose + 1, depth + 1, out childOpen, out childClose);
        if (child == null)
        {
            close = -1;
            return element;
        }
        if (child.kind == ElementKind.EndTag)
        {
            string content = source.Substring(tagClose + 1, childOpen - tagClose - 1).Trim();
            if (content.Length > 0)
            {
                Element textElement = new Element(ElementKind.Text);
                textElement.text = content;
                element.children.Add(textElement);
            }
            element.children.Add(child);
            close = childClose;
            return element;
        }
        while (true)
        {
            element.children.Add(child);
            if (childClose < 0)
            {
                close = -1;
                return element;
            }
            if (child.kind == ElementKind.EndTag)
            {
                close = childClose;
                return element;
            }
            child = ParseElement(childClose + 1, depth + 1, out childOpen, out childClose);
            if (child == null)
            {
                close = -1;
                return element;
            }
        }
    }

    // The tests run in the order declaration, comment, end, empty: "/x/" is an end tag.
    static ElementKind Classify(string tagText)
    {
        if (tagText.StartsWith("?", System.StringComparison.Ordinal))
            return ElementKind.Declaration;
        if (tagText.StartsWith("!--", System.StringComparison.Ordinal))
            return ElementKind.Comment;
        if (tagText.StartsWith("/", System.StringComparison.Ordinal))
            return ElementKind.EndTag;
        if (tagText.EndsWith("/", System.StringComparison.Ordinal))
            return ElementKind.EmptyTag;
        return ElementKind.StartTag;
    }
}
