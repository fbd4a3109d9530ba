// Reading a text in the writer's own form without the XML parser: every
// text read both ways gives the same documents, the same result and the same
// box, and the texts in the writer's form do take the way without the parser.

#include <QtTest>

#include "design/program/program_state.h"
#include "design/stored/canonical_line_scanner.h"
#include "design/stored/canonical_tags.h"
#include "design/stored/element_attributes.h"
#include "design/stored/value_codecs.h"
#include "design/stored/xml_sax_handler.h"
#include "file_fixture.h"
#include "support/test_support.h"

static const char declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// A project of one sheet holding the lines given.
static QByteArray project_with(const QByteArrayList &body)
{
    QByteArrayList lines{declaration, "<!DOCTYPE ardvinproject>", "<ardvinproject version=\"1.4.5\">",
                         "  <document name=\"S\" type=\"sch\" pagewidth=\"1169289\" pageheight=\"826770\" "
                         "organization=\"O\" title=\"T\" docnum=\"N\" rev=\"R\" date=\"\">"};
    lines += body;
    lines << "  </document>"
          << "</ardvinproject>";
    return lines.join('\n') + '\n';
}

static QByteArray text_line(const QByteArray &text)
{
    return "    <text layer=\"Normal\" point1=\"5,6\" text=\"" + text
           + "\" height=\"10\" bold=\"N\" italic=\"N\" textposition=\"R\" />";
}

// What a read leaves: its result, its box and the documents.
struct read_result {
    bool read = false;
    QString box;
    QStringList documents;
    QByteArray written;
};

static read_result read_as(file_fixture &f, const QString &path, bool canonical_reading)
{
    read_result r;
    modal_answer box;
    answer_next_modal(&box);
    r.read = f.read(path, canonical_reading);
    if (box.answered)
        r.box = box.title + QLatin1Char('|') + box.text;
    r.documents = f.dump();
    if (r.read)
        r.written = f.written_text();
    return r;
}

// The file read by the writer's-form reader and by the parser: alike in
// whether it opens, the box, the documents and the text saved after.
static void read_alike_both_ways(file_fixture &f, const QString &path)
{
    const read_result fast = read_as(f, path, true);
    const read_result parsed = read_as(f, path, false);
    QCOMPARE(fast.read, parsed.read);
    QCOMPARE(fast.box, parsed.box);
    QCOMPARE(fast.documents, parsed.documents);
    QVERIFY2(fast.written == parsed.written, qPrintable(first_difference(fast.written, parsed.written)));
}

class tst_canonical_reading : public QObject {
    Q_OBJECT
private slots:
    void both_ways_read_alike_data();
    void both_ways_read_alike();
    void loosened_texts_read_alike();
    void attributes_read_as_the_parser_gives_them_data();
    void attributes_read_as_the_parser_gives_them();
    void values_end_where_each_byte_says();
    void a_name_given_twice_is_found_among_many();
    void the_names_of_stored_elements_are_compared_with_none();

private:
    // The attributes of the element of line, read from its bytes and by the parser.
    void attributes_read_as_parsed(const QByteArray &line);
};

