// The stored XML format: the writer's exact text, and files that read back
// into the same records and the same text.

#include <QtTest>

#include "design/font/vector_font.h"
#include "design/program/program_state.h"
#include "design/program/working_settings.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/records/view_data.h"
#include "design/stored/canonical_line_scanner.h"
#include "design/stored/stored_limits.h"
#include "design/stored/xml_writer.h"
#include "file_fixture.h"
#include "sample_designs.h"
#include "support/test_support.h"

static QByteArray golden(const QString &name)
{
    QFile f(source_dir() + QStringLiteral("/tests/design/data/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<no golden file>");
    return f.readAll();
}

#define COMPARE_TEXT(a, b) QVERIFY2((a) == (b), qPrintable(first_difference((a), (b))))

using builder = void (*)(file_fixture &);
Q_DECLARE_METATYPE(builder)

class tst_stored_format : public QObject {
    Q_OBJECT
private slots:
    void round_trip_data();
    void round_trip();
    void golden_files_data();
    void golden_files();
    void quoting_data();
    void quoting();
    void line_room_is_its_own();
    void pen_widths_and_spacing_cut_toward_zero();
    void sketch_mode_writes_no_hatch();
    void date_follows_an_edit();
    void line_breaks_and_tabs_read_back_data();
    void line_breaks_and_tabs_read_back();
    void raw_line_breaks_in_values_are_kept_data();
    void raw_line_breaks_in_values_are_kept();
    void board_text_mirror_kept_through_a_save();
    void control_characters_read_back_unchanged();
    void forbidden_characters_read_back_replaced_data();
    void forbidden_characters_read_back_replaced();
    void longest_texts_are_kept();
    void date_geometry_follows_the_new_date();
    void refuses_what_cannot_be_read_back_data();
    void refuses_what_cannot_be_read_back();
    void other_file_type_writes_the_declaration();
    void unwritable_targets_keep_the_document();
};

void tst_stored_format::round_trip_data()
{
    QTest::addColumn<builder>("build");
    QTest::newRow("project") << builder(build_sample_project);
    QTest::newRow("symbol") << builder(build_sample_symbol);
    QTest::newRow("footprint") << builder(build_sample_footprint);
}

void tst_stored_format::round_trip()
{
    QFETCH(builder, build);
    file_fixture f;
    build(f);
    const QStringList built = f.dump();
    const QString p = f.path(QStringLiteral("part.stored"));
    xml_writer first;
    QVERIFY(first.save_file(p, file_type, program_version));
    const QByteArray t1 = read_stored(p);

    QVERIFY(f.read(p));
    const QStringList read = f.dump();
    for (int i = 0; i < qMax(built.size(), read.size()); ++i)
        QCOMPARE(read.value(i), built.value(i));

    xml_writer second;
    QVERIFY(second.save_file(p, file_type, program_version));
    COMPARE_TEXT(read_stored(p), t1);
}

void tst_stored_format::golden_files_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<builder>("build");
    QTest::newRow("project") << "project.tvn.xml" << builder(build_sample_project);
    QTest::newRow("symbol") << "symbol.ssf.xml" << builder(build_sample_symbol);
    QTest::newRow("footprint") << "footprint.pff.xml" << builder(build_sample_footprint);
}

void tst_stored_format::golden_files()
{
    QFETCH(QString, name);
    QFETCH(builder, build);
    const QByteArray text = golden(name);
    file_fixture f;
    // The design built in code is written as the golden file says.
    build(f);
    COMPARE_TEXT(f.written_text(), text);
    // The golden file, packed, is read and written back unchanged.
    const QString p = f.path(name.section('.', 0, 1));
    write_stored(p, text);
    QVERIFY(f.read(p));
    COMPARE_TEXT(f.written_text(), text);
}

