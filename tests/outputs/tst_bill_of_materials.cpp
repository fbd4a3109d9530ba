// The bill of materials: its rows from the schematic sheets (grouped and
// plain, multi-part components counted once), the exact text it copies and
// saves, and the dialog's table, sort, clipboard and file.

#include <QtTest>

#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>

#include <memory>
#include <vector>

#include "design/program/program_state.h"
#include "design/program/window_hooks.h"
#include "design/records/my_component.h"
#include "design/records/static_tables.h"
#include "design/records/view_data.h"
#include "modal_script.h"
#include "outputs/bom_rows.h"
#include "outputs/win_bill_of_materials.h"
#include "support/read_only_folder.h"
#include "support/test_support.h"

namespace {

// One component record: ident, value, idstamp.
struct part {
    QString ident;
    QString value;
    qint32 idstamp;
};
using sheet_parts = QList<part>;

// Sheets "S1", "S2", ... holding the records.
struct sheet_fixture {
    std::vector<std::unique_ptr<myComponent>> owned;
    QList<bom_sheet> sheets;

    explicit sheet_fixture(const QList<sheet_parts> &parts)
    {
        for (int s = 0; s < parts.size(); ++s) {
            bom_sheet sheet;
            sheet.name = QStringLiteral("S%1").arg(s + 1);
            for (const part &p : parts.at(s)) {
                owned.push_back(std::make_unique<myComponent>());
                myComponent *c = owned.back().get();
                c->ident = p.ident;
                c->value = p.value;
                c->idstamp = p.idstamp;
                sheet.components.append(c);
            }
            sheets.append(sheet);
        }
    }
};

QStringList row_texts(const QList<bom_row> &rows)
{
    QStringList texts;
    for (const bom_row &r : rows)
        texts.append(QStringList{r.cells[0], r.cells[1], r.cells[2]}.join(QLatin1Char('|')));
    return texts;
}

// The table as shown, one "a|b|c" text per row, top to bottom.
QStringList shown_rows(const QTableWidget *table)
{
    QStringList texts;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c)
            cells.append(table->item(r, c) ? table->item(r, c)->text() : QString());
        texts.append(cells.join(QLatin1Char('|')));
    }
    return texts;
}

QStringList header_labels(const QTableWidget *table)
{
    QStringList labels;
    for (int c = 0; c < table->columnCount(); ++c)
        labels.append(table->horizontalHeaderItem(c)->text());
    return labels;
}

// A project of the design layer's own documents, without a window: the
// sheets, a board in between, and the components on the sheets.
struct project_fixture {
    explicit project_fixture(const QList<sheet_parts> &parts)
    {
        close_all_documents();
        file_type = file_project;
        current_file_path = environment.path() + QStringLiteral("/design.tvn");
        for (int s = 0; s < parts.size(); ++s) {
            view_data *view = nullptr;
            scene_data *scene = nullptr;
            add_graphic_document(document_sheet, QStringLiteral("Sheet %1").arg(s + 1), view, scene);
            for (const part &p : parts.at(s)) {
                auto *c = new myComponent;
                c->ident = p.ident;
                c->value = p.value;
                c->idstamp = p.idstamp;
                view->components.append(c);
            }
            if (s == 0) {
                add_graphic_document(document_board, QStringLiteral("Board"), view, scene);
                auto *footprint = new myComponent;
                footprint->ident = QStringLiteral("X9");
                footprint->value = QStringLiteral("board only");
                view->components.append(footprint);
            }
        }
    }
    ~project_fixture()
    {
        close_all_documents();
        current_file_path.clear();
    }
    test_environment environment;
};

}  // namespace

Q_DECLARE_METATYPE(QList<sheet_parts>)

class tst_bill_of_materials : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void rows_data();
    void rows();
    void text_keeps_one_line_per_row_data();
    void text_keeps_one_line_per_row();
    void cells_a_spreadsheet_would_compute_stay_text_data();
    void cells_a_spreadsheet_would_compute_stay_text();
    void dialog_text_keeps_formulas_of_the_project_as_text();
    void dialog_shows_sorted_groups_and_plain_rows();
    void header_sort_survives_refills_and_reaches_the_text();
    void clipboard_takes_the_text_as_shown();
    void save_writes_the_exact_bytes();
    void empty_project_saves_an_empty_file_and_copies_nothing();
    void save_into_read_only_folder_reports_and_writes_nothing();
    void other_file_types_show_only_headers();
};