void tst_canonical_reading::both_ways_read_alike_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("canonical");
    const QByteArray node = "    <node index=\"0\" point=\"0,0\" />";
    const QByteArray plain = project_with({node, text_line("x")});
    QTest::newRow("the writer's form") << plain << true;
    QTest::newRow("no declaration") << QByteArray(plain).replace(declaration, "") << true;
    QTest::newRow("no DOCTYPE") << QByteArray(plain).replace("<!DOCTYPE ardvinproject>", "") << true;
    QTest::newRow("no final line feed") << plain.left(plain.size() - 1) << true;
    QTest::newRow("one line") << QByteArray(plain).replace('\n', ' ') << true;
    QTest::newRow("predefined entities") << project_with({text_line("&amp;&lt;&gt;&quot;&apos; &amp;amp;")}) << true;
    QTest::newRow("a value over three lines") << project_with({text_line("one\n  two &amp;\nthree")}) << true;
    QTest::newRow("tab, line feed and carriage return as the writer puts them")
        << project_with({text_line("a&#9;b&#10;c&#13;&#10;&#10;d")}) << true;
    QTest::newRow("characters beyond ASCII")
        << project_with({text_line("\xC2\xB5"
                                   "A \xC2\x85 \xE6\xBC\xA2 \xF0\x9F\x98\x80 \xEF\xBF\xBD")})
        << true;
    QTest::newRow("blank lines and wide indentation")
        << QByteArray(plain).replace("    <node", "\n\n          <node") << true;
    QTest::newRow("empty root") << QByteArray(declaration) + "\n<ardvinproject version=\"1\" />\n" << true;
    QTest::newRow("element refused on its line")
        << project_with({node, "    <wire layer=\"Normal\" node1=\"0\" node2=\"1\" />"}) << true;
    QTest::newRow("unknown element") << project_with({"    <blob a=\"1\"></blob>"}) << true;
    QTest::newRow("names alike in length and first letter")
        << QByteArray(plain).replace("bold=\"N\"", "bold=\"N\" bolt=\"N\" bola=\"N\" b=\"1\" c=\"2\"") << true;
    QTest::newRow("project without documents")
        << QByteArray(declaration) + "\n<!DOCTYPE ardvinproject>\n<ardvinproject version=\"1\">\n</ardvinproject>\n"
        << true;
    QTest::newRow("a start tag over two lines")
        << QByteArray(plain).replace("<text layer=\"Normal\" ", "<text layer=\"Normal\"\n") << false;

    // The writer's form as another program or a hand leaves it: the parser
    // reads each of these as it reads the writer's.
    QTest::newRow("single quotes") << QByteArray(plain).replace("text=\"x\"", "text='x'") << true;
    QTest::newRow("every value but the declaration's in single quotes")
        << QByteArray(declaration) + plain.mid(int(sizeof declaration) - 1).replace('"', '\'') << true;
    QTest::newRow("the declaration in single quotes") << QByteArray(plain).replace('"', '\'') << false;
    QTest::newRow("double quotes in single quotes")
        << QByteArray(plain).replace("text=\"x\"", "text='a\"b\"\"c&apos;d&quot;'") << true;
    QTest::newRow("single quotes in double quotes")
        << QByteArray(plain).replace("text=\"x\"", "text=\"a'b''c&apos;\"") << true;
    QTest::newRow("a value in single quotes over three lines")
        << project_with({QByteArray(text_line("one\n  t\"wo &amp;\nthree"))
                             .replace("text=\"", "text='")
                             .replace("\" height", "' height")})
        << true;
    QTest::newRow("tab as indentation") << QByteArray(plain).replace("    <node", "\t<node") << true;
    QTest::newRow("tabs and blanks as indentation")
        << QByteArray(plain).replace("    <", "\t\t <").replace("  <", "\t <") << true;
    QTest::newRow("tabs between attributes")
        << QByteArray(plain).replace(" point=", "\tpoint=").replace(" />", " \t/>") << true;
    QTest::newRow("CR LF line ends") << QByteArray(plain).replace("\n", "\r\n") << true;
    {
        // The box names the same line.
        const QByteArray refused = project_with({node, "    <wire layer=\"Normal\" node1=\"0\" node2=\"1\" />"});
        QTest::newRow("element refused, CR LF line ends") << QByteArray(refused).replace("\n", "\r\n") << true;
        QTest::newRow("element refused, indented with tabs")
            << QByteArray(refused).replace("    <", "\t\t<").replace("  <", "\t<") << true;
        QTest::newRow("element refused, values in single quotes")
            << QByteArray(declaration) + refused.mid(int(sizeof declaration) - 1).replace('"', '\'') << true;
    }
    QTest::newRow("CR LF line ends in a comment over lines")
        << QByteArray(plain).replace("    <node", "<!-- a\n b -->\r\n    <node").replace("\n", "\r\n") << false;
    QTest::newRow("CR LF line ends with a value over lines")
        << project_with({text_line("one\ntwo")}).replace("\n", "\r\n") << false;
    QTest::newRow("carriage returns and tabs after the root") << plain + "\r\t \r\n\t\n" << true;
    QTest::newRow("a carriage return in a tag") << QByteArray(plain).replace(" point=", "\rpoint=") << false;
    QTest::newRow("a tab before =") << QByteArray(plain).replace("text=\"x\"", "text\t=\"x\"") << false;
    QTest::newRow("quotes that do not match") << QByteArray(plain).replace("text=\"x\"", "text='x\"") << false;
    QTest::newRow("a single quote in single quotes") << QByteArray(plain).replace("text=\"x\"", "text='a'b'") << false;
    QTest::newRow("duplicate attribute in single quotes")
        << QByteArray(plain).replace("text=\"x\"", "text='x' text=\"y\"") << false;
    QTest::newRow("tab before the declaration") << "\t" + plain << false;

    // Comments are skipped where the parser ignores them; what it might
    // refuse in them is left to it.
    QTest::newRow("comment") << QByteArray(plain).replace("    <node", "<!-- c -->    <node") << true;
    QTest::newRow("comment after the root") << plain + "<!-- c -->\n" << true;
    QTest::newRow("comments before and after the DOCTYPE")
        << QByteArray(plain).replace("<!DOCTYPE ardvinproject>", "<!-- a -->\n<!DOCTYPE ardvinproject><!--b-->")
        << true;
    QTest::newRow("empty comment") << QByteArray(plain).replace("    <node", "<!---->    <node") << true;
    QTest::newRow("comment of hyphens apart and a tab")
        << QByteArray(plain).replace("    <node", "<!---a - b-c\t- -->    <node") << true;
    QTest::newRow("comment over lines, then an element refused")
        << project_with({"<!-- one", "two", "three -->", node, "    <wire layer=\"Normal\" node1=\"0\" node2=\"1\" />"})
        << true;
    QTest::newRow("comment over a hundred line feeds, then an element refused") << project_with(
        {"<!-- one" + QByteArray(100, '\n') + "-->", node, "    <wire layer=\"Normal\" node1=\"0\" node2=\"1\" />"})
                                                                                << true;
    QTest::newRow("comment ended by hyphens forty line feeds apart")
        << QByteArray(plain).replace("    <node", "<!-- c -" + QByteArray(40, '\n') + "->    <node") << true;
    QTest::newRow("comment ended by a hyphen on the next line")
        << QByteArray(plain).replace("    <node", "<!-- c -\n->    <node") << true;
    QTest::newRow("comment holding a carriage return")
        << QByteArray(plain).replace("    <node", "<!-- c\r -->    <node") << false;
    QTest::newRow("comment holding --") << QByteArray(plain).replace("    <node", "<!-- a -- b -->    <node") << false;
    QTest::newRow("comment holding -- over two lines")
        << QByteArray(plain).replace("    <node", "<!-- a -\n- b -->    <node") << false;
    QTest::newRow("comment ending in --->") << QByteArray(plain).replace("    <node", "<!-- a --->    <node") << false;
    QTest::newRow("comment never ended") << QByteArray(plain).replace("    <node", "<!-- a ") << false;
    QTest::newRow("comment before the declaration") << "<!-- c -->" + plain << false;
    QTest::newRow("comment inside a tag") << QByteArray(plain).replace(" point=", " <!-- c --> point=") << false;

    // What only the parser reads, or refuses in its own words.
    QTest::newRow("CDATA") << QByteArray(plain).replace("    <node", "<![CDATA[x]]>    <node") << false;
    QTest::newRow("processing instruction") << QByteArray(plain).replace("    <node", "<?p x?>    <node") << false;
    QTest::newRow("character reference") << project_with({text_line("&#65;&#x42;")}) << false;
    QTest::newRow("line feed in another form of reference") << project_with({text_line("a&#xA;b&#010;c")}) << false;
    QTest::newRow("reference without its semicolon") << project_with({text_line("a&#10b")}) << false;
    QTest::newRow("unknown entity") << project_with({text_line("&nbsp;")}) << false;
    QTest::newRow("lone ampersand") << project_with({text_line("a & b")}) << false;
    QTest::newRow("blanks about =") << QByteArray(plain).replace("text=\"x\"", "text = \"x\"") << false;
    QTest::newRow("no blank between attributes") << QByteArray(plain).replace("\" height", "\"height") << false;
    QTest::newRow("tab in a value") << project_with({text_line("a\tb")}) << false;
    QTest::newRow("> in a value") << project_with({text_line("a>b")}) << false;
    QTest::newRow("< in a value") << project_with({text_line("a<b")}) << false;
    QTest::newRow("text between elements") << QByteArray(plain).replace("    <node", "words <node") << false;
    QTest::newRow("duplicate attribute") << QByteArray(plain).replace("text=\"x\"", "text=\"x\" text=\"y\"") << false;
    QTest::newRow("duplicate attribute far from the first")
        << QByteArray(plain).replace("textposition=\"R\"", "textposition=\"R\" layer=\"Normal\"") << false;
    QTest::newRow("duplicate among names alike in length and first letter")
        << QByteArray(plain).replace("bold=\"N\"", "bold=\"N\" bolt=\"N\" bola=\"N\" bolt=\"Y\"") << false;
    {
        // Beyond the few names a stored line has, the names are told apart
        // through a hash: the same verdicts.
        QByteArray many;
        for (int i = 0; i < 40; ++i)
            many += " x" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + '"';
        QTest::newRow("many attributes, none twice")
            << QByteArray(plain).replace("bold=\"N\"", "bold=\"N\"" + many) << true;
        QTest::newRow("a duplicate far beyond the first names")
            << QByteArray(plain).replace("bold=\"N\"", "bold=\"N\"" + many + " x3=\"5\"") << false;
        QTest::newRow("a duplicate of the first name among many")
            << QByteArray(plain).replace("bold=\"N\"", "bold=\"N\"" + many + " layer=\"Normal\"") << false;
    }
    QTest::newRow("end tag of another element") << QByteArray(plain).replace("  </document>", "  </doc>") << false;
    QTest::newRow("end tag with a blank") << QByteArray(plain).replace("  </document>", "  </document >") << false;
    QTest::newRow("unclosed root") << QByteArray(plain).replace("</ardvinproject>", "") << false;
    QTest::newRow("element after the root") << plain + "<x />\n" << false;
    QTest::newRow("text after the root") << plain + "x\n" << false;
    QTest::newRow("two DOCTYPEs") << QByteArray(plain).replace("<!DOCTYPE ardvinproject>",
                                                               "<!DOCTYPE ardvinproject><!DOCTYPE ardvinproject>")
                                  << false;
    QTest::newRow("DOCTYPE of another root")
        << QByteArray(plain).replace("<!DOCTYPE ardvinproject>", "<!DOCTYPE ardvinpcbsymbol>") << false;
    QTest::newRow("DOCTYPE with a system name")
        << QByteArray(plain).replace("<!DOCTYPE ardvinproject>", "<!DOCTYPE ardvinproject SYSTEM \"x.dtd\">") << false;
    QTest::newRow("other declaration") << QByteArray(plain).replace("encoding=\"UTF-8\"", "standalone=\"yes\"")
                                       << false;
    QTest::newRow("byte order mark") << "\xEF\xBB\xBF" + plain << false;
    QTest::newRow("name with a colon") << QByteArray(plain).replace("<node ", "<a:node ") << false;
    QTest::newRow("name beyond ASCII") << QByteArray(plain).replace("<node ", "<n\xC3\xB6"
                                                                              "de ")
                                       << false;
    QTest::newRow("broken tag") << QByteArray(plain).replace("point=\"0,0\" />", "point=\"0,0\" <") << false;
    QTest::newRow("declaration only") << QByteArray(declaration) + "\n" << false;
    QTest::newRow("nothing") << QByteArray("\n") << false;
}

