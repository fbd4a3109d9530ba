// What the line feeding leaves out of a text for the XML parser: every
// text gives the handlers the same elements, attributes, errors and lines
// as the whole text fed to the parser line by line, and a text of long
// comments, instructions or character data costs the parser next to
// nothing.

#include <QtTest>

#include "design/records/static_tables.h"
#include "design/stored/read_attribute_names.h"
#include "design/stored/stored_file.h"
#include "design/stored/stored_limits.h"
#include "design/stored/xml_feed_filter.h"
#include "design/stored/xml_line_feed.h"
#include "stored/attribute_value_tracker.h"
#include "support/test_support.h"

QT_WARNING_DISABLE_DEPRECATED

namespace {

// What the reader's handlers use, each with the line it came at; an element
// named "refuse" is refused, as a handler refuses an element.
class recorder : public QXmlDefaultHandler {
public:
    explicit recorder(bool stop_at_error) : stop_at_error(stop_at_error) {}

    bool startElement(const QString &, const QString &, const QString &name, const QXmlAttributes &attributes) override
    {
        // No deeper element reaches the parser: the text ends at its tag.
        if (reference && ++depth > xml_feed_depth_max) {
            records << QStringLiteral("%1 error %2").arg(line).arg(nesting_too_deep_message());
            cut = 1;
            return false;
        }
        QString record = QStringLiteral("%1 <%2").arg(line).arg(name);
        // The value of an attribute that the element's reader does not ask
        // for is never used.
        const QByteArray element_name = name.toUtf8();
        const int element = read_element_of(element_name.constData(), element_name.size());
        for (int i = 0; i < attributes.count(); ++i) {
            const QString name = attributes.qName(i);
            const QByteArray bytes = name.toUtf8();
            int bound = 0;
            if (attribute_read(element, bytes.constData(), bytes.size(), bound))
                record += QStringLiteral(" %1=[%2]").arg(name, attributes.value(i));
            else
                record += QStringLiteral(" %1").arg(name);
        }
        records << record;
        if (name == QLatin1String("refuse"))
            return stop();
        return true;
    }
    bool endElement(const QString &, const QString &, const QString &name) override
    {
        --depth;
        records << QStringLiteral("%1 </%2").arg(line).arg(name);
        return true;
    }
    bool fatalError(const QXmlParseException &exception) override
    {
        if (cut)
            return false;
        records << QStringLiteral("%1 error %2").arg(line).arg(exception.message());
        return stop();
    }
    QString errorString() const override { return QStringLiteral("refused"); }

    QStringList records;
    int line = 0;
    quint8 stopped = 0;
    // The reference's own bound on the nesting, and where it ended the text.
    bool reference = false;
    int depth = 0;
    quint8 cut = 0;
    QString current_line;

private:
    bool stop()
    {
        if (stop_at_error)
            stopped = 1;
        return false;
    }
    bool stop_at_error;
};

// The records of a parser set as the reader sets it.
struct recorded_read {
    explicit recorded_read(bool stop_at_error) : handler(stop_at_error)
    {
        reader.setContentHandler(&handler);
        reader.setErrorHandler(&handler);
        reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespaces"), false);
        reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespace-prefixes"), true);
    }
    recorder handler;
    QXmlSimpleReader reader;
    QXmlInputSource input;
};

// The reference: the whole text fed line by line as the reader always fed
// it, each line without its line feed and cut at a NUL byte, the line feed
// given where it stands in an attribute value, the text ended at the first
// element deeper than the parser is given.
QStringList reference_records(const QByteArray &text, bool stop_at_error, bool finish)
{
    recorded_read r(stop_at_error);
    r.handler.reference = true;
    r.input.setData(QString());
    r.reader.parse(&r.input, true);
    attribute_value_tracker tracker;
    const QList<QByteArray> lines = text.split('\n');
    // The characters are those of the whole text decoded at once, which
    // takes a byte-order mark at its start for the encoding's.
    const QStringList decoded = QString::fromUtf8(text.constData(), text.size()).split(QLatin1Char('\n'));
    if (decoded.size() != lines.size())
        qFatal("a line feed decoded as part of another character");
    // A final line feed ends the last line; no empty line follows it.
    const int count = text.isEmpty() || text.endsWith('\n') ? lines.size() - 1 : lines.size();
    for (int i = 0; i < count && !r.handler.stopped && !r.handler.cut; ++i) {
        QByteArray bytes = lines[i];
        const int nul = bytes.indexOf('\0');
        if (nul >= 0)
            bytes.truncate(nul);
        ++r.handler.line;
        QString line = decoded[i];
        const int nul_character = line.indexOf(QChar(0));
        if (nul_character >= 0)
            line.truncate(nul_character);
        tracker.feed(bytes.constBegin(), bytes.constEnd());
        if (i + 1 < lines.size() && tracker.in_value())
            line += QLatin1Char('\n');
        r.input.setData(line);
        r.reader.parseContinue();
    }
    if (finish && !r.handler.stopped && !r.handler.cut)
        r.reader.parseContinue();
    return r.handler.records;
}

QStringList fed_records(const QByteArray &text, bool stop_at_error, bool finish, int piece_max)
{
    recorded_read r(stop_at_error);
    feed_xml_lines(r.reader, r.input, text, r.handler.line, r.handler.current_line, r.handler.stopped, finish,
                   piece_max);
    return r.handler.records;
}

// An input source that counts the characters handed to the parser.
class counted_input : public QXmlInputSource {
public:
    void setData(const QString &data) override
    {
        handed += data.size();
        ++calls;
        longest = std::max(longest, data.size());
        QXmlInputSource::setData(data);
    }
    qint64 handed = 0;
    int calls = 0;
    int longest = 0;
};

const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE r>\n";

// A document of the lines given in a root, one element of two attributes
// before them and one after.
QByteArray doc(const QByteArray &body)
{
    return head + "<r a=\"1\">\n  <e b=\"x\" c='y'/>\n" + body + "\n  <f/>\n</r>\n";
}

void compare_all_ways(const QByteArray &text)
{
    const QStringList whole = reference_records(text, true, true);
    for (const int piece : {xml_feed_piece_max, 4, 7}) {
        QCOMPARE(fed_records(text, true, true, piece), whole);
        // As the library browser reads, going on after an error and taking
        // what it finds up to where the text breaks off.
        QCOMPARE(fed_records(text, false, false, piece), reference_records(text, false, false));
    }
}

}  // namespace

