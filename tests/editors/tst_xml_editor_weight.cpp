// The weight of a line of the XML editor's text: plain XML weighs its
// bytes; combining marks in a row, tabs, line separators and the characters
// that start a run of another script or direction weigh more. The bounds
// read the stored UTF-8 bytes and the layout the text edit's UTF-16 text:
// both give a line the same weight.

#include <QtTest>

#include "editors/xml_editor_bounds.h"
#include "editors/xml_editor_weight.h"

namespace {

// The extra weight of marks of one run, counted one by one.
qint64 marks_in_a_row(int marks)
{
    qint64 weight = 0;
    for (int n = 1; n <= marks; ++n)
        weight += 1 + n / 24;
    return weight;
}

}  // namespace

class tst_xml_editor_weight : public QObject {
    Q_OBJECT

private slots:
    void extra_weight_data();
    void extra_weight();
    void bytes_and_text_weigh_the_same();
};

void tst_xml_editor_weight::extra_weight_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<qint64>("extra");
    QTest::newRow("markup, digits and spaces")
        << QStringLiteral("  <node number=\"12\" x=\"-10.5\" y=\"25\" text=\"R1, 10k; &amp; more\"/>") << qint64(0);
    QTest::newRow("accented letters of one script")
        << QStringLiteral("<text text=\"Gr\u00fc\u00dfe \u00e0 \u0101\u1e9e\"/>") << qint64(0);
    QTest::newRow("indented with tabs") << QStringLiteral("\t\t<node/>") << qint64(6);
    QTest::newRow("a line separator") << QStringLiteral("a\u2028b") << qint64(8);
    // Each mark in a row weighs more than the one before it.
    QTest::newRow("a mark on each letter") << QStringLiteral("a\u0301e\u0301o\u0308") << qint64(3);
    QTest::newRow("48 marks on one letter") << QStringLiteral("a") + QString(48, QChar(0x301)) << marks_in_a_row(48);
    QTest::newRow("10,000 marks on one letter")
        << QStringLiteral("a") + QString(10000, QChar(0x301)) + QStringLiteral("b") << marks_in_a_row(10000);
    QTest::newRow("two runs of marks") << QStringLiteral("a") + QString(30, QChar(0x301)) + QStringLiteral("b")
                                              + QString(30, QChar(0x301))
                                       << 2 * marks_in_a_row(30);
    // A change of direction and of script at one character is one new run.
    QTest::newRow("a word right to left in a value")
        << QStringLiteral("<text text=\"\u05e9\u05dc\u05d5\u05dd\"/>") << qint64(10);
    QTest::newRow("words of both directions")
        << QStringLiteral("<text text=\"\u05e9\u05dc\u05d5\u05dd and \u05e2\u05d5\u05dc\u05dd\"/>") << qint64(30);
    QTest::newRow("a number after a word right to left")
        << QStringLiteral("<text text=\"\u05e9\u05dc\u05d5\u05dd 12\"/>") << qint64(20);
    QTest::newRow("a line right to left from its start") << QStringLiteral("\u05e9\u05dc\u05d5\u05dd") << qint64(10);
    QTest::newRow("another script") << QStringLiteral("abc \u0430\u0431\u0432 abc") << qint64(20);
    QTest::newRow("an override and the letters after it") << QStringLiteral("a\u202ebc\u202cd") << qint64(40);
    // Outside the first plane: a pair of UTF-16 units, one character.
    QTest::newRow("a script beyond the first plane") << QStringLiteral("a\U00010330\U00010331") << qint64(10);
}

void tst_xml_editor_weight::extra_weight()
{
    QFETCH(QString, line);
    QFETCH(qint64, extra);
    QCOMPARE(xml_editor_weight::extra_of(line), extra);
}

// Lines heavier than a line may be, each of characters of every weighed
// kind, as the bound reads their bytes: the refusal gives the weight that
// the layout counts for the same line.
void tst_xml_editor_weight::bytes_and_text_weigh_the_same()
{
    const QString kinds[] = {
        QStringLiteral("a\u0301\u0308"),
        QStringLiteral("\t"),
        QStringLiteral("\u05d0\u0627"),
        QStringLiteral("1\u0661"),
        QStringLiteral("\u2028"),
        QStringLiteral("\u202e\u202a\u2066\u2069"),
        QStringLiteral("\U00010330\U0001F600"),
        QStringLiteral("\u4e2d\u3042"),
        QStringLiteral("x\u00e9"),
        QStringLiteral(" &amp; "),
    };
    QString line = QStringLiteral("<!--");
    for (int i = 0; i < 12000; ++i)
        line += kinds[i % 10] + kinds[(i * 7 + 3) % 10];
    // Then one run of marks, heavy enough to be over the bound.
    line += QStringLiteral("a") + QString(7000, QChar(0x301)) + QStringLiteral("-->");
    QByteArray bytes = line.toUtf8();
    // Bytes of no character of UTF-8 among them, which the text edit shows
    // as replacement characters: cut, too long, beyond the last character,
    // halves of UTF-16 pairs.
    for (const QByteArray &wrong : {QByteArray("\xe0\x80"), QByteArray("\xc3"), QByteArray("\xf4\x90\x80\x80"),
                                    QByteArray("\xed\xa0\x80"), QByteArray("\x80\xbf"), QByteArray("\xff")})
        bytes.insert(bytes.indexOf(" &amp; "), wrong);
    const qint64 weight = bytes.size() + xml_editor_weight::extra_of(QString::fromUtf8(bytes));
    QVERIFY(bytes.size() < xml_editor_bounds::line_size && weight > xml_editor_bounds::line_size);
    const QString refusal = xml_editor_bounds::too_large("<a>\n" + bytes + "\n</a>\n");
    QVERIFY2(refusal.startsWith(QStringLiteral("line 2 of %1 bytes lays out as slowly as %2 bytes of plain text, ")
                                    .arg(bytes.size())
                                    .arg(weight)),
             qPrintable(refusal));
}

QTEST_MAIN(tst_xml_editor_weight)
#include "tst_xml_editor_weight.moc"