void tst_canonical_reading::both_ways_read_alike()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, canonical);
    QCOMPARE(canonical_line_scanner::whole_text_canonical(text), canonical);
    // The tags kept of the text are those the scanner finds, one by one;
    // the storage kept from a longer text before changes nothing.
    static canonical_tags tags;
    QCOMPARE(tags.record(text), canonical);
    if (canonical) {
        canonical_line_scanner scanner(text);
        auto same = [](const canonical_line_scanner::span &a, const canonical_line_scanner::span &b) {
            return a.begin == b.begin && a.size == b.size;
        };
        for (;;) {
            const canonical_line_scanner::token t = scanner.next();
            if (t != canonical_line_scanner::start_tag && t != canonical_line_scanner::end_tag) {
                QVERIFY(!tags.next());
                break;
            }
            QVERIFY(tags.next());
            QCOMPARE(tags.start, t == canonical_line_scanner::start_tag);
            QVERIFY(same(tags.name, scanner.name));
            QCOMPARE(tags.empty_element, scanner.empty_element);
            QCOMPARE(tags.line, scanner.line);
            QCOMPARE(tags.attributes.size(), scanner.attributes.size());
            for (size_t i = 0; i < scanner.attributes.size(); ++i) {
                QVERIFY(same(tags.attributes[i].name, scanner.attributes[i].name));
                QVERIFY(same(tags.attributes[i].value, scanner.attributes[i].value));
                QCOMPARE(tags.attributes[i].as_is, scanner.attributes[i].as_is);
            }
        }
    } else {
        QVERIFY(!tags.next());
    }
    file_fixture f;
    const QString p = f.path(QStringLiteral("form.tvn"));
    write_stored(p, text);
    read_alike_both_ways(f, p);
}