class tst_xml_feed_filter : public QObject {
    Q_OBJECT
private slots:
    void texts_read_as_when_fed_whole_data();
    void texts_read_as_when_fed_whole();
    void random_texts_read_as_when_fed_whole();
    void random_texts_of_long_runs_read_as_when_fed_whole();
    void random_texts_of_byte_order_marks_read_as_decoded_whole();
    void stored_files_read_as_when_fed_whole();
    void what_the_handlers_never_use_is_not_handed_data();
    void what_the_handlers_never_use_is_not_handed();
    void a_value_of_many_lines_is_handed_in_pieces();
    void a_value_past_its_bound_is_handed_cut_data();
    void a_value_past_its_bound_is_handed_cut();
};

void tst_xml_feed_filter::texts_read_as_when_fed_whole_data()
{
    QTest::addColumn<QByteArray>("text");
    const QByteArray plain = doc("  <g/>");
    QTest::newRow("no comment") << plain;
    struct comment_case {
        const char *name;
        QByteArray body;
    };
    const comment_case comments[] = {
        {"comment", "<!-- a comment -->"},
        {"empty comment", "<!---->"},
        {"comment of one hyphen", "<!-- - -->"},
        {"comment over lines", "<!-- one\n two\n\n three -->"},
        {"comment ending at a line start", "<!-- one\n--> <g/>"},
        {"comment ending in a hyphen, then the end on the next line", "<!-- one -\n-> <g/>"},
        {"comment ending in two hyphens, then > on the next line", "<!-- one --\n> <g/>"},
        {"comment of -> and --> split", "<!--->\n-->"},
        {"comment opened as <!-->", "<!--> still in -->"},
        {"comment holding --", "<!-- a -- b -->"},
        {"comment holding -- over two lines", "<!-- a -\n- b -->\n<refuse/>"},
        {"comment holding -- at a line end", "<!-- a --\n b -->"},
        {"comment ending in --->", "<!-- a --->"},
        {"comment of four hyphens", "<!-------->"},
        {"nested-looking comments", "<!-- <!-- inner --> -->"},
        {"comment holding markup and quotes", "<!-- <g a=\"1\"/> ' \" ]]> <?p?> <![CDATA[ -->"},
        {"comment holding characters beyond ASCII", "<!-- \xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80 -->"},
        {"comment in a tag", "<g <!-- c --> a=\"1\"/>"},
        {"comment open as <!-", "<!- x -->"},
        {"comment then an element refused", "<!-- a\n b\n -->\n\n<refuse a=\"1\"/>"},
        {"comment then a value over lines", "<!-- a --><g v=\"one\ntwo\n  three\"/>"},
        {"comment markers in values", "<g v=\"--&gt;\" w='&lt;!-- x' y=\"a-->b\" z=\"<!--\"/>"},
        {"comment markers in CDATA", "<![CDATA[<!-- x -->]]>"},
        {"comment markers in a value over lines", "<g v=\"<!--\n-->\"/>"},
        {"comment after an element on its line", "<g/><!-- c --><h/>"},
        {"many comments on a line", "<!--a--><!--b--><g/><!--c-->"},
        {"comment with a NUL byte", QByteArray("<!-- a \0 b\n -->", 15)},
        {"comment never ended", "<!-- a "},
    };
    for (const comment_case &c : comments)
        QTest::newRow(c.name) << doc(c.body);
    QTest::newRow("comment before the declaration") << "<!-- c -->" + plain;
    QTest::newRow("comment before the declaration on a line of its own") << "<!-- c -->\n" + plain;
    QTest::newRow("comments before and after the root") << head + "<!-- a -->\n<r/>\n<!-- b\n -->\n";
    QTest::newRow("comment never ended after the root") << plain + "<!-- a\n b";
    QTest::newRow("comment ended by a hyphen at the end") << plain + "<!-- a -";
    QTest::newRow("end tag in a comment after the root") << plain + "<!-- </r> -->";
    QTest::newRow("-- after the root's comment") << plain + "<!-- a -- -->";
    QTest::newRow("comment in the internal subset") << QByteArray(
        "<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n<!-- a > ] -->\n<!ELEMENT r ANY>\n]>\n<r v=\"1\n2\"/>\n");
    QTest::newRow("DOCTYPE quoting > and [")
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE r SYSTEM \"a>[b\">\n<!-- c --><r/>\n");

    struct text_case {
        const char *name;
        QByteArray body;
    };
    const text_case others[] = {
        {"processing instruction", "<?p a body ?>"},
        {"processing instruction without a body", "<?p?>"},
        {"processing instruction over lines", "<?p one\ntwo ?\n>\n<refuse/>"},
        {"processing instruction of question marks", "<?p a ?"
                                                     "? b ?"
                                                     "?>"},
        {"processing instruction holding markup", "<?p <g/> <!-- ' \" ?>"},
        {"processing instruction without a target", "<? p?>"},
        {"processing instruction named xml", "<?xml version=\"1.0\"?>"},
        {"processing instruction named XmL", "<?XmL x?>"},
        {"processing instruction named xml-stylesheet", "<?xml-stylesheet href=\"a\"?>"},
        {"processing instruction named xm", "<?xm x?>"},
        {"processing instruction never ended", "<?p a ?"},
        {"text", "some text\n  and more text <g/> text"},
        {"text with references", "a &amp; b &lt; &#65; &#x42; c"},
        {"unknown entity", "a &nbsp; b"},
        {"lone ampersand", "a & b"},
        {"reference over two lines", "a &am\np; b"},
        {"reference to a control character", "a &#1; b"},
        {"control character", "a \x01 b"},
        {"]]> in text", "a ]]> b"},
        {"]]]> in text", "a ]]]> b"},
        {"] ]> in text", "a ] ]> b ]] > c"},
        {"]] and > on two lines", "a ]]\n> b"},
        {"]]> after an element and empty lines", "<g/>\n\n]]>"},
        {"]]> after an element and lines of blanks", "<g/>\n  \n\t\n]]>"},
        {"]]> after an element and blanks on its line", "<g/>\n  ]]>"},
        {"] and ]> after an element, apart", "<g/>]\n \n]>"},
        {"]]> after an element", "<g/>]]> <g/>]]]> x"},
        {"]]]> after an element", "<g/>]]]>"},
        {"]]> after text after an element", "<g/>x]]>"},
        {"]]> after an end tag", "<g></g>]]>\n<g></g>\n]]\n]>"},
        {"]]> after a comment", "<!-- c -->]]><!-- c -->]]]>"},
        {"]]> after text after a comment", "<!-- c --> ]]>"},
        {"]]> after an instruction", "<?p?>]]><?p x?>]]]>"},
        {"]]> after a reference", "&amp;]]>&lt;]]]>"},
        {"]]> after text after a reference", "&amp;x]]>"},
        {"]]> after CDATA", "<![CDATA[x]]>]]>"},
        {"]]> in a child", "<g>]]></g>"},
        {"]]> after a child's text", "<g>x</g>]>]]>"},
        {"> in text", "a > b"},
        {"tabs and carriage returns", "\t<g/>\r\n\t\t<h a=\"1\"\t/>\r"},
        {"CDATA", "<![CDATA[ a < b & c ]] > ]]]>"},
        {"CDATA over lines", "<![CDATA[ one\ntwo ]\n]> <g/>"},
        {"CDATA holding --", "<![CDATA[ -- ]]>"},
        {"CDATA opened wrongly", "<![CDATX[ a ]]>"},
        {"CDATA opened over lines", "<![CD\nATA[ a ]]>"},
        {"CDATA never ended", "<![CDATA[ a ]]"},
        {"declaration in an element", "<!DOCTYPE x>"},
        {"end tag of another element", "</q>"},
        {"empty element closed with a blank", "<g / >"},
        {"start tag over lines", "<g\na=\"1\"\n b='2\n3'/>"},
        {"value holding > and /", "<g a=\"x/>y\" b='>'/>"},
        {"a NUL byte cutting a line", QByteArray("<g a=\"1\"/>\0<h/>\n<i/>", 20)},
        {"characters beyond ASCII", "\xc3\xa9t\xc3\xa9 <g a=\"\xe2\x82\xac\"/> \xf0\x9f\x98\x80"},
    };
    for (const text_case &c : others)
        QTest::newRow(c.name) << doc(c.body);
    // Elements as deep as the parser is given them, and one deeper: the text
    // ends at the deeper one's tag.
    const QByteArray four = QByteArray("<g>").repeated(xml_feed_depth_max - 1);
    const QByteArray four_closed = QByteArray("</g>").repeated(xml_feed_depth_max - 1);
    const text_case nestings[] = {
        {"nested as deep as given", four + four_closed},
        {"nested one deeper", four + "<h>" + "</h>" + four_closed},
        {"nested one deeper, empty", four + "<h/>" + four_closed},
        {"nested one deeper, the tag over lines", four + "\n<h\n a=\"1\n/>\"\n/\n>" + four_closed},
        {"nested one deeper, a value holding / and >", four + "<h a='/>' b=\">\">"},
        {"nested one deeper after levels closed", four + four_closed + four + "<h>"},
        {"nested one deeper behind a comment", four + "<!-- <h> -->\n<h><i>"},
        {"nested one deeper after a refused element", four + "<refuse/><h>"},
        {"nested one deeper in a second root", "</r><r>" + four + "<h>"},
        {"nested a hundred deeper", four + QByteArray("<h>").repeated(100)},
    };
    for (const text_case &c : nestings)
        QTest::newRow(c.name) << doc(c.body);
    // U+FEFF starting the text is the encoding's; anywhere else it is a
    // character of the text, at the start of a line or a piece too.
    const QByteArray mark = "\xEF\xBB\xBF";
    QTest::newRow("byte-order mark starting the text") << mark + plain;
    QTest::newRow("two byte-order marks starting the text") << mark + mark + plain;
    QTest::newRow("byte-order mark after an empty first line") << "\n" + mark + plain;
    QTest::newRow("byte-order mark starting a line before the root") << head + mark + "<r/>\n";
    QTest::newRow("byte-order mark starting a value") << doc("<g v=\"" + mark + "x\" w='" + mark + "'/>");
    QTest::newRow("byte-order marks filling a value") << doc("<g v=\"" + mark.repeated(12) + "\"/>");
    QTest::newRow("byte-order mark starting a value's line") << doc("<g v=\"a\n" + mark + "b\n" + mark + "\"/>");
    QTest::newRow("byte-order mark starting a line of text") << doc("x\n" + mark + "<g/>\n" + mark + "]]>");
    QTest::newRow("byte-order mark starting a line in a tag") << doc("<g\n" + mark + "v=\"1\"/>");
    // Long bodies, where the filter looks sixteen bytes at a time for what
    // may end them.
    const QByteArray dashes = QByteArray("-x").repeated(40);
    const text_case long_runs[] = {
        {"long comment of lone hyphens", "<!--" + dashes + "-->"},
        {"long comment with -- inside", "<!--" + dashes + "--x" + dashes + "-->"},
        {"long comment ending in a hyphen at a line end", "<!--" + dashes + "-\n->" + dashes + "-->"},
        {"long CDATA of lone brackets", "<![CDATA[" + QByteArray("]x").repeated(40) + "]]>"},
        {"long CDATA ending over a line", "<![CDATA[" + QByteArray(40, 'c') + "]\n]>"},
        {"long instruction of lone question marks", "<?p " + QByteArray("?x").repeated(40)
                                                        + "?"
                                                          "?>"},
        {"long character data then ]]>", QByteArray(40, 't') + "]]>"},
        {"long character data then ]] then > after plain", QByteArray(40, 't') + "]]" + QByteArray(20, 't') + ">"},
        {"long character data of > and ]", QByteArray("t>").repeated(30) + QByteArray("t]").repeated(30)},
        {"long blanks in a tag", "<g" + QByteArray(40, ' ') + "a=\"1\"" + QByteArray(40, ' ') + "/>"},
        {"blanks of every kind in a tag", "<g \t\r a \t= \r'1'\t\t/>"},
        {"blanks in a tag over lines", "<g   \n   a=\"1\"   \n\n   b='2'  \n  >"},
        {"blanks in a tag, then an error", "<g    a=\"1\"b=\"2\">"},
        {"blanks in a value kept", "<g a=\"  x   y  \"/>"},
        {"blanks in an end tag", "<g></g   >"},
    };
    for (const text_case &c : long_runs)
        QTest::newRow(c.name) << doc(c.body);
    // References the parser takes are dropped, the others are its to check.
    const text_case references[] = {
        {"predefined entities", "&lt;&gt;&amp;&quot;&apos; x"},
        {"character references", "&#65;&#x41;&#x1F600;&#9;&#10;&#13;&#0065;&#x0041;"},
        {"character references at the edges of what a text holds", "&#x20;&#xD7FF;&#xE000;&#xFFFD;&#x10000;&#x10FFFF;"},
        {"character references beyond what a text holds", "&#0;&#1;&#x1F;&#xD800;&#xFFFE;&#x110000;"},
        {"character reference of many digits", "&#00000065;&#12345678901;"},
        {"character reference in upper case", "&#X41;"},
        {"empty character references", "&#; &#x;"},
        {"entity without its semicolon", "&lt x"},
        {"entity at a line end", "&lt\n; x"},
        {"character reference at a line end", "&#6\n5; x"},
        {"references then ]]>", "&lt;]]> &#65;]]]>"},
        {"references beside a refused element", "&lt;<refuse/>&gt;"},
    };
    for (const text_case &c : references)
        QTest::newRow(c.name) << doc(c.body);
    // A value of many lines, and what the parser stops at in one.
    const QByteArray value_lines = QByteArray("a b\n").repeated(30);
    const text_case values[] = {
        {"value of many lines", "<g v=\"" + value_lines + "\"/>"},
        {"value of many lines, then < in it", "<g v=\"" + value_lines + "x<y\n" + value_lines + "\"/>"},
        {"value of many lines, then a bad reference in it", "<g v='" + value_lines + "&nbsp;\n" + value_lines + "'/>"},
        {"value of many lines, then a name given twice", "<g v=\"" + value_lines + "\" v=\"1\n" + value_lines + "\"/>"},
        {"value of many lines, a control character in one", "<g v=\"" + value_lines + "\x01\n" + value_lines + "\"/>"},
        {"value of many lines, the other quote in it", "<g v=\"" + value_lines + "'\n" + value_lines + "\"/>"},
        {"value of many lines, then the tag's end", "<g v=\"" + value_lines + "\"\n/>\n<refuse/>"},
        {"value of many empty lines", "<g v=\"" + QByteArray(40, '\n') + "\"/>"},
    };
    for (const text_case &c : values)
        QTest::newRow(c.name) << doc(c.body);
    QTest::newRow("value of many lines never ended") << head + "<r>\n<g v=\"" + value_lines;
    QTest::newRow("blanks before the declaration") << "  " + plain;
    QTest::newRow("blank line before the declaration") << "\n" + plain;
    QTest::newRow("blanks between the top-level items")
        << QByteArray("<?xml version=\"1.0\"?>  \t\n\n <!DOCTYPE r>  \n <r/>  \t\n \n");
    QTest::newRow("text before the root") << head + "text <r/>\n";
    QTest::newRow("text after the root") << plain + "  text\n";
    QTest::newRow("a tab after the root") << plain + "\t\n";
    // The parser takes an empty line after the root for the end of the
    // text, but not a line of blanks or of a comment.
    QTest::newRow("a line of blanks after the root, then an element") << plain + " \t \n<f/>\n";
    QTest::newRow("an empty line after the root, then an element") << plain + "\n<f/>\n";
    QTest::newRow("a comment after the root, then an element") << plain + "<!-- c -->\n<f/>\n";
    QTest::newRow("a line of a comment after the root, then an element") << plain + "<!-- c\n c\n c -->\n<f/>\n";
    QTest::newRow("an instruction after the root, then an element") << plain + "<?p\n x ?>\n<f/>\n";
    QTest::newRow("a comment over lines after the root, then an element") << plain + "<!-- a\n b -->\n<f/>\n";
    QTest::newRow("a comment over lines and a blank after the root, then an element")
        << plain + "<!-- a\n b --> \t\n<f/>\n";
    QTest::newRow("an instruction over lines and a blank after the root, then an element")
        << plain + "<?p a\n b ?> \n<f/>\n";
    QTest::newRow("an empty line in a comment after the root") << plain + "<!-- a\n\n b -->\n<f/>\n";
    QTest::newRow("lines of a comment after the root") << plain + "<!-- a\n b\n c\n\td\n -->  <f/>\n";
    QTest::newRow("lines of blanks after the root") << plain + " \n\t\n  <!-- a -->  \n <f/>\n";
    QTest::newRow("empty lines in the prolog")
        << QByteArray("\n\n<?xml version=\"1.0\"?>\n\n<!DOCTYPE r>\n\n<!-- a\n\n b -->\n\n<r>\n\n</r>\n");
    QTest::newRow("empty lines in the root") << doc("\n\n\n<!-- a\n\n\n -->\n\n <?p a\n\n?>\n\n<refuse/>");
    QTest::newRow("empty lines in a value") << doc("<g v=\"a\n\n\nb\"/>\n\n<refuse/>");
    QTest::newRow("processing instructions about the root") << head + "<?a x?>\n<r/><?b y?>\n";
    QTest::newRow("second root") << plain + "<r/>\n";
    QTest::newRow("root never closed") << head + "<r>\n<g/>\n  text <!-- c -->\n";
    QTest::newRow("no root") << head + "<!-- c -->\n";
    QTest::newRow("empty root") << head + "<r/>\n";
    QTest::newRow("empty text") << QByteArray();
    QTest::newRow("no final line feed") << plain.left(plain.size() - 1);
}