void tst_stored_format::quoting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("markup") << "<a href=\"x\">&</a>"
                            << "\"&lt;a href=&quot;x&quot;&gt;&amp;&lt;/a&gt;\"";
    QTest::newRow("escaped again") << "&amp;"
                                   << "\"&amp;amp;\"";
    QTest::newRow("left alone") << "it's a\u00e9\x01"
                                << "\"it's a\u00e9\x01\"";
    // What the line-by-line reading would drop, or a parser make a blank of.
    QTest::newRow("tab, line feed, carriage return") << "a\tb\nc\r\nd&"
                                                     << "\"a&#9;b&#10;c&#13;&#10;d&amp;\"";
    QTest::newRow("empty") << ""
                           << "\"\"";
    // What the parser would stop at becomes U+FFFD; a sound pair stays.
    QTest::newRow("U+0000") << QString(QChar(0x0000)) + "a"
                            << "\"\ufffda\"";
    QTest::newRow("U+FFFE") << "a" + QString(QChar(0xFFFE)) << "\"a\ufffd\"";
    QTest::newRow("U+FFFF") << QString(QChar(0xFFFF)) << "\"\ufffd\"";
    QTest::newRow("lone high surrogate") << "a" + QString(QChar(0xD83D)) + "b"
                                         << "\"a\ufffdb\"";
    QTest::newRow("lone low surrogate") << QString(QChar(0xDE00)) + QString(QChar(0xD83D)) << "\"\ufffd\ufffd\"";
    QTest::newRow("two and three bytes") << QString::fromUtf8("\xC3\xA9<\xE2\x82\xAC")
                                         << QString::fromUtf8("\"\xC3\xA9&lt;\xE2\x82\xAC\"");
    QTest::newRow("high surrogate last") << "a" + QString(QChar(0xD83D)) << "\"a\ufffd\"";
    QTest::newRow("surrogate pair") << QString::fromUtf8("\xF0\x9F\x98\x80&")
                                    << QString::fromUtf8("\"\xF0\x9F\x98\x80&amp;\"");
}

void tst_stored_format::quoting()
{
    QFETCH(QString, text);
    QFETCH(QString, quoted);
    QCOMPARE(xml_writer::quote_text(text), quoted);
    // The line's own quoting gives the same bytes after what it holds.
    xml_line line;
    line = QLatin1String("html=");
    line.append_quoted(text);
    QCOMPARE(line.bytes, "html=" + quoted.toUtf8());
}

// Bytes written into the room past the line's end join it whole: when its
// bytes are held elsewhere too, when the room outgrows the line's, and when
// the line is begun again after a long one.
void tst_stored_format::line_room_is_its_own()
{
    xml_line line;
    line.assign("abc", 3);
    const QByteArray held = line.bytes;
    QByteArray expected = "abc";
    QByteArray held_again;
    // The first room fits within the line's own, were it not shared.
    for (const int size : {240, 300, 5000, 1, 70000}) {
        if (size == 1)
            held_again = line.bytes;
        char *out = line.room(size);
        for (int i = 0; i < size; ++i)
            *out++ = char('a' + (expected.size() + i) % 26);
        line.end_at(out);
        for (int i = 0; i < size; ++i)
            expected += char('a' + (expected.size()) % 26);
        QCOMPARE(line.bytes, expected);
    }
    QCOMPARE(held, QByteArray("abc"));
    QCOMPARE(held_again, expected.left(held_again.size()));
    line.assign("node", 4);
    const QByteArray again = line.bytes;
    line.end_at(line.room(0));
    QCOMPARE(line.bytes, QByteArray("node"));
    QCOMPARE(again, QByteArray("node"));
}

void tst_stored_format::pen_widths_and_spacing_cut_toward_zero()
{
    file_fixture f;
    f.start_file(file_project);
    f.add_board(QStringLiteral("Board 1"));
    node_data *a = f.node(0, 0);
    node_data *b = f.node(1000, 0);
    object_data *track = f.object(kind_wire, layer_copper_top);
    track->node1 = a;
    track->node2 = b;
    a->connected.append(track);
    b->connected.append(track);
    track->penwidth = 1500.99;
    object_data *line = f.object(kind_polyline, layer_silk_top);
    line->points = {QPoint(0, 0), QPoint(1, 1)};
    line->penwidth = -2.9;
    object_data *plane = f.object(kind_groundplane, layer_copper_top);
    plane->points = {QPoint(0, 0), QPoint(1, 0), QPoint(1, 1)};
    plane->penwidth = 999.9;
    plane->width = 2500;
    f.board()->ground_plane_sketch = 1;
    const QByteArray text = f.written_text();
    QVERIFY(text.contains("<wire layer=\"CopperTop\" node1=\"0\" node2=\"1\" penwidth=\"1500\" />"));
    QVERIFY(text.contains("penwidth=\"-2\""));
    QVERIFY(text.contains("spacing=\"999\""));
}