// The text as a hand or another program may leave it: each blank between
// the tags and between the attributes a run of blanks and tabs, now and then
// a carriage return before a line feed, and each value that holds no single
// quote in single quotes, drawn at random. A carriage return in a tag (where
// the writer's form never has one) when tag_return is set.
static QByteArray loosened(const QByteArray &text, QRandomGenerator &random, bool tag_return)
{
    auto blanks = [&random] {
        QByteArray run;
        const int size = 1 + int(random.bounded(3));
        for (int i = 0; i < size; ++i)
            run += random.bounded(2) ? ' ' : '\t';
        return run;
    };
    QByteArray out;
    bool in_tag = false;
    char quote = 0;  // the quote of the value being copied
    const int declaration_end = text.startsWith(declaration) ? int(sizeof declaration) - 1 : 0;
    out += text.left(declaration_end);
    for (int i = declaration_end; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            out += c == '"' && quote == '\'' ? '\'' : c;
            if (c == '"')
                quote = 0;
        } else if (in_tag && c == '"') {
            const int close = text.indexOf('"', i + 1);
            quote = close > i && !text.mid(i, close - i).contains('\'') && random.bounded(2) ? '\'' : '"';
            out += quote;
        } else if (in_tag && c == ' ') {
            out += tag_return && random.bounded(8) == 0 ? QByteArray("\r") : blanks();
        } else if (!in_tag && c == ' ') {
            while (i + 1 < text.size() && text[i + 1] == ' ')
                ++i;
            out += blanks();
        } else if (!in_tag && c == '\n') {
            if (random.bounded(4) == 0)
                out += '\r';
            out += c;
        } else if (!in_tag && c == '<' && i + 1 < text.size() && (text[i + 1] == '!' || text[i + 1] == '?')) {
            // A DOCTYPE or a comment as it stands.
            const int close = text.indexOf('>', i);
            out += text.mid(i, close - i + 1);
            i = close;
        } else {
            if (c == '<')
                in_tag = true;
            else if (c == '>')
                in_tag = false;
            out += c;
        }
    }
    return out;
}

