// A project's documents counted from the tags of a text in the writer's own
// form give the answer of the count by the XML parser: the same refusal at
// the same line, and none where the parser's count leaves the text to the
// reader.

#include <QtTest>

#include "design/stored/canonical_tags.h"
#include "design/stored/project_document_count.h"
#include "design/stored/stored_limits.h"
#include "design/stored/xml_feed_filter.h"

namespace {

const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ardvinproject>\n"
                        "<ardvinproject version=\"1.4.5\">\n";
const QByteArray sheet = "  <document name=\"S\" type=\"sch\" pagewidth=\"1169289\" pageheight=\"826770\" "
                         "organization=\"O\" title=\"T\" docnum=\"N\" rev=\"R\" date=\"\">\n";

QByteArray infos(int count, bool empty_elements = true)
{
    QByteArray lines;
    for (int i = 1; i <= count; ++i) {
        const QByteArray open = "  <document name=\"Info " + QByteArray::number(i) + "\" type=\"txt\" html=\"\"";
        lines += empty_elements ? open + " />\n" : open + ">\n  </document>\n";
    }
    return lines;
}

// A sheet holding x nested levels deep, one tag a line.
QByteArray sheet_nesting(int levels)
{
    QByteArray lines = sheet;
    for (int i = 0; i < levels; ++i)
        lines += QByteArray(4 + 2 * i, ' ') + "<x>\n";
    for (int i = levels - 1; i >= 0; --i)
        lines += QByteArray(4 + 2 * i, ' ') + "</x>\n";
    return lines + "  </document>\n";
}

QByteArray project(const QByteArray &body)
{
    return head + body + "</ardvinproject>\n";
}

}  // namespace

class tst_document_count : public QObject {
    Q_OBJECT
private slots:
    void counted_from_tags_as_by_the_parser_data();
    void counted_from_tags_as_by_the_parser();
};

void tst_document_count::counted_from_tags_as_by_the_parser_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");  // of the refusal, 0 for none
    const int most = project_documents_max;
    QTest::newRow("as many as a project holds") << project(infos(most)) << 0;
    QTest::newRow("one more") << project(infos(most + 1)) << 4 + most;
    QTest::newRow("one more, each with its end tag") << project(infos(most + 1, false)) << 4 + 2 * most;
    QTest::newRow("a sheet, then one more") << project(sheet + "  </document>\n" + infos(most)) << 5 + most;
    QTest::newRow("comments naming documents")
        << project("  <!-- <document <document -->\n" + infos(most) + "  <!-- <document -->\n") << 0;
    QTest::newRow("comments between one more") << project("  <!-- <document -->\n" + infos(most + 1)) << 5 + most;
    QTest::newRow("another element first") << project("  <library />\n" + infos(most + 1)) << 0;
    QTest::newRow("another element at the last") << project(infos(most) + "  <library />\n") << 0;
    QTest::newRow("documents in a document") << project(sheet + infos(most + 1) + "  </document>\n") << 0;
    // The sheet's lines: its start, the x's start and end tags, its end.
    const int as_deep = xml_feed_depth_max - 2;
    QTest::newRow("nested as deep as the parser is given, then one more")
        << project(sheet_nesting(as_deep) + infos(most)) << 3 + 2 * as_deep + 2 + most;
    QTest::newRow("nested deeper, then one more") << project(sheet_nesting(as_deep + 1) + infos(most)) << 0;
    QByteArray symbol_root = project(infos(most + 1));
    symbol_root.replace("ardvinproject", "ardvinschsymbol");
    QTest::newRow("not a project") << symbol_root << 0;
}

void tst_document_count::counted_from_tags_as_by_the_parser()
{
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    canonical_tags tags;
    QVERIFY(tags.record(text));
    stored_text_refusal parsed;
    const bool by_parser = find_documents_beyond_limit(text, parsed);
    stored_text_refusal counted;
    QCOMPARE(find_documents_beyond_limit(tags, counted), by_parser);
    QCOMPARE(counted.line, parsed.line);
    QCOMPARE(counted.message, parsed.message);
    QCOMPARE(parsed.line, line);
}

QTEST_MAIN(tst_document_count)
#include "tst_document_count.moc"
