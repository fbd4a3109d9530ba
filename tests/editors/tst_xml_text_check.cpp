// The XML editor's check of a text before its Save, on texts the reader
// refuses before it reads them: elements nested far deeper than a stored
// file holds, and a project of more documents than it may hold. The check
// gives the reader's own message and line, and the program goes on.

#include <QtTest>

#include "design/program/window_hooks.h"
#include "design/records/static_tables.h"
#include "design/stored/stored_limits.h"
#include "editors/xml_text_check.h"
#include "support/test_support.h"

namespace {

const QString head = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ardvinproject>\n"
                                    "<ardvinproject version=\"1.4.5\">\n");

QString info_documents(int count)
{
    QString lines;
    for (int i = 1; i <= count; ++i)
        lines += QStringLiteral("  <document name=\"Info %1\" type=\"txt\" html=\"\" />\n").arg(i);
    return lines;
}

QString box_text(const QString &path, int line, const QString &message)
{
    return QStringLiteral("File %1\nParse error at line %2 in XML data:\n%3").arg(path, QString::number(line), message);
}

}  // namespace

class tst_xml_text_check : public QObject {
    Q_OBJECT
private slots:
    void refused_with_the_readers_message_data();
    void refused_with_the_readers_message();
};

void tst_xml_text_check::refused_with_the_readers_message_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");
    for (const int depth : {30000, 1000000}) {
        QTest::addRow("documents %d deep", depth)
            << head + QStringLiteral("<document>").repeated(depth) << 4 << "Wrong attribute value (type=).";
        QTest::addRow("x %d deep in a sheet, Info documents after it", depth)
            << head
                   + "  <document name=\"S\" type=\"sch\" pagewidth=\"1169289\" pageheight=\"826770\" "
                     "organization=\"O\" title=\"T\" docnum=\"N\" rev=\"R\" date=\"\">\n    "
                   + QStringLiteral("<x>").repeated(depth) + "\n  </document>\n"
                   + info_documents(project_documents_max + 1) + "</ardvinproject>\n"
            << 5 << "Unexpected x";
    }
    // In the writer's own form and not.
    const QString many = head + info_documents(project_documents_max + 1) + "</ardvinproject>\n";
    const QString too_many = QStringLiteral("The project has more than %1 documents.").arg(project_documents_max);
    QTest::newRow("too many documents") << many << 4 + project_documents_max << too_many;
    QTest::newRow("too many documents, not in the writer's form")
        << QString(many).replace("version=\"1.4.5\"", "version =\"1.4.5\"") << 4 + project_documents_max << too_many;
}

void tst_xml_text_check::refused_with_the_readers_message()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(QString, message);
    test_environment env;
    init_static_tables();
    const design_window_hooks hooks = window_hooks;
    window_hooks = design_window_hooks();
    const QString path = env.path() + QStringLiteral("/deep.tvn");
    QString refusal;
    QVERIFY(!check_xml_text(text, path, refusal));
    QCOMPARE(refusal, box_text(path, line, message));
    window_hooks = hooks;
}

QTEST_MAIN(tst_xml_text_check)
#include "tst_xml_text_check.moc"
