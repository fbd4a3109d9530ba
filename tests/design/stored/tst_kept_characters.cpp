// Every character of a stored value comes back as it was stored, on every
// way a text is read: a value that begins with U+FEFF, in the writer's own
// form and out of it, where the parser is handed a long line in pieces, and
// saved, reopened and saved again byte for byte.

#include <QtTest>

#include "design/stored/xml_line_feed.h"
#include "file_fixture.h"

namespace {

const QByteArray mark = "\xEF\xBB\xBF";

// The golden project with a byte-order mark starting a sheet's name, its
// title, a text, a symbol's and a footprint's value, and a mark inside a
// value beside them.
QByteArray project_of_marks()
{
    QFile f(source_dir() + QStringLiteral("/tests/design/data/project.tvn.xml"));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray text = f.readAll();
    text.replace("name=\"Schematic 2\"", "name=\"" + mark + "Schematic 2\"");
    text.replace("title=\"Amplifier", "title=\"" + mark + "Amplifier");
    text.replace("text=\"Gain", "text=\"" + mark + mark + "Gain");
    text.replace("value=\"LM358", "value=\"" + mark + "LM358");
    text.replace("text=\"REV B\"", "text=\"REV" + mark + "B\"");
    return text;
}

// An Info note of one paragraph whose line reaches the parser in pieces,
// a byte-order mark starting the second piece and the last.
QByteArray project_of_long_note()
{
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ardvinproject>\n"
                            "<ardvinproject version=\"1.4.5\">\n";
    const QByteArray open = "  <document name=\"Note\" type=\"txt\" html=\"&lt;p&gt;";
    QByteArray words;
    while (open.size() + words.size() < xml_feed_piece_max)
        words += "a ";
    words.truncate(xml_feed_piece_max - open.size());
    const QByteArray more = QByteArray("b ").repeated(xml_feed_piece_max / 2 - 2);
    return head + open + words + mark + more + mark + "c&lt;/p&gt;\">\n  </document>\n</ardvinproject>\n";
}

// The text out of the writer's form: a blank before the "=" of the root's
// first value, so that the whole text goes to the XML parser.
QByteArray not_canonical(QByteArray text)
{
    return text.replace("version=\"1.4.5\"", "version =\"1.4.5\"");
}

}  // namespace

class tst_kept_characters : public QObject {
    Q_OBJECT
private slots:
    void byte_order_marks_kept_data();
    void byte_order_marks_kept();
};

void tst_kept_characters::byte_order_marks_kept_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("values in the writer's form") << project_of_marks();
    QTest::newRow("values out of the writer's form") << not_canonical(project_of_marks());
    QTest::newRow("a long note in the writer's form") << project_of_long_note();
    QTest::newRow("a long note out of the writer's form") << not_canonical(project_of_long_note());
}

void tst_kept_characters::byte_order_marks_kept()
{
    QFETCH(QByteArray, text);
    QVERIFY(text.contains(mark));
    file_fixture f;
    const QString p = f.path(QStringLiteral("marks.tvn"));
    write_stored(p, text);
    for (const bool canonical_reading : {true, false}) {
        QVERIFY(f.read(p, canonical_reading));
        const QByteArray first = f.written_text();
        QCOMPARE(first.count(mark), text.count(mark));
        // Saved, reopened, saved again: the same bytes.
        const QString again = f.path(QStringLiteral("again.tvn"));
        write_stored(again, first);
        close_all_documents();
        QVERIFY(f.read(again, canonical_reading));
        const QByteArray second = f.written_text();
        close_all_documents();
        QVERIFY2(first == second, qPrintable(first_difference(first, second)));
    }
}

QTEST_MAIN(tst_kept_characters)
#include "tst_kept_characters.moc"