void tst_bill_of_materials::initTestCase()
{
    init_static_tables();
}

void tst_bill_of_materials::rows_data()
{
    QTest::addColumn<QList<sheet_parts>>("sheets");
    QTest::addColumn<bool>("grouped");
    QTest::addColumn<QStringList>("expected");

    const QList<sheet_parts> values{
        {{"R1", "10k", 1}, {"R2", "10k", 2}, {"R3", "10K", 3}, {"C1", "", 4}},
        {{"C2", "", 5}, {"R4", "10k", 6}},
    };
    QTest::newRow("same value grouped, case counts")
        << values << true << QStringList{"3|R1, R2, R4|10k", "1|R3|10K", "2|C1, C2|"};
    QTest::newRow("plain: one row per component with its sheet")
        << values << false << QStringList{"R1|10k|S1", "R2|10k|S1", "R3|10K|S1", "C1||S1", "C2||S2", "R4|10k|S2"};

    // Four gates of one quad gate (one idstamp) on two sheets, beside a
    // second quad gate of the same value.
    const QList<sheet_parts> gates{
        {{"U1", "LM324", 7}, {"U1", "LM324", 7}, {"U2", "LM324", 8}},
        {{"U1", "LM324", 7}, {"U1", "LM324", 7}, {"U2", "LM324", 8}},
    };
    QTest::newRow("multi-part grouped counts each component once") << gates << true << QStringList{"2|U1, U2|LM324"};
    QTest::newRow("multi-part plain lists each component once")
        << gates << false << QStringList{"U1|LM324|S1", "U2|LM324|S1"};

    // Records not numbered yet (idstamp 0) are not merged; one idstamp under
    // two idents is two components.
    const QList<sheet_parts> unnumbered{{{"R1", "1k", 0}, {"R1", "1k", 0}, {"R5", "1k", 9}, {"R6", "1k", 9}}};
    QTest::newRow("idstamp 0 and differing idents are not merged")
        << unnumbered << true << QStringList{"4|R1, R1, R5, R6|1k"};

    QTest::newRow("no sheets") << QList<sheet_parts>{} << true << QStringList{};
    QTest::newRow("sheets without components") << QList<sheet_parts>{{}, {}} << false << QStringList{};
}

void tst_bill_of_materials::rows()
{
    QFETCH(QList<sheet_parts>, sheets);
    QFETCH(bool, grouped);
    QFETCH(QStringList, expected);
    const sheet_fixture f(sheets);
    QCOMPARE(row_texts(bom_rows(f.sheets, grouped)), expected);
}

void tst_bill_of_materials::text_keeps_one_line_per_row_data()
{
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QList<QStringList>{} << QString();
    QTest::newRow("plain cells") << QList<QStringList>{{"3", "R1, R2, R4", "10k"}, {"1", "R3", "10K"}}
                                 << QStringLiteral("3\tR1, R2, R4\t10k\n1\tR3\t10K\n");
    QTest::newRow("tabs and line breaks become spaces")
        << QList<QStringList>{{"1", "R\t1", "10k\r\n5%"}, {"1", "C1", "a\nb\u2028c\u2029d\u0085e\vf\fg"}}
        << QStringLiteral("1\tR 1\t10k  5%\n1\tC1\ta b c d e f g\n");
    QTest::newRow("empty cells stay") << QList<QStringList>{{"2", "C1, C2", ""}} << QStringLiteral("2\tC1, C2\t\n");
    QTest::newRow("other text unchanged")
        << QList<QStringList>{{"1", "Ω1", "1+1=2 \"µF\""}} << QStringLiteral("1\tΩ1\t1+1=2 \"µF\"\n");
}