// The text with its attributes named as a reader asks for them, so that
// their values reach the handlers.
static QByteArray with_names_read(QByteArray text)
{
    for (const char *blank : {" ", "\n", "\t"}) {
        for (const auto &names : {std::make_pair("a=", "name="), std::make_pair("b=", "points="),
                                  std::make_pair("v=", "text="), std::make_pair("w=", "html=")})
            text.replace(QByteArray(blank) + names.first, QByteArray(blank) + names.second);
    }
    return text;
}

void tst_xml_feed_filter::texts_read_as_when_fed_whole()
{
    QFETCH(QByteArray, text);
    compare_all_ways(text);
    compare_all_ways(with_names_read(text));
}

// Texts of random pieces before the root, in it and after it, each read
// as when fed whole, with each piece size given.
static void compare_random_texts(quint32 seed, int texts, const QList<QByteArray> &pieces, const QList<int> &sizes)
{
    QRandomGenerator random(seed);
    for (int i = 0; i < texts; ++i) {
        QByteArray body;
        const int count = 1 + int(random.bounded(24));
        for (int j = 0; j < count; ++j)
            body += pieces[int(random.bounded(pieces.size()))];
        const int where = int(random.bounded(4));
        const QByteArray text = where == 0 ? head + body : where == 1 ? doc(QByteArray()) + body : doc(body);
        const QStringList whole = reference_records(text, true, true);
        for (const int piece : sizes) {
            const QStringList fed = fed_records(text, true, true, piece);
            if (fed != whole)
                QFAIL(qPrintable(
                    QStringLiteral("%1\n%2\n%3").arg(QString::fromUtf8(text), fed.join('\n'), whole.join('\n'))));
        }
        QCOMPARE(fed_records(text, false, false, 3), reference_records(text, false, false));
    }
}

