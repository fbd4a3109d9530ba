// The bytes the XML editor saves: the bytes it opened while the text is
// unchanged, the bytes and line ends of the lines an edit left alone, and
// the text's own line end for the lines it wrote; then the same through the
// window, on a text of carriage return and line feed pairs long enough to be
// added from the event loop.

#include <QtTest>

#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "design/stored/stored_file.h"
#include "dialogs/dialog_common.h"
#include "editors/saved_text_bytes.h"
#include "editors/text_from_utf8.h"
#include "editors/win_xml_editor.h"
#include "editors/xml_text_check.h"
#include "shell_fixture.h"

namespace {

// An edit of the document: the first find of its text (line ends as
// U+2029) replaced by replace; with find empty, replace put at the end.
struct edit_step {
    QString find;
    QString replace;
};

void apply(QTextDocument &document, const edit_step &step)
{
    QTextCursor cursor(&document);
    if (step.find.isEmpty()) {
        cursor.movePosition(QTextCursor::End);
    } else {
        const int at = document.toRawText().indexOf(step.find);
        QVERIFY2(at >= 0, qPrintable(step.find));
        cursor.setPosition(at);
        cursor.setPosition(at + step.find.size(), QTextCursor::KeepAnchor);
    }
    cursor.insertText(step.replace);
}

QByteArray stored_text(const QString &path)
{
    QFile file(path);
    QByteArray text;
    if (!file.open(QIODevice::ReadOnly) || !unpack_stored_bytes(file.readAll(), text))
        return QByteArray();
    return text;
}

QString written_file(const QString &path, const QByteArray &text)
{
    QFile file(path);
    const QByteArray stored = pack_stored_text(text);
    return file.open(QIODevice::WriteOnly) && file.write(stored) == stored.size() ? path : QString();
}

}  // namespace

Q_DECLARE_METATYPE(edit_step)

class tst_saved_text_bytes : public QObject {
    Q_OBJECT

private slots:
    void lines_left_alone_keep_their_bytes_data();
    void lines_left_alone_keep_their_bytes();
    void line_end_of_most_lines_data();
    void line_end_of_most_lines();
    void window_saves_every_character_data();
    void window_saves_every_character();
};

void tst_saved_text_bytes::lines_left_alone_keep_their_bytes_data()
{
    QTest::addColumn<QByteArray>("opened");
    QTest::addColumn<QList<edit_step>>("edits");
    QTest::addColumn<QByteArray>("saved");
    using steps = QList<edit_step>;
    const QByteArray pairs = "<a x=\"1\"/>\r\n<b x=\"2\"/>\r\n<c x=\"3\"/>\r\n";
    QTest::newRow("unchanged pairs") << pairs << steps() << pairs;
    QTest::newRow("one line changed") << pairs << steps{{"2", "22"}}
                                      << QByteArray("<a x=\"1\"/>\r\n<b x=\"22\"/>\r\n<c x=\"3\"/>\r\n");
    QTest::newRow("a line split") << pairs << steps{{"<b x", "<b\nx"}}
                                  << QByteArray("<a x=\"1\"/>\r\n<b\r\nx=\"2\"/>\r\n<c x=\"3\"/>\r\n");
    QTest::newRow("two lines joined") << pairs << steps{{"\"1\"/>\u2029<b", "\"1\"/><b"}}
                                      << QByteArray("<a x=\"1\"/><b x=\"2\"/>\r\n<c x=\"3\"/>\r\n");
    QTest::newRow("a line added at the end") << pairs << steps{{QString(), "<d/>"}} << QByteArray(pairs + "<d/>");
    QTest::newRow("the last line's end removed")
        << pairs << steps{{"\"3\"/>\u2029", "\"3\"/>"}} << QByteArray(pairs.left(pairs.size() - 2));
    QTest::newRow("the first line removed") << pairs << steps{{"<a x=\"1\"/>\u2029", QString()}} << pairs.mid(12);
    QTest::newRow("everything typed again")
        << pairs << steps{{QString::fromUtf8(pairs).replace("\r\n", "\u2029"), QString::fromUtf8(pairs)}} << pairs;
    // A carriage return and line feed inside a value, in a text of line
    // feeds: the reader keeps the value's carriage return.
    const QByteArray value = "<a/>\n<t text=\"one\r\ntwo\"/>\n<b x=\"2\"/>\n";
    QTest::newRow("an edit after a value of two lines")
        << value << steps{{"2", "3"}} << QByteArray("<a/>\n<t text=\"one\r\ntwo\"/>\n<b x=\"3\"/>\n");
    QTest::newRow("an edit before a value of two lines")
        << value << steps{{"<a/>", "<a />"}} << QByteArray("<a />\n<t text=\"one\r\ntwo\"/>\n<b x=\"2\"/>\n");
    // Between two edits the lines are written with the text's usual end.
    QTest::newRow("two edits, pairs between")
        << QByteArray("1\n2\r\n3\n4\n") << steps{{"1", "a"}, {"4", "d"}} << QByteArray("a\n2\n3\nd\n");
    // Bytes that are not sound UTF-8 and byte order marks keep their bytes
    // in the lines left alone.
    const QByteArray odd = "\xEF\xBB\xBF<a/>\n<b \xFF\xC0/>\n\xEF\xBB\xBF<c/>\n<d/>";
    QTest::newRow("odd bytes left alone")
        << odd << steps{{"<d/>", "<e/>"}} << QByteArray("\xEF\xBB\xBF<a/>\n<b \xFF\xC0/>\n\xEF\xBB\xBF<c/>\n<e/>");
    QTest::newRow("odd bytes in a changed line")
        << odd << steps{{"<b", "<B"}}
        << QByteArray("\xEF\xBB\xBF<a/>\n<B \xEF\xBF\xBD\xEF\xBF\xBD/>\n\xEF\xBB\xBF<c/>\n<d/>");
    // Characters the text edit's plain text turns into others: a no-break
    // space (a blank) and a line separator (a line feed).
    QTest::newRow("no-break space and line separator kept")
        << QByteArray("<a t=\"\xC2\xA0\xE2\x80\xA8\"/>\n") << steps{{"<a", "<b"}}
        << QByteArray("<b t=\"\xC2\xA0\xE2\x80\xA8\"/>\n");
    // Separators the text edit ends a line at.
    QTest::newRow("lone carriage returns")
        << QByteArray("1\r2\r3\r") << steps{{"2", "x\ny"}} << QByteArray("1\rx\ry\r3\r");
    QTest::newRow("paragraph separator kept") << QByteArray("1\xE2\x80\xA9"
                                                            "2\n3")
                                              << steps{{"3", "4"}}
                                              << QByteArray("1\xE2\x80\xA9"
                                                            "2\n4");
}

