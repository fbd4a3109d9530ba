// The devices of a symbol file as rows of the library browser's tree.

#include <QTreeWidgetItem>
#include <QtTest>

#include "design/stored/stored_file.h"
#include "design/stored/xml_sax_handler_read_devices.h"
#include "support/test_support.h"
#include "support/unusual_files.h"

static QString row_text(const QTreeWidgetItem *row)
{
    return QStringList{row->text(0), row->text(1), row->text(2), row->text(3)}.join('|');
}

static QByteArray symbol_file(const QString &symbol_attributes)
{
    return QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ardvinschsymbol>\n"
                   "<ardvinschsymbol version=\"1.4.5\">\n"
                   "  <symbol  idstamp=\"0\" partcount=\"1\" alias=\"U\" name=\"U***\" value=\"\" %1>\n"
                   "    <node index=\"0\" point=\"0,0\" />\n"
                   "  </symbol>\n</ardvinschsymbol>\n")
        .arg(symbol_attributes)
        .toUtf8();
}

class tst_devices_reader : public QObject {
    Q_OBJECT
private slots:
    void devices_data();
    void devices();
    void unreadable_file_shows_a_box();
    void unusual_files_are_not_opened();
    void unreadable_files_noted_without_a_box();
};

void tst_devices_reader::devices_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("packed");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QStringList>("rows");
    const QString untouched = "ic|old|Logic/ic.ssf|old.pff";

    QTest::newRow("two devices") << symbol_file("devices=\"SO8;SMD/so8.pff;DIP8;THT/dip8.pff\"") << true << true
                                 << untouched
                                 << QStringList{"SO8|so8|Logic/ic.ssf|SMD/so8.pff",
                                                "DIP8|dip8|Logic/ic.ssf|THT/dip8.pff"};
    QTest::newRow("one device on the file's row") << symbol_file("devices=\"SO8;SMD/so8.pff\"") << true << true
                                                  << "ic|so8|Logic/ic.ssf|SMD/so8.pff" << QStringList{};
    QTest::newRow("no folder in the path")
        << symbol_file("devices=\"SO8;so8.pff\"") << true << true << "ic|so8|Logic/ic.ssf|so8.pff" << QStringList{};
    QTest::newRow("empty pairs dropped") << symbol_file("devices=\";;SO8;SMD/so8.pff;\"") << true << true
                                         << "ic|so8|Logic/ic.ssf|SMD/so8.pff" << QStringList{};
    // A device without footprint keeps its place: the pairs after it stay.
    QTest::newRow("empty footprint") << symbol_file("devices=\"NE555P;;NE555D;SMD/soic8.pff\"") << true << true
                                     << untouched
                                     << QStringList{"NE555P||Logic/ic.ssf|", "NE555D|soic8|Logic/ic.ssf|SMD/soic8.pff"};
    QTest::newRow("empty devices") << symbol_file("devices=\"\"") << true << true << untouched << QStringList{};
    QTest::newRow("no devices attribute") << symbol_file("") << true << true << untouched << QStringList{};
    // A device without its footprint part gets none.
    QTest::newRow("odd count") << symbol_file("devices=\"A;x/a.pff;B\"") << true << true << untouched
                               << QStringList{"A|a|Logic/ic.ssf|x/a.pff", "B||Logic/ic.ssf|"};
    QTest::newRow("single part") << symbol_file("devices=\"A\"") << true << true << "ic||Logic/ic.ssf|"
                                 << QStringList{};
    QTest::newRow("short footprint name") << symbol_file("devices=\"A;ab;B;c/x.pff\"") << true << true << untouched
                                          << QStringList{"A||Logic/ic.ssf|ab", "B|x|Logic/ic.ssf|c/x.pff"};
    QTest::newRow("escaped texts") << symbol_file("devices=\"R&amp;D;a&lt;b.pff\"") << true << true
                                   << "ic|a<b|Logic/ic.ssf|a<b.pff" << QStringList{};
    // A line feed inside the value is the value's own, as the file reader
    // reads it.
    QTest::newRow("line feed in the devices")
        << symbol_file("devices=\"SO8;SMD/so8.pff;DIP\n8;THT/dip8.pff\"") << true << true << untouched
        << QStringList{"SO8|so8|Logic/ic.ssf|SMD/so8.pff", "DIP\n8|dip8|Logic/ic.ssf|THT/dip8.pff"};
    QTest::newRow("tag split over lines") << symbol_file("\n    devices=\"SO8;SMD/so8.pff\"") << true << true
                                          << "ic|so8|Logic/ic.ssf|SMD/so8.pff" << QStringList{};
    QTest::newRow("project file") << QByteArray("<ardvinproject version=\"1.4.5\">\n</ardvinproject>\n") << true << true
                                  << untouched << QStringList{};
    QTest::newRow("broken after the symbol")
        << QByteArray("<ardvinschsymbol>\n<symbol devices=\"A;a.pff;B;b.pff\">\n<x<\n") << true << true << untouched
        << QStringList{"A|a|Logic/ic.ssf|a.pff", "B|b|Logic/ic.ssf|b.pff"};
    QTest::newRow("broken before the symbol") << QByteArray("<ardvinschsymbol>\n<<\n<symbol devices=\"A;a.pff\">\n")
                                              << true << true << untouched << QStringList{};
    // Every symbol element adds its rows, on its own line or one line with
    // another.
    QTest::newRow("two symbols") << QByteArray(
        "<ardvinschsymbol>\n<symbol devices=\"A;a.pff;B;b.pff\">\n</symbol>\n"
        "<symbol devices=\"C;c.pff;D;x/d.pff\">\n</symbol>\n</ardvinschsymbol>\n")
                                 << true << true << untouched
                                 << QStringList{"A|a|Logic/ic.ssf|a.pff", "B|b|Logic/ic.ssf|b.pff",
                                                "C|c|Logic/ic.ssf|c.pff", "D|d|Logic/ic.ssf|x/d.pff"};
    QTest::newRow("two symbols on one line") << QByteArray(
        "<ardvinschsymbol><symbol devices=\"A;a.pff;B;b.pff\"/><symbol devices=\"C;c.pff\"/></ardvinschsymbol>\n")
                                             << true << true << "ic|c|Logic/ic.ssf|c.pff"
                                             << QStringList{"A|a|Logic/ic.ssf|a.pff", "B|b|Logic/ic.ssf|b.pff"};
    QTest::newRow("plain xml") << symbol_file("devices=\"SO8;SMD/so8.pff\"") << false << false << untouched
                               << QStringList{};
    QTest::newRow("empty file") << QByteArray() << false << false << untouched << QStringList{};
    // Texts the parser must not see are skipped like files that are not
    // stored files.
    QTest::newRow("one large entity used often")
        << QByteArray("<!DOCTYPE ardvinschsymbol [<!ENTITY a \"" + QByteArray(60000, 'x')
                      + "\">]>\n"
                        "<ardvinschsymbol>\n<symbol devices=\"A;a.pff\" name=\""
                      + QByteArray("&a;").repeated(20000) + "\">\n")
        << true << false << untouched << QStringList{};
    QTest::newRow("NUL in the devices")
        << QByteArray(symbol_file("devices=\"SO8;SMD/so8.pff;@DIP8;THT/dip8.pff\"")).replace('@', QByteArray(1, '\0'))
        << true << false << untouched << QStringList{};
    QTest::newRow("invalid UTF-8 in the devices")
        << QByteArray(symbol_file("devices=\"SO8;SMD/so8.pff;D@IP8;THT/dip8.pff\"")).replace('@', "\xC3") << true
        << false << untouched << QStringList{};
}