// The golden project and a sheet of texts loosened at random: read as the
// writer's form is and by the parser, the same documents, result and box;
// read as the writer's form is unless a tag holds a carriage return.
void tst_canonical_reading::loosened_texts_read_alike()
{
    QFile golden(source_dir() + QStringLiteral("/tests/design/data/project.tvn.xml"));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    const QByteArray texts[] = {
        golden.readAll(),
        project_with({"    <node index=\"0\" point=\"0,0\" />", text_line("a &quot;b&quot; it's &amp; c"),
                      text_line("one\ntwo"), "    <wire layer=\"Normal\" node1=\"0\" node2=\"1\" />"})};
    QRandomGenerator random(5);
    file_fixture f;
    const QString p = f.path(QStringLiteral("loosened.tvn"));
    for (const QByteArray &text : texts) {
        for (int round = 0; round < 24; ++round) {
            const bool tag_return = round % 4 == 3;
            const QByteArray loose = loosened(text, random, tag_return);
            QVERIFY(loose != text);
            if (!tag_return)
                QVERIFY2(canonical_line_scanner::whole_text_canonical(loose), loose.left(400).constData());
            write_stored(p, loose);
            read_alike_both_ways(f, p);
            if (QTest::currentTestFailed())
                return;
        }
    }
}

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
// The attributes of the first element of a text, as Qt's XML parser gives them.
class first_element_attributes : public QXmlDefaultHandler {
public:
    bool startElement(const QString &, const QString &, const QString &, const QXmlAttributes &a) override
    {
        if (!seen)
            attributes = a;
        seen = true;
        return true;
    }
    bool seen = false;
    QXmlAttributes attributes;
};