void tst_stored_format::sketch_mode_writes_no_hatch()
{
    file_fixture f;
    build_sample_project(f);
    QVERIFY(f.written_text().contains("lines=\""));
    f.board()->ground_plane_sketch = 1;
    const QByteArray text = f.written_text();
    QVERIFY(text.contains("<groundplane "));
    QVERIFY(!text.contains("lines=\""));
    // Read back, the board is in sketch mode again.
    const QString p = f.path(QStringLiteral("p.tvn"));
    write_stored(p, text);
    QVERIFY(f.read(p));
    QCOMPARE(f.board()->ground_plane_sketch, quint8(1));
}

void tst_stored_format::date_follows_an_edit()
{
    file_fixture f;
    build_sample_project(f);
    view_data *sheet = f.sheets().first();
    QVERIFY(f.written_text().contains("date=\"3 March 2024\""));
    f.mark_edited(sheet);
    const QString today = QLocale::system().toString(QDate::currentDate(), QStringLiteral("d MMMM yyyy"));
    const QByteArray text = f.written_text();
    QVERIFY2(text.contains(QStringLiteral("date=\"%1\"").arg(today).toUtf8()), text.constData());
    QCOMPARE(sheet->title_date->text, today);
    // The unedited second sheet keeps its empty date.
    QVERIFY(text.contains("rev=\"Rev.\" date=\"\""));
}

void tst_stored_format::line_breaks_and_tabs_read_back_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("stored");
    QTest::newRow("line feed") << "\n"
                               << "&#10;";
    QTest::newRow("carriage return") << "\r"
                                     << "&#13;";
    QTest::newRow("tab") << "\t"
                         << "&#9;";
    QTest::newRow("carriage return and line feed") << "\r\n"
                                                   << "&#13;&#10;";
}

// Every text of a project holding the characters: the file holds their
// references, and the project reads back as it was built, with and without
// the XML parser, and is written again byte for byte.
void tst_stored_format::line_breaks_and_tabs_read_back()
{
    QFETCH(QString, separator);
    QFETCH(QString, stored);
    file_fixture f;
    build_sample_project(f);
    const QString held = "one" + separator + "two";
    view_data *sheet = f.sheets().first();
    sheet->name = held;
    sheet->title_title->text = held;
    myComponent *u = sheet->components.first();
    u->ident = held;
    u->value = held;
    u->alias = held;
    u->ungatedpins = "7;" + held;
    u->footprintlink = held;
    int texts = 0;
    for (object_data *o : f.scene(sheet)->object_list) {
        if (o->kind == kind_text || o->kind == kind_port || o->kind == kind_power || o->kind == kind_pin) {
            o->text = held;
            ++texts;
        }
    }
    QVERIFY(texts >= 4);
    for (object_data *o : f.scene(f.board())->object_list) {
        if (o->kind == kind_groundplane)
            o->text = held;
    }
    f.board()->name = held + "b";
    f.info()->html = info_html_of_text(held);
    f.finish();
    const QStringList built = f.dump();

    const QString p = f.path(QStringLiteral("lines.tvn"));
    xml_writer writer;
    QVERIFY(writer.save_file(p, file_type, program_version));
    const QByteArray written = read_stored(p);
    const QString xml = QString::fromUtf8(written);
    QVERIFY(!xml.contains(held));
    QVERIFY(!xml.contains(QLatin1Char('\t')) && !xml.contains(QLatin1Char('\r')));
    QVERIFY(xml.contains("\"one" + stored + "two\""));
    // The note's HTML is read into a text document, which writes it in its
    // own words: its text is compared, and the file keeps the HTML as read.
    const QString note = info_text_of_html(f.info()->html);
    auto without_note = [](QStringList lines) {
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const QString &line) {
                                       return line.startsWith(QLatin1String("info "))
                                              || line.contains(QLatin1String("type=\"txt\""));
                                   }),
                    lines.end());
        return lines;
    };
    for (const bool canonical : {true, false}) {
        QVERIFY(f.read(p, canonical));
        const QStringList read = without_note(f.dump());
        const QStringList expected = without_note(built);
        for (int i = 0; i < qMax(expected.size(), read.size()); ++i)
            QCOMPARE(read.value(i), expected.value(i));
        QCOMPARE(info_text_of_html(f.info()->html), note);
        QCOMPARE(without_note(QString::fromUtf8(f.written_text()).split(QLatin1Char('\n'))),
                 without_note(xml.split(QLatin1Char('\n'))));
    }
}