void tst_devices_reader::devices()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, packed);
    QFETCH(bool, result);
    QFETCH(QString, parent);
    QFETCH(QStringList, rows);
    test_environment env;
    const QString path = env.path() + "/ic.ssf";
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(packed ? pack_stored_text(text) : text);
    f.close();

    QTreeWidgetItem file_row(QStringList{"ic", "old", "Logic/ic.ssf", "old.pff"});
    QList<QTreeWidgetItem *> created;
    QTreeWidgetItem earlier;
    created.append(&earlier);
    // No box may appear: one would block here until the test times out.
    xml_sax_handler_read_devices reader;
    QCOMPARE(reader.parse_file(path, &file_row, &created), result);
    QCOMPARE(row_text(&file_row), parent);
    QStringList made;
    for (int i = 0; i < file_row.childCount(); ++i)
        made.append(row_text(file_row.child(i)));
    QCOMPARE(made, rows);
    QCOMPARE(created.size(), 1 + rows.size());
    QCOMPARE(created.first(), &earlier);
    for (int i = 0; i < file_row.childCount(); ++i)
        QCOMPARE(created.at(1 + i), file_row.child(i));
}

void tst_devices_reader::unreadable_file_shows_a_box()
{
    test_environment env;
    const QString path = env.path() + "/missing.ssf";
    QTreeWidgetItem file_row(QStringList{"missing", "", "missing.ssf", ""});
    QList<QTreeWidgetItem *> created;
    modal_answer box;
    answer_next_modal(&box);
    xml_sax_handler_read_devices reader;
    QVERIFY(!reader.parse_file(path, &file_row, &created));
    QCOMPARE(box.title, QString("Error"));
    QCOMPARE(box.text, QString("Cannot read file %1:\nNo such file or directory.").arg(path));
    QVERIFY(created.isEmpty());
    QCOMPARE(file_row.childCount(), 0);
}

