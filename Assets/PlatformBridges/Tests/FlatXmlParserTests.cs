// The feed reader: sources and the element trees they give, the malformed texts a download can bring
// (the elements found so far, the nesting bounded), and a feed read the way the picture cache reads it.
using System.Collections.Generic;
using System.Text;
using CorvaTests;

namespace PlatformBridgeTests
{
    public static class FlatXmlParserTests
    {
        // A tree as short text: kind number, the text in quotes, children in brackets when any.
        static string Shape(FlatXmlParser.Element element)
        {
            StringBuilder text = new StringBuilder();
            text.Append((int)element.kind);
            if (element.text != null)
                text.Append('\'').Append(element.text).Append('\'');
            if (element.children.Count > 0)
            {
                text.Append('[');
                for (int i = 0; i < element.children.Count; i++)
                {
                    if (i > 0)
                        text.Append(',');
                    text.Append(Shape(element.children[i]));
                }
                text.Append(']');
            }
            return text.ToString();
        }

        // Source in; the document's shape out. Kinds: 1 document, 2 declaration, 3 start, 4 end,
        // 5 empty, 6 comment, 7 text.
        static readonly string[,] s_Sources =
        {
            { "", "1" },
            { "no tags at all", "1" },
            { "<?xml version=\"1.0\"?>", "1[2'?xml version=\"1.0\"?']" },
            { "<!-- note -->", "1[6'!-- note --']" },
            { "<a>x</a>", "1[3'a'[7'x',4'a']]" },
            { "<a>  \n x y \t</a>", "1[3'a'[7'x y',4'a']]" },
            // white space only: no text child, only the end tag
            { "<a>   </a>", "1[3'a'[4'a']]" },
            { "<a></a>", "1[3'a'[4'a']]" },
            // text between child elements is dropped
            { "<a>one<b/>two<c>3</c>four</a>", "1[3'a'[5'b',3'c'[7'3',4'c'],4'a']]" },
            // attributes stay in the tag's text
            { "<item id=\"7\" name='x'>v</item>", "1[3'item id=\"7\" name='x''[7'v',4'item']]" },
            // trimming happens before the mark comes off
            { "<br />", "1[5'br ']" },
            { "<a>t</ a>", "1[3'a'[7't',4' a']]" },
            { "< a >t</a >", "1[3'a'[7't',4'a']]" },
            // the slash at the front wins: an end tag
            { "</x/>", "1[4'x/']" },
            { "<?x/>", "1[2'?x/']" },
            { "<!--/-->", "1[6'!--/--']" },
            // any end tag closes the innermost element
            { "<a><b>x</c></d>", "1[3'a'[3'b'[7'x',4'c'],4'd']]" },
            // a closing bracket inside a comment ends it early; the rest up to the next tag is skipped
            { "<!-- a > b --><c/>", "1[6'!-- a',5'c']" },
            { "<?xml?><!--c--><r><s/><t>1</t></r><u/>", "1[2'?xml?',6'!--c--',3'r'[5's',3't'[7'1',4't'],4'r'],5'u']" },
            // malformed: what was found up to the fault
            { "<a><b>x</b>", "1[3'a'[3'b'[7'x',4'b']]]" },
            { "<a>text", "1[3'a']" },
            { "<a><b", "1[3'a']" },
            { "<a/><b", "1[5'a']" },
            { "a>b</c>", "1[4'c']" },
            { "<a>b<", "1[3'a']" },
            // an unclosed element's content is not read again as its siblings
            { "<a><b/><c/>", "1[3'a'[5'b',5'c']]" },
            { "<>", "1[3'']" },
            { "</>", "1[4'']" },
        };

        [CorvaTest]
        public static void SourcesGiveTheirElementTrees()
        {
            List<string> wrong = new List<string>();
            for (int i = 0; i < s_Sources.GetLength(0); i++)
            {
                string source = s_Sources[i, 0];
                string got = Shape(new FlatXmlParser(source).Parse());
                if (got != s_Sources[i, 1])
                    wrong.Add(source + " -> " + got + " (want " + s_Sources[i, 1] + ")");
            }
            Assert.Equal("", string.Join("\n", wrong.ToArray()));
        }

        [CorvaTest]
        public static void ElementsStartUnclassifiedWithAnEmptyChildList()
        {
            FlatXmlParser.Element plain = new FlatXmlParser.Element();
            Assert.Equal(0, (int)plain.kind);
            Assert.True(plain.children != null && plain.children.Count == 0, "children never null");
            FlatXmlParser.Element text = new FlatXmlParser.Element(FlatXmlParser.ElementKind.Text);
            Assert.Equal(7, (int)text.kind);
            Assert.Equal(0, text.children.Count);
            Assert.Equal("x", new FlatXmlParser("x").source, "the source is kept");
            Assert.Equal("1", Shape(new FlatXmlParser(null).Parse()), "no source: an empty document");
        }

