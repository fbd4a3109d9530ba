// Texts whose elements nest far deeper than a stored file ever does: every
// way a stored text is parsed (the file reader of File > Open, the count of
// a project's documents, the devices of the library browser) refuses them with the reader's own message, the
// XML parser never given more levels than it takes without running out of
// stack.

#include <QTreeWidgetItem>
#include <QtTest>

#include "design/program/program_state.h"
#include "design/stored/project_document_count.h"
#include "design/stored/stored_limits.h"
#include "design/stored/xml_feed_filter.h"
#include "design/stored/xml_line_feed.h"
#include "design/stored/xml_sax_handler.h"
#include "design/stored/xml_sax_handler_read_devices.h"
#include "file_fixture.h"

QT_WARNING_DISABLE_DEPRECATED

namespace {

const QByteArray project_head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ardvinproject>\n"
                                "<ardvinproject version=\"1.4.5\">\n";
const QByteArray sheet_line = "  <document name=\"S\" type=\"sch\" pagewidth=\"1169289\" pageheight=\"826770\" "
                              "organization=\"O\" title=\"T\" docnum=\"N\" rev=\"R\" date=\"\">\n";

QByteArray info_documents(int count)
{
    QByteArray lines;
    for (int i = 1; i <= count; ++i)
        lines += "  <document name=\"Info " + QByteArray::number(i) + "\" type=\"txt\" html=\"\" />\n";
    return lines;
}

// A sheet holding <x> nested depth deep on its line 5, then what follows.
QByteArray nested_in_sheet(int depth, const QByteArray &after)
{
    return project_head + sheet_line + "    " + QByteArray("<x>").repeated(depth) + "\n"
           + QByteArray("</x>").repeated(depth) + "\n  </document>\n" + after + "</ardvinproject>\n";
}

struct nesting_case {
    const char *name;
    QByteArray (*text)(int depth);
    int line;
    const char *message;
};

// The reader refuses each at its first fault, which lies before the depth
// the parser could not take: a document without a type, an element no
// stored file holds.
const nesting_case nesting_cases[] = {
    {"documents on one line, unclosed",
     [](int depth) { return project_head + QByteArray("<document>").repeated(depth); }, 4,
     "Wrong attribute value (type=)."},
    {"documents on one line, closed",
     [](int depth) {
         return project_head + QByteArray("<document>").repeated(depth) + QByteArray("</document>").repeated(depth)
                + "\n</ardvinproject>\n";
     },
     4, "Wrong attribute value (type=)."},
    {"documents without a root", [](int depth) { return QByteArray("<document>").repeated(depth); }, 1,
     "Unexpected document"},
    {"x in a sheet, Info documents after it",
     [](int depth) { return nested_in_sheet(depth, info_documents(project_documents_max + 1)); }, 5, "Unexpected x"},
    {"x in a sheet, <document in a comment after it",
     [](int depth) {
         return nested_in_sheet(depth,
                                "  <!-- " + QByteArray("<document").repeated(project_documents_max + 1) + " -->\n");
     },
     5, "Unexpected x"},
};

const int depths[] = {5000, 20000, 25000, 30000, 100000, 1000000};

// A symbol file whose symbol holds <x> nested depth deep.
QByteArray deep_symbol_file(int depth)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ardvinschsymbol>\n"
           "<ardvinschsymbol version=\"1.4.5\">\n"
           "  <symbol  idstamp=\"0\" partcount=\"1\" alias=\"U\" name=\"U***\" value=\"\" "
           "devices=\"A;a.pff;B;b.pff\">\n"
           + QByteArray("<x>").repeated(depth) + QByteArray("</x>").repeated(depth)
           + "\n  </symbol>\n</ardvinschsymbol>\n";
}

// Counts how deep the parser's elements went, and what ended the text.
class depth_recorder : public QXmlDefaultHandler {
public:
    bool startElement(const QString &, const QString &, const QString &, const QXmlAttributes &) override
    {
        deepest = std::max(deepest, ++depth);
        return true;
    }
    bool endElement(const QString &, const QString &, const QString &) override
    {
        --depth;
        return true;
    }
    bool fatalError(const QXmlParseException &exception) override
    {
        errors << QStringLiteral("%1 %2").arg(line).arg(exception.message());
        stopped = 1;
        return false;
    }
    int depth = 0;
    int deepest = 0;
    QStringList errors;
    int line = 0;
    quint8 stopped = 0;
    QString current_line;
};

}  // namespace