// The value of the first attribute of that name in a stored text, with its
// entities and references replaced.
static QString stored_value(const QByteArray &text, const QByteArray &name)
{
    const int begin = text.indexOf(' ' + name + "=\"") + name.size() + 3;
    QString v = QString::fromUtf8(text.mid(begin, text.indexOf('"', begin) - begin));
    v.replace("&#10;", "\n").replace("&#13;", "\r").replace("&#9;", "\t");
    return v.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
}

// A project of one sheet holding a text, and an Info document, each with
// the value given as it stands in the file.
static QByteArray project_holding(const QByteArray &text, const QByteArray &html)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ardvinproject>\n<ardvinproject version=\"1.4.5\">\n"
           "  <document name=\"S\" type=\"sch\" pagewidth=\"1169289\" pageheight=\"826770\" organization=\"\" "
           "title=\"\" docnum=\"\" rev=\"\" date=\"\">\n"
           "    <text layer=\"Normal\" point1=\"0,0\" text=\""
           + text
           + "\" height=\"10\" bold=\"N\" italic=\"N\" textposition=\"R\" />\n"
             "  </document>\n  <document name=\"Info 1\" type=\"txt\" html=\""
           + html + "\">\n  </document>\n</ardvinproject>\n";
}

void tst_stored_format::raw_line_breaks_in_values_are_kept_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("canonical");  // the text is in the writer's own form
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QByteArray>("written");  // empty: not given

    // The golden project as the format's writer stores it, its note's line
    // feeds as they are, is written as the golden file holds it.
    const QByteArray reference = golden(QStringLiteral("project.tvn.xml"));
    QByteArray raw = reference;
    raw.replace("&#10;", "\n");
    QVERIFY(raw != reference);
    QTest::newRow("golden project") << raw << true
                                    << QString::fromUtf8("Gain < 10 & \"stable\" 'here' \xC2\xB5"
                                                         "A")
                                    << stored_value(reference, "html") << reference;

    const QByteArray pre = "&lt;pre&gt;first line\nsecond line\n  third&lt;/pre&gt;";
    QTest::newRow("line feeds") << project_holding("two\nwords", pre) << true << "two\nwords"
                                << "<pre>first line\nsecond line\n  third</pre>" << QByteArray();
    QTest::newRow("carriage returns and line feeds")
        << project_holding("two\r\nwords", QByteArray(pre).replace("\n", "\r\n")) << false << "two\r\nwords"
        << "<pre>first line\r\nsecond line\r\n  third</pre>" << QByteArray();
    QTest::newRow("tabs") << project_holding("two\twords", "&lt;pre&gt;a\tb&lt;/pre&gt;") << false << "two\twords"
                          << "<pre>a\tb</pre>" << QByteArray();
    QTest::newRow("line feed at a line's start and end")
        << project_holding("\nx\n", "&lt;pre&gt;\n\n&lt;/pre&gt;") << true << "\nx\n"
        << "<pre>\n\n</pre>" << QByteArray();
}

// A value holding line feeds, carriage returns or tabs as they are reads as
// the text it holds, with and without the XML parser: open, save, open and
// save again give that text each time and the same file twice, its
// characters as references.
void tst_stored_format::raw_line_breaks_in_values_are_kept()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, canonical);
    QFETCH(QString, text);
    QFETCH(QString, note);
    QFETCH(QByteArray, written);
    QCOMPARE(canonical_line_scanner::whole_text_canonical(stored), canonical);
    for (const bool canonical_reading : {true, false}) {
        file_fixture f;
        const QString p = f.path(QStringLiteral("lines.tvn"));
        write_stored(p, stored);
        QByteArray first;
        for (int round = 0; round < 2; ++round) {
            QVERIFY(f.read(p, canonical_reading));
            QVERIFY(f.info());
            QCOMPARE(f.info()->html, note);
            QStringList texts;
            for (const object_data *o : f.scene(f.sheets().first())->object_list)
                if (o->kind == kind_text)
                    texts << o->text;
            QCOMPARE(texts, QStringList{text});
            const QByteArray again = f.written_text();
            QVERIFY(!again.contains('\r') && !again.contains('\t'));
            QVERIFY(again.contains("html=" + xml_writer::quote_text(note).toUtf8()));
            if (round == 0) {
                first = again;
                if (!written.isEmpty())
                    COMPARE_TEXT(again, written);
            } else {
                COMPARE_TEXT(again, first);
            }
            write_stored(p, again);
        }
    }
}