void tst_bill_of_materials::text_keeps_one_line_per_row()
{
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, expected);
    QCOMPARE(bom_text(rows), expected);
}

void tst_bill_of_materials::cells_a_spreadsheet_would_compute_stay_text_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("written");
    QTest::newRow("formula") << "=1+1"
                             << "'=1+1";
    QTest::newRow("link") << "=HYPERLINK(\"http://example.invalid/\",\"10k\")"
                          << "'=HYPERLINK(\"http://example.invalid/\",\"10k\")";
    QTest::newRow("plus") << "+5V"
                          << "'+5V";
    QTest::newRow("minus") << "-12V"
                           << "'-12V";
    QTest::newRow("at") << "@SUM(A1:A9)"
                        << "'@SUM(A1:A9)";
    QTest::newRow("tab first") << "\t=1+1"
                               << "' =1+1";
    QTest::newRow("carriage return first") << "\r=1+1"
                                           << "' =1+1";
    QTest::newRow("signs inside") << "1k=2k+3-4@5"
                                  << "1k=2k+3-4@5";
    QTest::newRow("line feed first") << "\n10k"
                                     << " 10k";
    QTest::newRow("blank first") << " 10k"
                                 << " 10k";
    QTest::newRow("line feed, then a formula") << "\n=1+1"
                                               << "' =1+1";
    QTest::newRow("blank, then a formula") << " =1+1"
                                           << "' =1+1";
    QTest::newRow("blanks and breaks, then a sign") << " \r\n\v\f\u0085\u2028\u2029-5V"
                                                    << "'        -5V";
    QTest::newRow("no-break space, then at") << "\u00a0@SUM(A1:A9)"
                                             << "'\u00a0@SUM(A1:A9)";
    QTest::newRow("ideographic space, then plus") << "\u3000+5V"
                                                  << "'\u3000+5V";
    QTest::newRow("tab first, then text") << "\t10k"
                                          << "' 10k";
    QTest::newRow("blanks alone") << " \n "
                                  << "   ";
    QTest::newRow("apostrophe first") << "'=1"
                                      << "'=1";
    QTest::newRow("other minus sign") << "\u22125V"
                                      << "\u22125V";
    QTest::newRow("apostrophe alone") << "'"
                                      << "'";
    QTest::newRow("sign alone") << "-"
                                << "'-";
    // A double quote that opens a cell is its quoting: the spreadsheet
    // reads the formula inside.
    QTest::newRow("quoted formula") << "\"=1+1\""
                                    << "'\"=1+1\"";
    QTest::newRow("quoted link") << "\"=HYPERLINK(\"\"http://x\"\")\""
                                 << "'\"=HYPERLINK(\"\"http://x\"\")\"";
    QTest::newRow("blank, quote, blank, sign") << " \" -5V\""
                                               << "' \" -5V\"";
    QTest::newRow("quotes twice, then at") << "\"\"@SUM(A1:A9)"
                                           << "'\"\"@SUM(A1:A9)";
    QTest::newRow("quoted text") << "\"10k\""
                                 << "\"10k\"";
    QTest::newRow("quote inside, then a sign") << "12\" =1"
                                               << "12\" =1";
    QTest::newRow("quotes alone") << "\"\""
                                  << "\"\"";
    QTest::newRow("empty") << ""
                           << "";
}

// A value, ident or sheet name from a project someone sent never becomes a
// live formula where the text is opened: in every column the cell is
// written with an apostrophe in front, and nothing else changes.
void tst_bill_of_materials::cells_a_spreadsheet_would_compute_stay_text()
{
    QFETCH(QString, cell);
    QFETCH(QString, written);
    QCOMPARE(bom_text({{cell, "R1", "10k"}, {"R1", cell, "10k"}, {"R1", "10k", cell}}),
             written + "\tR1\t10k\nR1\t" + written + "\t10k\nR1\t10k\t" + written + "\n");
}