// The pieces where the parser's states part.
static const QList<QByteArray> parser_pieces = {"<!--",
                                                "-->",
                                                "-",
                                                "--",
                                                "<",
                                                ">",
                                                "/>",
                                                "/",
                                                "]",
                                                "]]>",
                                                "&amp;",
                                                "&",
                                                ";",
                                                "<?p",
                                                "<?xml",
                                                "?",
                                                "?>",
                                                "<![CDATA[",
                                                "<!",
                                                "[",
                                                "'",
                                                "\"",
                                                "=",
                                                "\n",
                                                "\n",
                                                " ",
                                                "\t",
                                                "a",
                                                "\xc3\xa9",
                                                "<g>",
                                                "</g>",
                                                "<g/>",
                                                "<g a=\"",
                                                "<refuse/>",
                                                "<!DOCTYPE r>",
                                                "</r>",
                                                "<r>",
                                                "<g><g><g>",
                                                "<g name=\"",
                                                "<g a='",
                                                " text='",
                                                "&lt;",
                                                "&#1;",
                                                "\x01",
                                                "<text text='",
                                                "<node point=\"",
                                                " index=\"",
                                                "<document html=\""};

void tst_xml_feed_filter::random_texts_read_as_when_fed_whole()
{
    compare_random_texts(20261218, 3000, parser_pieces, {xml_feed_piece_max});
}