        static int Depth(FlatXmlParser.Element element)
        {
            int depth = 0;
            while (element.children.Count > 0)
            {
                element = element.children[0];
                depth++;
            }
            return depth;
        }

        // Nesting a hostile feed could bring: the parse stops at the bound instead of overflowing.
        [CorvaTest]
        public static void DeepNestingEndsAtTheBoundOfOpenElements()
        {
            StringBuilder deep = new StringBuilder();
            for (int i = 0; i < 100000; i++)
                deep.Append("<n>");
            FlatXmlParser.Element document = new FlatXmlParser(deep.ToString()).Parse();
            Assert.Equal(1, document.children.Count, "one top element");
            Assert.Equal(FlatXmlParser.MaxOpenElements, Depth(document), "open elements below the document");
            Assert.Equal(256, FlatXmlParser.MaxOpenElements);

            // Exactly at the bound and closed: read whole.
            StringBuilder atBound = new StringBuilder();
            for (int i = 0; i < 255; i++)
                atBound.Append("<n>");
            atBound.Append("<leaf/>");
            for (int i = 0; i < 255; i++)
                atBound.Append("</n>");
            atBound.Append("<after/>");
            document = new FlatXmlParser(atBound.ToString()).Parse();
            Assert.Equal(2, document.children.Count, "the sibling after the deep element is read");
            Assert.Equal(256, Depth(document), "255 start tags and the leaf");
        }

        static FlatXmlParser.Element FindChild(FlatXmlParser.Element element, string name)
        {
            if (element == null)
                return null;
            foreach (FlatXmlParser.Element child in element.children)
            {
                if (child.kind != FlatXmlParser.ElementKind.StartTag && child.kind != FlatXmlParser.ElementKind.EmptyTag)
                    continue;
                string text = child.text;
                int space = text.IndexOf(' ');
                string childName = space < 0 ? text : text.Substring(0, space);
                if (childName == name)
                    return child;
            }
            return null;
        }

        static string FirstText(FlatXmlParser.Element element)
        {
            if (element == null)
                return null;
            foreach (FlatXmlParser.Element child in element.children)
                if (child.kind == FlatXmlParser.ElementKind.Text)
                    return child.text;
            return null;
        }

        // The scene feed as the picture cache walks it: a top element, sections, entries named by
        // their whole tag text, their picture address and link in text children.
        [CorvaTest]
        public static void AFeedIsReadAsThePictureCacheReadsIt()
        {
            string feed =
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
                "<!-- scene feed -->\n" +
                "<feed>\n" +
                "  <links>\n" +
                "    <PosterLeft>\n" +
                "      <image>http://example.invalid/left.png</image>\n" +
                "      <link>http://example.invalid/a?b=1&amp;c=2</link>\n" +
                "    </PosterLeft>\n" +
                "    <PosterRight><image>http://example.invalid/right.png</image></PosterRight>\n" +
                "  </links>\n" +
                "  <config version=\"3\" mode=\"full\"/>\n" +
                "  <texts><text4>Play now</text4><text5></text5></texts>\n" +
                "</feed>\n";
            FlatXmlParser.Element root = new FlatXmlParser(feed).Parse();
            FlatXmlParser.Element top = FindChild(root, "feed");
            Assert.True(top != null, "top element");
            FlatXmlParser.Element links = FindChild(top, "links");
            List<string> names = new List<string>();
            foreach (FlatXmlParser.Element entry in links.children)
                if (entry.kind == FlatXmlParser.ElementKind.StartTag)
                    names.Add(entry.text);
            Assert.Equal("PosterLeft,PosterRight", string.Join(",", names.ToArray()));
            Assert.Equal("http://example.invalid/left.png", FirstText(FindChild(FindChild(links, "PosterLeft"), "image")));
            Assert.Equal("http://example.invalid/a?b=1&amp;c=2", FirstText(FindChild(FindChild(links, "PosterLeft"), "link")),
                "entities are not decoded");
            Assert.Equal(null, FindChild(FindChild(links, "PosterRight"), "link"), "no link");
            FlatXmlParser.Element config = FindChild(top, "config");
            Assert.Equal(FlatXmlParser.ElementKind.EmptyTag, config.kind);
            Assert.Equal("config version=\"3\" mode=\"full\"", config.text, "attributes for the caller's pattern");
            FlatXmlParser.Element texts = FindChild(top, "texts");
            Assert.Equal("Play now", FirstText(FindChild(texts, "text4")));
            Assert.Equal(null, FirstText(FindChild(texts, "text5")), "empty: no text child");
            Assert.Equal(3, root.children.Count, "declaration, comment, top element");
        }
    }
}