// A board's ident and value, on either side, mirrored or not, in a project
// and in a footprint file: a save and an open give them back as they were,
// the file naming the mirror only where it is not the side's, and a second
// save writes the same file.
void tst_stored_format::board_text_mirror_kept_through_a_save()
{
    for (const quint8 type : {quint8(file_project), quint8(file_footprint)}) {
        for (const quint8 layer : {quint8(layer_silk_top), quint8(layer_silk_bottom)}) {
            for (const quint8 mirror : {quint8(0), quint8(1)}) {
                const QString label =
                    QStringLiteral("file type %1, layer %2, mirror %3").arg(type).arg(layer).arg(mirror);
                file_fixture f;
                f.start_file(type);
                myComponent *owner = nullptr;
                if (type == file_project) {
                    f.add_board(QStringLiteral("Board 1"));
                    owner = f.component();
                    owner->idstamp = -1;
                    owner->alias = QStringLiteral("R");
                    owner->ident = QStringLiteral("R1");
                } else {
                    myComponent *part = f.add_part_view(QStringLiteral("R***"))->own_component;
                    part->alias = QStringLiteral("R");
                    part->ident = QStringLiteral("R***");
                    part->value = QStringLiteral("Value");
                }
                for (const quint8 kind : {quint8(kind_ident), quint8(kind_value)}) {
                    object_data *o = f.object(kind, layer, owner);
                    o->point1 = QPoint(1000, kind == kind_ident ? -5000 : 5000);
                    o->textheight = 8;
                    o->textposition = pos_right;
                    o->textmirror = mirror;
                }
                f.finish();
                const QByteArray written = f.written_text();
                const bool side_mirror = layer == layer_silk_bottom;
                QVERIFY2(written.count("textmirror=") == (mirror != side_mirror ? 2 : 0), qPrintable(label));
                const QString p = f.path(QStringLiteral("mirror.stored"));
                write_stored(p, written);
                for (const bool canonical_reading : {true, false}) {
                    QVERIFY2(f.read(p, canonical_reading), qPrintable(label));
                    const view_data *board = f.board();
                    QVERIFY(board);
                    int texts = 0;
                    for (const object_data *o : f.scene(board)->object_list) {
                        if (o->kind == kind_ident || o->kind == kind_value) {
                            QVERIFY2(o->textmirror == mirror, qPrintable(label));
                            ++texts;
                        }
                    }
                    QCOMPARE(texts, 2);
                    COMPARE_TEXT(f.written_text(), written);
                }
            }
        }
    }
}

// Every control character in the texts of a project: the saved text holds
// those other than tabs and line ends as they are, and the project opens
// again with every one.
void tst_stored_format::control_characters_read_back_unchanged()
{
    file_fixture f;
    build_sample_project(f);
    QString held = QStringLiteral("a");
    for (ushort u = 1; u < 0x20; ++u)
        held += QChar(u);
    held += QLatin1Char('b');
    view_data *sheet = f.sheets().first();
    sheet->name = held;
    sheet->title_title->text = held;
    sheet->components.first()->value = held;
    object_data *text = nullptr;
    for (object_data *o : f.scene(sheet)->object_list) {
        if (o->kind == kind_text)
            text = o;
    }
    QVERIFY(text);
    text->text = held;
    f.finish();
    const QString p = f.path(QStringLiteral("controls.tvn"));
    xml_writer writer;
    QVERIFY(writer.save_file(p, file_type, program_version));
    const QByteArray xml = read_stored(p);
    QVERIFY(xml.contains("a\x01\x02\x03\x04\x05\x06\x07\x08&#9;&#10;\x0b\x0c&#13;\x0e"));
    QVERIFY(f.read(p));
    sheet = f.sheets().first();
    QCOMPARE(sheet->name, held);
    QCOMPARE(sheet->title_title->text, held);
    QCOMPARE(sheet->components.first()->value, held);
    int texts = 0;
    for (const object_data *o : f.scene(sheet)->object_list)
        texts += o->kind == kind_text && o->text == held;
    QCOMPARE(texts, 1);
    xml_writer again;
    QVERIFY(again.save_file(p, file_type, program_version));
    COMPARE_TEXT(read_stored(p), xml);
}