// U+FEFF is a character like any other but where it starts the text; a
// line or a piece of one starting with it keeps it.
// Runs long enough to be looked at sixteen bytes at a time, with the bytes
// that may end them at every place among those.
void tst_xml_feed_filter::random_texts_of_long_runs_read_as_when_fed_whole()
{
    QList<QByteArray> pieces = parser_pieces;
    for (const int n : {7, 15, 16, 17, 31}) {
        pieces << QByteArray(n, 'a') << QByteArray(n, ' ') << QByteArray("-x").repeated(n / 2)
               << QByteArray("]x").repeated(n / 2) << QByteArray("?x").repeated(n / 2) << " \t\r " + QByteArray(n, ' ');
    }
    pieces << "<g a='1'"
           << "  b=\"2\"  "
           << "  />"
           << "  >"
           << "&lt;"
           << "&#65;"
           << "&#x41;"
           << "&#1;"
           << "&#";
    compare_random_texts(20261220, 6000, pieces, {xml_feed_piece_max, 5});
}

void tst_xml_feed_filter::random_texts_of_byte_order_marks_read_as_decoded_whole()
{
    const QByteArray mark = "\xEF\xBB\xBF";
    QList<QByteArray> pieces = parser_pieces;
    pieces << mark << mark << mark << mark + mark << "<g v=\"" + mark << "\n" + mark << "<g v=\"a\n";
    compare_random_texts(20261219, 20000, pieces, {xml_feed_piece_max, 4, 5});
}