void tst_canonical_reading::attributes_read_as_the_parser_gives_them_data()
{
    QTest::addColumn<QByteArray>("value");
    const char *const values[] = {"12",
                                  "-5",
                                  "-0",
                                  "007",
                                  "+3",
                                  " 4",
                                  "4 ",
                                  "123456789",
                                  "-123456789",
                                  "1234567890",
                                  "2147483648",
                                  "99999999999",
                                  "",
                                  "-",
                                  "x",
                                  "1,2",
                                  "-1,-2",
                                  "1,2,3",
                                  "1,2,3,4",
                                  ",",
                                  ",5",
                                  "5,",
                                  "1, 2",
                                  "1,+2",
                                  "a&amp;b",
                                  "1&amp;2,3",
                                  "&quot;5&quot;",
                                  "1\n2",
                                  "3,\n4",
                                  "\n7",
                                  "\xC2\xB5,5",
                                  "5,\xE6\xBC\xA2",
                                  "1,2&lt;3",
                                  "1&#10;2",
                                  "3,&#10;4",
                                  "a&#9;b&#13;&#10;c",
                                  "&#13;",
                                  "\xEF\xBB\xBF",
                                  "\xEF\xBB\xBF"
                                  "x",
                                  "\xEF\xBB\xBF\xEF\xBB\xBF"
                                  "7",
                                  "\xEF\xBB\xBF"
                                  "5",
                                  "\xEF\xBB\xBF"
                                  "1,2",
                                  "\xEF\xBB\xBF&amp;",
                                  "\xEF\xBB\xBF\n1",
                                  "x\xEF\xBB\xBF"};
    for (const char *v : values)
        QTest::newRow(qPrintable(QString::fromUtf8(v).replace(QLatin1Char('\n'), QLatin1String("\\n"))))
            << QByteArray(v);
}

// The attributes of a line in the writer's form answer as the decoders answer
// on the values the parser gives: the value, toInt with its verdict,
// text_to_point, text_to_points and the number of comma-separated parts.
void tst_canonical_reading::attributes_read_as_the_parser_gives_them()
{
    QFETCH(QByteArray, value);
    for (const char quote : {'"', '\''}) {
        const QByteArray line = "<e v=" + QByteArray(1, quote) + value + quote + " w='1,2' />";
        attributes_read_as_parsed(line);
        if (QTest::currentTestFailed())
            return;
    }
}