void tst_bill_of_materials::dialog_text_keeps_formulas_of_the_project_as_text()
{
    project_fixture f({{{"+R1", "=1+1", 1}, {"@R2", "=1+1", 2}}});
    win_bill_of_materials dialog(nullptr, Qt::Dialog);
    QCOMPARE(shown_rows(dialog.table), QStringList{"2|+R1, @R2|=1+1"});
    QTest::mouseClick(dialog.copy_button, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("2\t'+R1, @R2\t'=1+1\n"));
    dialog.group_check->setChecked(false);
    QTest::mouseClick(dialog.copy_button, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("'@R2\t'=1+1\tSheet 1\n'+R1\t'=1+1\tSheet 1\n"));
}

void tst_bill_of_materials::dialog_shows_sorted_groups_and_plain_rows()
{
    project_fixture f({{{"R1", "10k", 1}, {"R2", "10k", 2}, {"U1", "LM324", 3}, {"R3", "10K", 4}},
                       {{"U1", "LM324", 3}, {"R4", "10k", 5}}});
    win_bill_of_materials dialog(nullptr, Qt::Dialog);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Bill of Materials"));
    QVERIFY(dialog.group_check->isChecked());
    QCOMPARE(header_labels(dialog.table), (QStringList{"Quantity", "Ident", "Value"}));
    // Column 0 descending, as text; equal quantities keep the group made
    // last first. The board's footprint is not a schematic component.
    QCOMPARE(shown_rows(dialog.table), (QStringList{"3|R1, R2, R4|10k", "1|R3|10K", "1|U1|LM324"}));
    QCOMPARE(dialog.table->width(), QGuiApplication::primaryScreen()->geometry().width() / 2);

    dialog.group_check->setChecked(false);
    QCOMPARE(header_labels(dialog.table), (QStringList{"Ident", "Value", "Document"}));
    QCOMPARE(shown_rows(dialog.table),
             (QStringList{"U1|LM324|Sheet 1", "R4|10k|Sheet 2", "R3|10K|Sheet 1", "R2|10k|Sheet 1", "R1|10k|Sheet 1"}));
}

void tst_bill_of_materials::header_sort_survives_refills_and_reaches_the_text()
{
    project_fixture f({{{"R1", "10k", 1}, {"R2", "10k", 2}, {"R3", "1k", 3}, {"C1", "100n", 4}}});
    win_bill_of_materials dialog(nullptr, Qt::Dialog);
    // A click on the Value header sorts by it, ascending first.
    dialog.table->horizontalHeader()->setSortIndicator(2, Qt::AscendingOrder);
    QCOMPARE(shown_rows(dialog.table), (QStringList{"1|C1|100n", "2|R1, R2|10k", "1|R3|1k"}));
    dialog.group_check->setChecked(false);
    dialog.group_check->setChecked(true);
    QCOMPARE(dialog.table->horizontalHeader()->sortIndicatorSection(), 2);
    QCOMPARE(shown_rows(dialog.table), (QStringList{"1|C1|100n", "2|R1, R2|10k", "1|R3|1k"}));
    dialog.build_text();
    QCOMPARE(dialog.export_text, QStringLiteral("1\tC1\t100n\n2\tR1, R2\t10k\n1\tR3\t1k\n"));
}

void tst_bill_of_materials::clipboard_takes_the_text_as_shown()
{
    project_fixture f(
        {{{"U1", "LM324", 3}, {"U1", "LM324", 3}, {"U1", "LM324", 3}, {"U1", "LM324", 3}}, {{"R1", "1k\t1%", 1}}});
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    win_bill_of_materials dialog(nullptr, Qt::Dialog);
    QTest::mouseClick(dialog.copy_button, Qt::LeftButton);
    // Equal quantities: the group made last stands first.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1\tR1\t1k 1%\n1\tU1\tLM324\n"));
    dialog.group_check->setChecked(false);
    QTest::mouseClick(dialog.copy_button, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("U1\tLM324\tSheet 1\nR1\t1k 1%\tSheet 2\n"));
}