void tst_xml_feed_filter::stored_files_read_as_when_fed_whole()
{
    QList<QByteArray> texts;
    const QString data = source_dir() + QStringLiteral("/tests/design/data/");
    for (const char *name : {"project.tvn.xml", "symbol.ssf.xml", "footprint.pff.xml"}) {
        QFile f(data + QLatin1String(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        texts << f.readAll();
    }
    const QString projects = source_dir() + QStringLiteral("/Projects/");
    for (const QString &name : QDir(projects).entryList({QStringLiteral("*.tvn")}, QDir::Files)) {
        QFile f(projects + name);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray text;
        QVERIFY(unpack_stored_bytes(f.readAll(), text));
        texts << text;
    }
    QVERIFY(texts.size() >= 5);
    // Every attribute the writer puts in them is one the reader of its
    // element asks for, the project's settings among them: no value of
    // theirs is left out.
    init_static_tables();
    const QRegularExpression tag(QStringLiteral("<([A-Za-z_][A-Za-z_0-9]*)([^>]*)>"));
    const QRegularExpression written(QStringLiteral("\\s([A-Za-z_][A-Za-z_0-9]*)=\""));
    int names = 0;
    for (const QByteArray &text : texts) {
        // After the declaration, whose pseudo-attributes are the parser's.
        const QString elements = QString::fromUtf8(text.mid(text.indexOf("?>")));
        for (QRegularExpressionMatchIterator t = tag.globalMatch(elements); t.hasNext();) {
            const QRegularExpressionMatch m = t.next();
            const QByteArray element_name = m.captured(1).toLatin1();
            const int element = read_element_of(element_name.constData(), element_name.size());
            QVERIFY2(element != read_element_none || element_name == "ardvinschsymbol"
                         || element_name == "ardvinpcbsymbol",
                     element_name.constData());
            for (QRegularExpressionMatchIterator i = written.globalMatch(m.captured(2)); i.hasNext(); ++names) {
                const QByteArray name = i.next().captured(1).toLatin1();
                // A node's index is written for the reader of the text; the
                // program takes it from the node's place. The roots' version
                // is never used.
                int bound = 0;
                QVERIFY2(name == "index" || name == "version"
                             || attribute_read(element, name.constData(), name.size(), bound),
                         (element_name + ' ' + name).constData());
            }
        }
    }
    QVERIFY(names > 1000);
    for (const QByteArray &text : texts) {
        // As written, reindented with tabs, with CR LF line ends, and with a
        // comment, an instruction and text between all lines.
        QByteArray tabbed = text;
        tabbed.replace("\n  ", "\n\t");
        QByteArray crlf = text;
        crlf.replace('\n', "\r\n");
        QByteArray busy = text;
        busy.replace(">\n", "><!-- c\n -- --> <?p i?> t &amp; \n");
        for (const QByteArray &t : {text, tabbed, crlf, busy}) {
            QCOMPARE(fed_records(t, true, true, xml_feed_piece_max), reference_records(t, true, true));
            QCOMPARE(fed_records(t, true, true, 5), reference_records(t, true, true));
        }
    }
}

void tst_xml_feed_filter::what_the_handlers_never_use_is_not_handed_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("most");  // characters handed at most
    // The markup around the body is a hundred characters or so.
    const QByteArray long_text = QByteArray(100000, 'a') + "\n" + QByteArray(100000, ' ');
    QTest::newRow("comment") << "<!--" + long_text + "-->" << 200;
    QTest::newRow("comments on one line") << QByteArray("<!-- a -->").repeated(20000) << 20000 * 7 + 200;
    QTest::newRow("processing instruction") << "<?p " + long_text + "?>" << 200;
    QTest::newRow("character data") << long_text << 200;
    QTest::newRow("CDATA") << "<![CDATA[" + long_text + "]]>" << 200;
    QTest::newRow("blanks after the root") << "</r>" + QByteArray(200000, ' ') + "\n<r>" << 200;
    QTest::newRow("references") << QByteArray("&lt;&#65;").repeated(20000) << 200;
    QTest::newRow("blanks in a tag") << "<g" + QByteArray(200000, ' ') + "a='1'/>" << 200;
    // A value is the handlers': handed whole, in pieces.
    QTest::newRow("long value") << "<g text=\"" + QByteArray(3 * xml_feed_piece_max, 'v') + "\"/>"
                                << 3 * xml_feed_piece_max + 200;
    // The value of an attribute no reader asks for is not: only its quotes
    // and what the parser may refuse in it.
    QTest::newRow("long value of an unknown name")
        << "<g v=\"" + QByteArray(3 * xml_feed_piece_max, 'v') + "\"/>" << 200;
    // Nor is the value of a name that another element's reader asks for.
    QTest::newRow("long value of a name its element does not read")
        << "<document points=\"" + QByteArray(3 * xml_feed_piece_max, '1') + "\"/>" << 200;
    QTest::newRow("long value of a node's index")
        << "<node index='" + QByteArray(3 * xml_feed_piece_max, '1') + "'/>" << 200;
    QTest::newRow("unknown value of many lines") << "<g v='" + QByteArray("a\n").repeated(100000) + "'/>" << 200;
    QTest::newRow("unknown value of references")
        << "<g v='" + QByteArray("&lt;&#65;&quot;").repeated(20000) + "'/>" << 200;
    QTest::newRow("unknown value, then a bad reference") << "<g v='" + long_text + "&nbsp;x'/>" << 200;
}

void tst_xml_feed_filter::what_the_handlers_never_use_is_not_handed()
{
    QFETCH(QByteArray, body);
    QFETCH(int, most);
    const QByteArray text = doc(body);
    recorded_read r(true);
    counted_input input;
    feed_xml_lines(r.reader, input, text, r.handler.line, r.handler.current_line, r.handler.stopped);
    QVERIFY2(input.handed <= most, qPrintable(QString::number(input.handed)));
    QVERIFY(input.longest <= xml_feed_piece_max);
    QCOMPARE(r.handler.records, reference_records(text, true, true));
}

// A value of many lines reaches the parser a piece at a time, not a line
// at a time.
void tst_xml_feed_filter::a_value_of_many_lines_is_handed_in_pieces()
{
    const QByteArray text = doc("<g html=\"" + QByteArray("a\n").repeated(1000000) + "\"/>");
    recorded_read r(true);
    counted_input input;
    feed_xml_lines(r.reader, input, text, r.handler.line, r.handler.current_line, r.handler.stopped);
    QVERIFY2(input.calls <= 20, qPrintable(QString::number(input.calls)));
    QCOMPARE(r.handler.records, reference_records(text, true, true));
}

void tst_xml_feed_filter::a_value_past_its_bound_is_handed_cut_data()
{
    QTest::addColumn<QByteArray>("tag");    // up to the value's opening quote
    QTest::addColumn<QByteArray>("value");  // as the text holds it
    QTest::addColumn<int>("bound");         // the reader's characters, -1 for none
    QTest::addColumn<int>("most");          // characters handed at most
    const int text = stored_text_length_max;
    const QByteArray wide = "\xC3\xA9";           // two bytes, one code unit
    const QByteArray wider = "\xF0\x9F\x98\x80";  // four bytes, two code units
    struct row {
        const char *name;
        QByteArray tag;
        QByteArray value;
        int bound;
        int per = 1;  // characters of the text for one of the reader's
    };
    const QByteArray text_tag = "<text text='";
    for (const row &r : {
             row{"plain at the bound", text_tag, QByteArray(text, 'a'), text},
             row{"plain past it", text_tag, QByteArray(text + 1, 'a'), text},
             row{"two-byte characters at the bound", text_tag, wide.repeated(text), text},
             row{"two-byte characters past it", text_tag, wide.repeated(text + 1), text},
             row{"four-byte characters at the bound", text_tag, wider.repeated(text / 2), text},
             row{"four-byte characters past it", text_tag, wider.repeated(text / 2 + 1), text},
             row{"references at the bound", text_tag, QByteArray("&amp;").repeated(text), text, 5},
             row{"references past it", text_tag, QByteArray("&amp;").repeated(text + 1), text, 5},
             row{"references far past it", text_tag, QByteArray("&amp;").repeated(xml_feed_piece_max), text, 5},
             row{"padded references at the bound", text_tag, QByteArray("&#0000000065;").repeated(text), text, 13},
             row{"line feeds at the bound", text_tag, QByteArray("a\n").repeated(text / 2), text},
             row{"line feeds past it", text_tag, QByteArray("a\n").repeated(text / 2) + "a", text},
             row{"far past it", text_tag, QByteArray(3 * xml_feed_piece_max, 'a'), text},
             row{"past it, then what the parser refuses", text_tag, QByteArray(2 * text, 'a') + "<b", text},
             row{"a flag far past it", "<text bold='", QByteArray(3 * xml_feed_piece_max, 'Y'), text},
             row{"a component's alias", "<symbol alias='", QByteArray(text, 'a'), text - 3},
             row{"an Info document far past its own", "<document html=\"", QByteArray(3 * xml_feed_piece_max, 'a'),
                 info_html_length_max},
             row{"a point list, of the text's bound only", "<polygon points='",
                 QByteArray("1,").repeated(xml_feed_piece_max), -1},
         }) {
        const int handed = r.bound < 0 ? r.value.size() : (r.bound + 2) * r.per;
        QTest::newRow(r.name) << r.tag << r.value << r.bound << handed + 300;
    }
}

// A value longer than its attribute may hold is handed only up to the
// character that passes the bound, the rest left out as a value no reader
// asks for; the reader refuses it as the whole.
void tst_xml_feed_filter::a_value_past_its_bound_is_handed_cut()
{
    QFETCH(QByteArray, tag);
    QFETCH(QByteArray, value);
    QFETCH(int, bound);
    QFETCH(int, most);
    init_static_tables();
    const QChar quote = QLatin1Char(tag.at(tag.size() - 1));
    const QByteArray text = doc(tag + value + quote.toLatin1() + "/>");
    recorded_read r(true);
    counted_input input;
    feed_xml_lines(r.reader, input, text, r.handler.line, r.handler.current_line, r.handler.stopped);
    QVERIFY2(input.handed <= most, qPrintable(QString::number(input.handed)));
    const QStringList whole = reference_records(text, true, true);
    QCOMPARE(r.handler.records.size(), whole.size());
    // The records of the text's one long value, whole and as handed.
    const QRegularExpression held(QStringLiteral("^(\\d+ <\\w+ \\w+=)\\[(.*)\\]$"),
                                  QRegularExpression::DotMatchesEverythingOption);
    for (int i = 0; i < whole.size(); ++i) {
        const QRegularExpressionMatch w = held.match(whole[i]);
        const QRegularExpressionMatch f = held.match(r.handler.records[i]);
        if (!w.hasMatch() || w.captured(2).size() < 1000) {
            QCOMPARE(r.handler.records[i], whole[i]);
            continue;
        }
        QVERIFY(f.hasMatch());
        QCOMPARE(f.captured(1), w.captured(1));
        const QString all = w.captured(2);
        const QString cut = f.captured(2);
        if (bound < 0 || all.size() <= bound) {
            QCOMPARE(cut, all);
        } else {
            // Past the bound, by the one character that passed it.
            QVERIFY2(cut.size() > bound && cut.size() <= bound + 2, qPrintable(QString::number(cut.size())));
            QCOMPARE(cut, all.left(cut.size()));
        }
    }
}

QTEST_MAIN(tst_xml_feed_filter)
#include "tst_xml_feed_filter.moc"