void tst_stored_format::forbidden_characters_read_back_replaced_data()
{
    QTest::addColumn<QString>("character");
    QTest::newRow("U+0000") << QString(QChar(0x0000));
    QTest::newRow("U+FFFE") << QString(QChar(0xFFFE));
    QTest::newRow("U+FFFF") << QString(QChar(0xFFFF));
    QTest::newRow("lone high surrogate") << QString(QChar(0xD800));
    QTest::newRow("lone low surrogate") << QString(QChar(0xDFFF));
}

// Every text of a project holding the character: the project is saved and
// opens again with U+FFFD in its place.
void tst_stored_format::forbidden_characters_read_back_replaced()
{
    QFETCH(QString, character);
    file_fixture f;
    build_sample_project(f);
    const QString held = "a" + character + "b";
    const QString replaced = QStringLiteral("a\ufffdb");
    view_data *sheet = f.sheets().first();
    sheet->name = held;
    sheet->title_rev->text = held;
    myComponent *u = sheet->components.first();
    u->ident = held;
    u->value = held;
    for (object_data *o : f.scene(sheet)->object_list) {
        if (o->kind == kind_text || o->kind == kind_port || o->kind == kind_power || o->kind == kind_pin)
            o->text = held;
    }
    for (object_data *o : f.scene(f.board())->object_list) {
        if (o->kind == kind_groundplane)
            o->text = held;
    }
    f.info()->html = info_html_of_text(held);
    f.finish();

    const QString p = f.path(QStringLiteral("chars.tvn"));
    xml_writer writer;
    QVERIFY(writer.save_file(p, file_type, program_version));
    // The file holds U+FFFD, never the character or a stand-in of its own.
    const QString xml = QString::fromUtf8(read_stored(p));
    QVERIFY(!xml.contains(character));
    QVERIFY(!xml.contains(QStringLiteral("a?b")));
    QVERIFY(xml.contains(replaced));
    QVERIFY(f.read(p));
    sheet = f.sheets().first();
    QCOMPARE(sheet->name, replaced);
    QCOMPARE(sheet->title_rev->text, replaced);
    QCOMPARE(sheet->components.first()->ident, replaced);
    QCOMPARE(sheet->components.first()->value, replaced);
    int texts = 0;
    for (const object_data *o : f.scene(sheet)->object_list) {
        if (o->kind == kind_text || o->kind == kind_port || o->kind == kind_power || o->kind == kind_pin) {
            QCOMPARE(o->text, replaced);
            ++texts;
        }
    }
    QVERIFY(texts >= 4);
    for (const object_data *o : f.scene(f.board())->object_list) {
        if (o->kind == kind_groundplane)
            QCOMPARE(o->text, replaced);
    }
    // The note's document may keep or drop the character itself; whatever
    // it keeps is stored replaced.
    const QString note = info_text_of_html(f.info()->html);
    QVERIFY2(note == replaced || note == QStringLiteral("ab"), qPrintable(note));
}

// A text of the longest length a file keeps is written and read back whole.
void tst_stored_format::longest_texts_are_kept()
{
    file_fixture f;
    build_sample_project(f);
    view_data *sheet = f.sheets().first();
    const QString longest(4000, QLatin1Char('W'));
    object_data *note = nullptr;
    for (object_data *o : f.scene(sheet)->object_list) {
        if (o->kind == kind_text)
            note = o;
    }
    QVERIFY(note);
    note->text = longest;
    note->textheight = 100;
    sheet->components.first()->value = longest;
    f.finish();
    const QString p = f.path(QStringLiteral("long.tvn"));
    xml_writer writer;
    QVERIFY(writer.save_file(p, file_type, program_version));
    QVERIFY(f.read(p));
    sheet = f.sheets().first();
    QCOMPARE(sheet->components.first()->value, longest);
    bool found = false;
    for (const object_data *o : f.scene(sheet)->object_list)
        found = found || o->text == longest;
    QVERIFY(found);
}