class tst_deep_nesting : public QObject {
    Q_OBJECT
private slots:
    void refused_with_the_readers_message_data();
    void refused_with_the_readers_message();
    void the_parser_is_never_given_more_levels();
    void library_browser_reads_past_nothing();
};

void tst_deep_nesting::refused_with_the_readers_message_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");
    for (const nesting_case &c : nesting_cases)
        for (const int depth : depths)
            QTest::addRow("%s, %d deep", c.name, depth) << c.text(depth) << c.line << QString(c.message);
}

void tst_deep_nesting::refused_with_the_readers_message()
{
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QFETCH(QString, message);
    // The count leaves the text to the reader, which tells why.
    stored_text_refusal refusal;
    QVERIFY(!find_documents_beyond_limit(text, refusal));

    file_fixture f;
    const QString p = f.path(QStringLiteral("deep.tvn"));
    write_stored(p, text);
    f.refused_both_ways(p, line, message);
}

// The feeding ends a text at the first start tag deeper than the parser is
// given, telling the handler why at that tag's line; a handler that takes
// every element sees no deeper one.
void tst_deep_nesting::the_parser_is_never_given_more_levels()
{
    struct feed_case {
        const char *name;
        QByteArray text;
        int deepest;
        QStringList errors;
    };
    const QString too_deep = nesting_too_deep_message();
    const QByteArray levels = QByteArray("<a>").repeated(xml_feed_depth_max);
    const QByteArray closes = QByteArray("</a>").repeated(xml_feed_depth_max);
    const feed_case cases[] = {
        {"as deep as given", levels + closes, xml_feed_depth_max, {}},
        {"an empty element one deeper", levels + "<b/>" + closes, xml_feed_depth_max, {"1 " + too_deep}},
        {"one deeper", levels + "<b></b>" + closes, xml_feed_depth_max, {"1 " + too_deep}},
        {"a million deeper", levels + QByteArray("<b>").repeated(1000000), xml_feed_depth_max, {"1 " + too_deep}},
        {"the tag over lines, on the line of its >",
         levels + "\n<b\n c=\"1\n2\"\n>",
         xml_feed_depth_max,
         {"5 " + too_deep}},
        {"deeper after levels closed",
         "<r>" + levels.mid(3) + closes.mid(4) + levels.mid(3) + "<b>",
         xml_feed_depth_max,
         {"1 " + too_deep}},
        {"an error before the deeper tag", levels + "<b =><c><d>", xml_feed_depth_max, {}},
    };
    for (const feed_case &c : cases) {
        depth_recorder handler;
        QXmlSimpleReader reader;
        QXmlInputSource input;
        reader.setContentHandler(&handler);
        reader.setErrorHandler(&handler);
        feed_xml_lines(reader, input, c.text, handler.line, handler.current_line, handler.stopped);
        QVERIFY2(
            handler.deepest == c.deepest,
            qPrintable(QStringLiteral("%1: %2 %3").arg(c.name).arg(handler.deepest).arg(handler.errors.join(","))));
        if (c.errors.isEmpty())
            QVERIFY2(handler.errors.isEmpty() || !handler.errors.first().endsWith(too_deep), c.name);
        else
            QCOMPARE(handler.errors, c.errors);
    }
}

// The library browser reads the devices of every symbol file of a folder:
// a deep one is read up to its depth, its devices listed.
void tst_deep_nesting::library_browser_reads_past_nothing()
{
    file_fixture f;
    const QString p = f.path(QStringLiteral("deep.ssf"));
    for (const int depth : depths) {
        write_stored(p, deep_symbol_file(depth));
        QTreeWidgetItem parent;
        QList<QTreeWidgetItem *> rows;
        xml_sax_handler_read_devices devices;
        devices.parse_file(p, &parent, &rows);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(parent.childCount(), 2);
    }
}

QTEST_MAIN(tst_deep_nesting)
#include "tst_deep_nesting.moc"