void tst_devices_reader::unusual_files_are_not_opened()
{
    // A pipe among the symbol files would block the browser for good.
    test_environment env;
    const QString path = env.path() + "/pipe.ssf";
    QVERIFY(make_fifo(path));
    QTreeWidgetItem file_row(QStringList{"pipe", "", "pipe.ssf", ""});
    QList<QTreeWidgetItem *> created;
    modal_answer box;
    answer_next_modal(&box);
    xml_sax_handler_read_devices reader;
    QVERIFY(!reader.parse_file(path, &file_row, &created));
    QCOMPARE(box.title, QString("Error"));
    QCOMPARE(box.text, QString("Cannot read file %1:\nIt is not a regular file (a pipe, device or socket).").arg(path));
    QVERIFY(created.isEmpty());
    QCOMPARE(file_row.childCount(), 0);
}

// Given a list, the reader notes a file it cannot open, with the reason, for
// its caller's one box, and shows none itself; other files read as ever.
void tst_devices_reader::unreadable_files_noted_without_a_box()
{
    test_environment env;
    const QString missing = env.path() + "/missing.ssf";
    const QString pipe = env.path() + "/pipe.ssf";
    QVERIFY(make_fifo(pipe));
    const QString good = env.path() + "/good.ssf";
    QFile f(good);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(pack_stored_text(symbol_file(QStringLiteral("devices=\"SO8;SMD/so8.pff\""))));
    f.close();
    QList<QPair<QString, QString>> unreadable;
    modal_answer box;
    // A box would come while its file is read, and be answered here.
    answer_next_modal(&box);
    for (const QString &path : {missing, pipe, good}) {
        QTreeWidgetItem file_row(QStringList{"x", "", "x.ssf", ""});
        QList<QTreeWidgetItem *> created;
        xml_sax_handler_read_devices reader;
        reader.unreadable_files = &unreadable;
        QCOMPARE(reader.parse_file(path, &file_row, &created), path == good);
        QCOMPARE(file_row.text(3), path == good ? QStringLiteral("SMD/so8.pff") : QString());
    }
    QVERIFY(!box.answered);
    QCOMPARE(unreadable, (QList<QPair<QString, QString>>{
                             {missing, QStringLiteral("No such file or directory")},
                             {pipe, QStringLiteral("It is not a regular file (a pipe, device or socket)")}}));
}

QTEST_MAIN(tst_devices_reader)
#include "tst_devices_reader.moc"