void tst_bill_of_materials::save_writes_the_exact_bytes()
{
    project_fixture f({{{"R1", "10k", 1}, {"R2", "Ω\nline", 2}, {"R3", "10k", 3}}});
    win_bill_of_materials dialog(nullptr, Qt::Dialog);
    QSignalSpy closed(&dialog, &QDialog::finished);
    modal_script script;
    script.file(QStringLiteral("parts"));  // the suffix is added
    QTest::mouseClick(dialog.save_button, Qt::LeftButton);
    QVERIFY(script.done());
    QCOMPARE(script.seen.size(), 1);
    QCOMPARE(script.seen.first().title, QStringLiteral("Save As CSV file"));
    QCOMPARE(script.seen.first().name, QStringLiteral("bom.txt"));
    QCOMPARE(QDir(script.seen.first().directory).absolutePath(), QDir(f.environment.path()).absolutePath());
    QCOMPARE(script.seen.first().filters, QStringList{"CSV file (*.txt)"});
    QCOMPARE(closed.count(), 0);
    QFile file(f.environment.path() + QStringLiteral("/parts.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("2\tR1, R3\t10k\n1\tR2\t\xce\xa9 line\n"));
}

void tst_bill_of_materials::empty_project_saves_an_empty_file_and_copies_nothing()
{
    project_fixture f(QList<sheet_parts>{sheet_parts{}});
    win_bill_of_materials dialog(nullptr, Qt::Dialog);
    QCOMPARE(dialog.table->rowCount(), 0);
    QCOMPARE(header_labels(dialog.table), (QStringList{"Quantity", "Ident", "Value"}));
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    QTest::mouseClick(dialog.copy_button, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    const QString path = f.environment.path() + QStringLiteral("/bom.txt");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old contents\n");
    old.close();
    modal_script script;
    script.file(path).button(QStringLiteral("Yes"));  // replace the old file
    QTest::mouseClick(dialog.save_button, Qt::LeftButton);
    QVERIFY(script.done());
    // The overwrite question was the second window (the file dialog may be
    // met once more between the answer and its own accept).
    QCOMPARE(script.seen.at(1).class_name, QStringLiteral("QMessageBox"));
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(QFileInfo(path).size(), 0);
}

void tst_bill_of_materials::save_into_read_only_folder_reports_and_writes_nothing()
{
    read_only_folder folder;
    if (!folder.valid())
        QSKIP("no folder here refuses writes");
    project_fixture f({{{"R1", "10k", 1}}});
    win_bill_of_materials dialog(nullptr, Qt::Dialog);
    QSignalSpy closed(&dialog, &QDialog::finished);
    const QString path = folder.file_path(QStringLiteral("bom.txt"));
    modal_script script;
    script.file(path).button(QStringLiteral("OK"));
    QTest::mouseClick(dialog.save_button, Qt::LeftButton);
    QVERIFY(script.done());
    QCOMPARE(script.seen.size(), 2);
    QCOMPARE(script.seen.at(1).class_name, QStringLiteral("QMessageBox"));
    QCOMPARE(script.seen.at(1).title, QStringLiteral("Ardvin"));
    QVERIFY2(script.seen.at(1).text.startsWith(QStringLiteral("Cannot write file %1:\n").arg(path)),
             qPrintable(script.seen.at(1).text));
    QVERIFY(script.seen.at(1).text.size() > QStringLiteral("Cannot write file %1:\n").arg(path).size());
    QVERIFY(folder.entries().isEmpty());
    QCOMPARE(closed.count(), 0);
    QCOMPARE(shown_rows(dialog.table), QStringList{"1|R1|10k"});
}

void tst_bill_of_materials::other_file_types_show_only_headers()
{
    for (quint8 type : {file_none, file_symbol, file_footprint}) {
        close_all_documents();
        file_type = type;
        if (type != file_none) {
            view_data *view = nullptr;
            scene_data *scene = nullptr;
            add_graphic_document(type == file_symbol ? document_sheet : document_board, QStringLiteral("Part"), view,
                                 scene);
        }
        win_bill_of_materials dialog(nullptr, Qt::Dialog);
        QCOMPARE(dialog.table->rowCount(), 0);
        QCOMPARE(dialog.table->columnCount(), 3);
        close_all_documents();
    }
}

QTEST_MAIN(tst_bill_of_materials)
#include "tst_bill_of_materials.moc"