// The new date's cached rectangle follows its text at once, not from the
// next paint on.
void tst_stored_format::date_geometry_follows_the_new_date()
{
    file_fixture f;
    build_sample_project(f);
    const QHash<qint32, char_symbol> saved_font = vector_font;
    char_symbol mark;  // every character falls back to this one
    mark.code = '?';
    mark.width = 6;
    mark.strokes.append(char_line{0, 0, 4, -10});
    vector_font.clear();
    vector_font.insert(mark.code, mark);
    view_data *sheet = f.sheets().first();
    f.make_current(sheet);
    object_data *date = sheet->title_date;
    date->text = QStringLiteral("x");
    date->update_geometry();
    const QRect one_character = date->rect;
    f.mark_edited(sheet);
    f.written_text();
    QVERIFY(date->text.size() > 1);
    object_data fresh = *date;
    fresh.update_geometry();
    vector_font = saved_font;
    QVERIFY(fresh.rect != one_character);
    QCOMPARE(date->rect, fresh.rect);
}

void tst_stored_format::refuses_what_cannot_be_read_back_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("detail");
    QTest::newRow("node missing from the list") << 0 << "Schematic 1: node1 names no node of the document";
    QTest::newRow("wire without its second node") << 1 << "Schematic 1: node2 names no node of the document";
    QTest::newRow("two pins on one node") << 2 << "Schematic 1: two objects own one connection point";
    QTest::newRow("text too small") << 3 << "Schematic 1: height=1";
    QTest::newRow("coordinate out of range") << 4 << "Schematic 1: point=1073741825,0";
    QTest::newRow("part count") << 5 << "Schematic 1: partcount=17";
    QTest::newRow("ground-plane grid") << 6 << "Board 1: grid=10";
    QTest::newRow("text too long") << 8 << "Schematic 1: text of 4001 characters";
    QTest::newRow("component value too long") << 9 << "Schematic 1: value of 5000 characters";
    QTest::newRow("net name too long") << 10 << "Board 1: net of 4001 characters";
    QTest::newRow("title text too long") << 11 << "Schematic 1: rev of 4001 characters";
    QTest::newRow("Info document too long") << 12 << "Info 1: html of more than 2097152 characters";
    QTest::newRow("polygon of one point") << 13 << "Schematic 1: points=5,5";
    QTest::newRow("hatch end without its pair") << 14 << "Board 1: lines=0,0,1000,0,500,500";
    QTest::newRow("node of another document") << 15 << "Schematic 1: node1 names no node of the document";
    QTest::newRow("node gone from the list") << 16 << "Schematic 1: node2 names no node of the document";
    QTest::newRow("more documents than a project holds")
        << 17 << QStringLiteral("%1 documents").arg(project_documents_max + 1);
    // The reader keeps room for the "***" a part file's ident adds to it.
    QTest::newRow("component alias too long") << 18 << "Schematic 1: alias of 3998 characters";
    // The reader refuses a longer text: lines of points past it, each as
    // long as many of the pieces the text is compressed in.
    QTest::newRow("text longer than a file holds") << 19 << "Board 1: a text of more than 256 MiB";
}