void tst_canonical_reading::attributes_read_as_parsed(const QByteArray &line)
{
    canonical_line_scanner scanner(line);
    QCOMPARE(int(scanner.next()), int(canonical_line_scanner::start_tag));
    const element_attributes canonical(scanner.attributes);

    first_element_attributes parsed;
    QXmlSimpleReader reader;
    reader.setContentHandler(&parsed);
    QXmlInputSource input;
    // With its line feeds, which stand inside a value: the reader gives them
    // to the parser.
    input.setData(QString::fromUtf8(line));
    QVERIFY(reader.parse(&input));
    QVERIFY(parsed.seen);

    for (const char *name : {"v", "w", "missing"}) {
        const QString literal = parsed.attributes.value(QLatin1String(name));
        QCOMPARE(canonical.value(name), literal);
        QCOMPARE(canonical.value(QString::fromLatin1(name)), literal);
        bool literal_ok = false;
        const int literal_int = literal.toInt(&literal_ok);
        bool ok = !literal_ok;
        QCOMPARE(canonical.integer(name, &ok), literal_int);
        QCOMPARE(ok, literal_ok);
        QCOMPARE(canonical.integer(name), literal_int);
        QCOMPARE(canonical.point(name), text_to_point(literal));
        QVector<QPoint> points{{9, 9}}, literal_points{{9, 9}};
        canonical.points(name, points);
        text_to_points(literal, literal_points);
        QCOMPARE(points, literal_points);
        QCOMPARE(canonical.parts(name), literal.isEmpty() ? 0 : literal.count(QLatin1Char(',')) + 1);
    }
}
QT_WARNING_POP