void tst_saved_text_bytes::lines_left_alone_keep_their_bytes()
{
    QFETCH(QByteArray, opened);
    QFETCH(QList<edit_step>, edits);
    QFETCH(QByteArray, saved);
    QTextDocument document;
    document.setPlainText(text_from_utf8(opened));
    for (const edit_step &step : edits)
        apply(document, step);
    const QByteArray bytes = saved_text_bytes(opened, document);
    QCOMPARE(bytes.toHex(' '), saved.toHex(' '));
    // What is saved reads as the text the editor holds.
    QTextDocument again;
    again.setPlainText(text_from_utf8(bytes));
    QCOMPARE(again.toRawText(), document.toRawText());
}

void tst_saved_text_bytes::line_end_of_most_lines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("end");
    QTest::newRow("none") << QByteArray("abc") << QByteArray("\n");
    QTest::newRow("feeds") << QByteArray("a\nb\r\nc\n") << QByteArray("\n");
    QTest::newRow("pairs") << QByteArray("a\r\nb\r\nc\n") << QByteArray("\r\n");
    QTest::newRow("returns") << QByteArray("a\rb\rc\n") << QByteArray("\r");
    QTest::newRow("tie of feeds and pairs") << QByteArray("a\r\nb\n") << QByteArray("\n");
}

void tst_saved_text_bytes::line_end_of_most_lines()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, end);
    QCOMPARE(::usual_line_end(text), end);
}

void tst_saved_text_bytes::window_saves_every_character_data()
{
    QTest::addColumn<bool>("edited");
    QTest::newRow("unedited") << false;
    QTest::newRow("one line edited") << true;
}

// A project of 60,000 lines ended by carriage return and line feed pairs,
// a sheet name holding a raw pair, a byte order mark at its start: the window
// shows its first lines and adds the rest from the event loop, and Save As
// writes every byte as it came, or with the one edit alone changed.
void tst_saved_text_bytes::window_saves_every_character()
{
    QFETCH(bool, edited);
    shell_fixture shell;
    QByteArray text = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE ardvinproject>\r\n"
                      "<ardvinproject version=\"1.4.5\">\r\n"
                      "  <document name=\"S\r\nT\" type=\"sch\" pagewidth=\"297000\" pageheight=\"210000\">\r\n";
    text += "    <!-- two\r\nlines -->\r\n";
    for (int i = 0, lines = 6; lines < 3 * win_xml_editor::lines_at_first - 3; ++i, ++lines)
        text += "    <!-- line " + QByteArray::number(i) + " \xC2\xA0-->\r\n";
    text += "  </document>\r\n</ardvinproject>\r\n";
    QString refusal;
    QByteArray packed;
    QVERIFY2(check_xml_bytes(text, QStringLiteral("crlf.tvn"), refusal, packed), qPrintable(refusal));
    const QString path = written_file(shell.environment.path() + QStringLiteral("/crlf.tvn"), text);
    QVERIFY(!path.isEmpty());
    win_xml_editor editor(shell.window.get(), standard_dialog_flags());
    QVERIFY(editor.open_path(path, 1));
    QVERIFY(!editor.text_complete());
    QByteArray expected = text;
    if (edited) {
        // A key in one of the first lines, while the rest is still to come.
        editor.setWindowModality(Qt::NonModal);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        const QTextCursor found = editor.edit->document()->find(QStringLiteral("line 100 "));
        QVERIFY(!found.isNull());
        editor.edit->setTextCursor(found);
        editor.edit->setFocus();
        QTest::keyClick(editor.edit, Qt::Key_X);
        QVERIFY(editor.text_complete());
        QVERIFY(editor.edit->document()->isModified());
        expected.replace("line 100 ", "x");
    }
    const QString saved = shell.environment.path() + QStringLiteral("/saved.tvn");
    QVERIFY(editor.save_to(saved));
    const QByteArray bytes = stored_text(saved);
    QCOMPARE(bytes.size(), expected.size());
    QVERIFY(bytes == expected);
    // Saved again as it now is: the same bytes once more.
    QVERIFY(editor.save_to(saved));
    QVERIFY(stored_text(saved) == expected);
}

QTEST_MAIN(tst_saved_text_bytes)
#include "tst_saved_text_bytes.moc"