void tst_stored_format::refuses_what_cannot_be_read_back()
{
    QFETCH(int, fault);
    QFETCH(QString, detail);
    file_fixture f;
    build_sample_project(f);
    const QString p = f.path(QStringLiteral("keep.tvn"));
    {
        xml_writer writer;
        QVERIFY(writer.save_file(p, file_type, program_version));
    }
    const QByteArray old = file_bytes(p);

    view_data *sheet = f.sheets().first();
    f.make_current(sheet);
    object_data *a_pin = nullptr;
    object_data *a_wire = nullptr;
    object_data *a_text = nullptr;
    for (object_data *o : f.scene(sheet)->object_list) {
        if (o->kind == kind_pin && !a_pin)
            a_pin = o;
        if (o->kind == kind_wire && !a_wire)
            a_wire = o;
        if (o->kind == kind_text && !a_text)
            a_text = o;
    }
    node_data stray;
    node_data *const pin_node = a_pin->node1;
    const int pin_node_at = sheet->nodes.indexOf(pin_node);
    switch (fault) {
    case 0:
        a_pin->node1 = &stray;
        break;
    case 1:
        a_wire->node2 = nullptr;
        break;
    case 2: {
        object_data *other = sheet->components.first()->objects.at(3);
        QCOMPARE(other->kind, quint8(kind_pin));
        other->node1 = a_pin->node1;
        break;
    }
    case 3:
        a_text->textheight = 1;
        break;
    case 4:
        sheet->nodes.first()->point = QPoint((1 << 30) + 1, 0);
        break;
    case 5:
        sheet->components.first()->partcount = 17;
        break;
    case 6:
        for (object_data *o : f.scene(f.board())->object_list)
            if (o->kind == kind_groundplane)
                o->width = 10;
        break;
    case 8:
        a_text->text = QString(4001, QLatin1Char('x'));
        break;
    case 9:
        sheet->components.first()->value = QString(5000, QLatin1Char('x'));
        break;
    case 10:
        for (object_data *o : f.scene(f.board())->object_list)
            if (o->kind == kind_groundplane)
                o->text = QString(4001, QLatin1Char('x'));
        break;
    case 11:
        sheet->title_rev->text = QString(4001, QLatin1Char('x'));
        break;
    case 12: {
        document_record *info = f.info();
        info->html = info_html_of_text(QString(2 * 1024 * 1024, QLatin1Char('x')));
        detail = detail.replace(QLatin1String("more than 2097152"), QString::number(info->html.size()));
        break;
    }
    case 13:
        f.object(kind_polygon, layer_normal)->points = {QPoint(5, 5)};
        break;
    case 14:
        f.board()->ground_plane_sketch = 0;
        for (object_data *o : f.scene(f.board())->object_list)
            if (o->kind == kind_groundplane)
                o->lines = {QPoint(0, 0), QPoint(1000, 0), QPoint(500, 500)};
        break;
    case 15:
        // Written before at an index the sheet has too.
        a_pin->node1 = f.board()->nodes.first();
        break;
    case 16:
        // It keeps the index of the save before.
        sheet->nodes.removeAt(pin_node_at);
        break;
    case 17:
        for (int i = open_documents().size(); i <= project_documents_max; ++i)
            f.add_info(QStringLiteral("Note %1").arg(i), QString());
        break;
    case 18:
        sheet->components.first()->alias = QString(3998, QLatin1Char('x'));
        break;
    case 19: {
        // 24 MiB a line, the points shared.
        f.make_current(f.board());
        const QVector<QPoint> points(1 << 20, QPoint(-(1 << 30), -(1 << 30)));
        for (int i = 0; i < 11; ++i)
            f.object(kind_polyline, layer_silk_top)->points = points;
        break;
    }
    }
    modal_answer box;
    answer_next_modal(&box);
    xml_writer writer;
    QVERIFY(!writer.save_file(p, file_type, program_version));
    QCOMPARE(box.title, QString("Ardvin"));
    QCOMPARE(
        box.text,
        QStringLiteral("Cannot write file %1:\nthe document holds a value that cannot be stored (%2).").arg(p, detail));
    QCOMPARE(file_bytes(p), old);
    if (fault == 0)
        a_pin->node1 = nullptr;  // the stray node goes with this scope
    if (fault == 15)
        a_pin->node1 = pin_node;
    if (fault == 16)
        sheet->nodes.insert(pin_node_at, pin_node);
}

void tst_stored_format::other_file_type_writes_the_declaration()
{
    file_fixture f;
    const QString p = f.path(QStringLiteral("none.stored"));
    xml_writer writer;
    QVERIFY(writer.save_file(p, 0, program_version));
    QCOMPARE(read_stored(p), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"));
}

void tst_stored_format::unwritable_targets_keep_the_document()
{
    file_fixture f;
    build_sample_project(f);
    const QStringList before = f.dump();
    for (const QString &target : {f.path(QStringLiteral("no/folder/p.tvn")), QStringLiteral("/dev/full")}) {
        if (target == QLatin1String("/dev/full") && !QFileInfo::exists(target))
            continue;
        modal_answer box;
        answer_next_modal(&box);
        xml_writer writer;
        QVERIFY(!writer.save_file(target, file_type, program_version));
        QCOMPARE(box.title, QString("Ardvin"));
        QVERIFY2(box.text.startsWith(QStringLiteral("Cannot write file %1:\n").arg(target)), qPrintable(box.text));
    }
    QCOMPARE(f.dump(), before);
}

QTEST_MAIN(tst_stored_format)
#include "tst_stored_format.moc"
