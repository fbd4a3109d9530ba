// Reading and writing stored files on the design records alone, with no main
// window to take the documents: what a file holds must arrive in the records
// and go back out unchanged.

#include <QtTest>

#include "design/program/program_state.h"
#include "design/program/window_hooks.h"
#include "design/records/my_component.h"
#include "design/records/static_tables.h"
#include "design/records/view_data.h"
#include "design/stored/stored_file.h"
#include "design/stored/xml_sax_handler.h"
#include "design/stored/xml_writer.h"
#include "support/test_support.h"

// Builds the XML text of a one-part file: declaration, root element, the part's opening line, one
// node and both closing tags. The name in the part's closing tag is cut from the opening line, as
// its third field between single blanks without the angle bracket: two leading blanks give two
// empty fields, then "<symbol" gives "symbol". With other indentation the wrong word would be cut.
static QByteArray part_file(const QString &root, const QString &part)
{
    // The three-argument form of arg fills the places in one pass, so a percent sign inside the
    // part's own text would not be taken for a place marker.
    return QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE %1>\n<%1 version=\"1.4.5\">\n%2\n"
                   "    <node index=\"0\" point=\"0,0\" />\n  </%3>\n</%1>\n")
        .arg(root, part, part.section(' ', 2, 2).mid(1))
        .toUtf8();
}

static bool read_file(const QString &path)
{
    // Documents of an earlier read are closed first, so that what the caller then finds in the
    // records comes from this path.
    close_all_documents();
    xml_sax_handler reader;
    return reader.parse_file(path, false);
}

class tst_windowless_files : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Runs once before the rows. The version set here is the one part_file writes in the root
        // element, and the one handed to the writer later.
        init_static_tables();
        program_version = QStringLiteral("1.4.5");
    }
    void cleanup() { close_all_documents(); }
    void part_count_of_the_file_part_data();
    void part_count_of_the_file_part();
};

void tst_windowless_files::part_count_of_the_file_part_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("partcount");
    const QString symbol = "  <symbol  idstamp=\"0\" partcount=\"%1\" alias=\"U\" name=\"U***\" value=\"X\" "
                           "pinnumbervisible=\"Y\" pinnamevisible=\"Y\" ungatedpins=\"\" devices=\"\">";
    const QString footprint = "  <footprint  idstamp=\"0\" partcount=\"%1\" alias=\"R\" name=\"R***\" value=\"X\" "
                              "footprintlink=\"\">";
    // The part menu's rule: 1 to 16 parts, and a footprint file's 0 is 1.
    QTest::newRow("symbol of one part") << part_file("ardvinschsymbol", symbol.arg(1)) << 1;
    QTest::newRow("symbol of four parts") << part_file("ardvinschsymbol", symbol.arg(4)) << 4;
    QTest::newRow("symbol of sixteen parts") << part_file("ardvinschsymbol", symbol.arg(16)) << 16;
    QTest::newRow("footprint of no part count") << part_file("ardvinpcbsymbol", footprint.arg(0)) << 1;
}

void tst_windowless_files::part_count_of_the_file_part()
{
    QFETCH(QByteArray, text);
    QFETCH(int, partcount);
    test_environment env;
    const QString path = env.path() + "/part";
    const QString saved = env.path() + "/saved";
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(pack_stored_text(text));
    // Closed before the read, since bytes still in the buffer of QFile would be missing from the
    // file.
    out.close();

    QVERIFY(read_file(path));
    QVERIFY(current_view_data && current_view_data->own_component);
    QCOMPARE(current_view_data->own_component->partcount, partcount);
    // The text has no part attribute, so 1 here is what the records hold when the file does not
    // say.
    QCOMPARE(current_view_data->own_component->part, 1);
    // What was read can be written, and reads back the same.
    const quint8 type = file_type;
    xml_writer writer;
    QVERIFY(writer.save_file(saved, type, program_version));
    QVERIFY(read_file(saved));
    QCOMPARE(current_view_data->own_component->partcount, partcount);
}

QTEST_MAIN(tst_windowless_files)
#include "tst_windowless_files.moc"