// Where a value in the quotes given ends, byte by byte: at its closing
// quote, after line feeds, the predefined entities and the writer's
// references of a tab, a line feed and a carriage return; any other byte
// below 0x20, "<", ">" and a lone "&" refuse the text. -1 when refused, else
// the closing quote.
static int reference_value_end(const QByteArray &text, int from, char quote, bool &as_is)
{
    static const char *const entities[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;", "&#9;", "&#10;", "&#13;"};
    as_is = true;
    int i = from;
    while (i < text.size()) {
        const uchar c = uchar(text[i]);
        if (c == uchar(quote))
            return i;
        if (c == '&') {
            int length = 0;
            for (const char *e : entities) {
                if (text.mid(i, int(qstrlen(e))) == e)
                    length = int(qstrlen(e));
            }
            if (length == 0)
                return -1;
            as_is = false;
            i += length;
            continue;
        }
        if (c == '\n')
            as_is = false;
        else if (c < 0x20 || c == '<' || c == '>')
            return -1;
        ++i;
    }
    return -1;
}

// The scanner's value against the rule above, with each kind of byte at
// every place of values up to three times sixteen bytes long, and on random
// values, far from the end of the text and close to it, in either quotes.
void tst_canonical_reading::values_end_where_each_byte_says()
{
    static const char kinds[] = "\x00\x01\t\n\r\x1F \"&<>=?;!$%\'./\x7F\x80\xC3\xFF"
                                "a";
    const QByteArray bytes(kinds, int(sizeof kinds) - 1);
    QVector<QByteArray> values;
    for (int size = 1; size <= 48; ++size) {
        for (int at = 0; at < size; ++at) {
            for (const char c : bytes) {
                QByteArray v(size, 'a');
                v[at] = c;
                values.append(v);
            }
        }
    }
    values.append("&amp;&lt;&gt;&quot;&apos;&amp;&lt;&gt;&quot;&apos;");
    for (const char *v :
         {"&#9;&#10;&#13;&#10;&#10;&#9;&#13;&#13;&#9;&#10;", "&#10", "&#1;", "&#100;", "&#9", "&#x9;", "&#13;&#", "&#"})
        values.append(v);
    QRandomGenerator random(3);
    for (int n = 0; n < 4000; ++n) {
        QByteArray v(random.bounded(64), 'a');
        for (char &c : v)
            c = random.bounded(8) ? char(random.bounded(0x21, 0x7F)) : bytes[random.bounded(bytes.size())];
        values.append(v);
    }
    for (const char quote : {'"', '\''}) {
        for (const QByteArray &v : qAsConst(values)) {
            for (const QByteArray &after : {QByteArray("\n"), QByteArray(40, '\n')}) {
                const QByteArray rest = quote + QByteArray(" w=\"1\" />") + after;
                const QByteArray text = "<e v=" + QByteArray(1, quote) + v + rest;
                bool as_is = true;
                const int end = reference_value_end(text, 6, quote, as_is);
                const bool canonical = end >= 0 && text.mid(end) == rest;
                canonical_line_scanner scanner(text);
                const canonical_line_scanner::token t = scanner.next();
                QCOMPARE(canonical_line_scanner::whole_text_canonical(text), canonical);
                if (end < 0) {
                    QCOMPARE(int(t), int(canonical_line_scanner::not_canonical));
                    continue;
                }
                if (!canonical)
                    continue;  // the value ended early: the rest is another matter
                QCOMPARE(int(t), int(canonical_line_scanner::start_tag));
                QCOMPARE(scanner.attributes.size(), size_t(2));
                QCOMPARE(scanner.attributes[0].value.begin, text.constData() + 6);
                QCOMPARE(scanner.attributes[0].value.size, end - 6);
                QCOMPARE(scanner.attributes[0].as_is, as_is);
            }
        }
    }
}

// A tag whose names are given: the scanner's verdict on it.
static bool tag_taken(const QByteArrayList &names, std::int64_t *compared = nullptr)
{
    QByteArray tag = "<e";
    for (const QByteArray &name : names)
        tag += ' ' + name + "=\"1\"";
    tag += " />";
    canonical_line_scanner scanner(tag);
    const bool taken = scanner.next() == canonical_line_scanner::start_tag;
    if (compared)
        *compared = scanner.names_compared;
    return taken;
}

// A name given twice in a tag sends the text to the parser, wherever in the
// tag the two stand and however many names there are; the names are each
// compared with a few others, not with every one before them.
void tst_canonical_reading::a_name_given_twice_is_found_among_many()
{
    // Against the pairwise search, on tags of names drawn from a few.
    QRandomGenerator random(17);
    const QByteArrayList pool{"a", "b", "ab", "ba", "abc", "abd", "x1", "x2", "y", "layer"};
    for (int round = 0; round < 2000; ++round) {
        const int size = 1 + int(random.bounded(40));
        QByteArrayList names;
        for (int i = 0; i < size; ++i) {
            // Mostly names made distinct by their place, now and then one of the pool.
            if (random.bounded(size) == 0)
                names << pool.at(int(random.bounded(pool.size())));
            else
                names << "n" + QByteArray::number(i);
        }
        bool twice = false;
        for (int i = 0; i < size && !twice; ++i)
            for (int j = 0; j < i && !twice; ++j)
                twice = names.at(i) == names.at(j);
        QVERIFY2(tag_taken(names) == !twice, names.join(' ').constData());
    }
    // Names alike in length and first letter: n names, few comparisons each.
    const int n = 20000;
    QByteArrayList alike;
    for (int i = 0; i < n; ++i)
        alike << "a" + QByteArray::number(100000 + i);
    std::int64_t compared = 0;
    QVERIFY(tag_taken(alike, &compared));
    QVERIFY2(compared <= 4 * qint64(n), qPrintable(QString::number(compared)));
    for (int at : {0, 15, 16, n / 2, n - 1}) {
        QByteArrayList twice = alike;
        twice << alike.at(at);
        QVERIFY(!tag_taken(twice, &compared));
        QVERIFY2(compared <= 4 * qint64(n), qPrintable(QString::number(compared)));
    }
}

// The names of every element the writer writes tell themselves apart
// without a comparison: no name of a stored file is compared with another.
void tst_canonical_reading::the_names_of_stored_elements_are_compared_with_none()
{
    const QString data = source_dir() + QStringLiteral("/tests/design/data/");
    for (const char *name : {"project.tvn.xml", "symbol.ssf.xml", "footprint.pff.xml"}) {
        QFile f(data + QLatin1String(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        canonical_line_scanner scanner(text);
        int tags = 0;
        canonical_line_scanner::token t;
        while ((t = scanner.next()) == canonical_line_scanner::start_tag || t == canonical_line_scanner::end_tag)
            ++tags;
        QCOMPARE(int(t), int(canonical_line_scanner::finished));
        QVERIFY(tags > 3);
        QCOMPARE(scanner.names_compared, std::int64_t(0));
    }
}

QTEST_MAIN(tst_canonical_reading)
#include "tst_canonical_reading.moc"
