// The library browser over a temporary library: what the tree lists (and
// what it never follows), its devices and filter, a file that fails to
// read, footprint paths from outside, and the part its Add puts into the
// paste buffer.

#include <QtTest>

#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>

#include "canvas/tools/paste_buffer.h"
#include "canvas/view/current_document.h"
#include "canvas/view/library_preview.h"
#include "canvas/view/my_graphics_view.h"
#include "design/records/design_state.h"
#include "design/records/my_component.h"
#include "design/stored/stored_file.h"
#include "dialogs/dialog_common.h"
#include "dialogs/win_add_component.h"
#include "library_folder.h"
#include "modal_script.h"
#include "shell_fixture.h"
#include "support/unusual_files.h"

namespace {

// Every row of the tree as "parent/name|column 1", depth first in tree order.
QStringList tree_rows(const QTreeWidget *tree, bool visible_only = false)
{
    QStringList rows;
    // Each entry pairs an item with the path of its parents, slash included, so a top-level item
    // carries an empty string and a child of Logic carries "Logic/".
    QList<QPair<QTreeWidgetItem *, QString>> stack;
    // The stack gives back its last entry first, so items go on in reverse and come off in tree
    // order; the children below are pushed the same way.
    for (int i = tree->topLevelItemCount() - 1; i >= 0; --i)
        stack.append(qMakePair(tree->topLevelItem(i), QString()));
    while (!stack.isEmpty()) {
        const auto entry = stack.takeLast();
        // A hidden row drops out together with its whole subtree, because its children are not
        // pushed. A child that is not hidden itself but sits below a hidden row is therefore not
        // listed either.
        if (visible_only && entry.first->isHidden())
            continue;
        const QString name = entry.second + entry.first->text(0);
        rows << name + QLatin1Char('|') + entry.first->text(1);
        for (int i = entry.first->childCount() - 1; i >= 0; --i)
            stack.append(qMakePair(entry.first->child(i), name + QLatin1Char('/')));
    }
    return rows;
}

// Finds the first row with this text in row_list, which holds file and device rows but not
// folders. The result is nullptr when no row matches, and names repeated in different folders
// would give the earlier row.
QTreeWidgetItem *row_named(const win_add_component &browser, const QString &name)
{
    for (QTreeWidgetItem *row : browser.row_list)
        if (row->text(0) == name)
            return row;
    return nullptr;
}

// Members are built in the order they are declared: the library takes its path from the shell's
// environment, so shell has to stay first. After construction a project is open with a schematic
// sheet current, which a test must change with show_board() if it needs the board.
struct browser_fixture {
    shell_fixture shell;
    library_folder library{shell.environment.path()};
    browser_fixture()
    {
        shell.open_project();
        create_library_preview();
    }
    // The project's first sheet or its board current.
    void show_board() { shell.window->tab_widget->setCurrentIndex(1); }
};

}  // namespace

// Each test builds its own browser_fixture and writes the library files before it constructs a
// browser, as the constructor is what reads the folders. Functions ending in _data supply the rows
// for the test of the same name.
class tst_library_browser : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and each data row. The expected row orders are
    // those of the C locale, where uppercase sorts ahead of lowercase, as with R before odd.
    void init() { qputenv("LC_ALL", "C"); }
    void scan_stays_inside_the_library();
    void devices_rows();
    void filter_data();
    void filter();
    void unreadable_file_leaves_the_open_file_alone();
    void unreadable_symbols_in_one_box_data();
    void unreadable_symbols_in_one_box();
    void select_file_data();
    void select_file();
    void add_puts_the_part_into_the_paste_buffer();
    void cancel_restores_the_tool();
    void starter_library_data();
    void starter_library();
};

// Builds a library with two real footprints and several entries that must not show, then checks
// that the tree holds the two files and their folder and nothing else.
void tst_library_browser::scan_stays_inside_the_library()
{
    browser_fixture f;
    f.library.footprint(QStringLiteral("R0805.pff"), 2);
    f.library.footprint(QStringLiteral("SMD/SO8.pff"), 8);
    // Neither this dot file nor the text file below may appear: the first has the right suffix but
    // is hidden, the second has the wrong suffix.
    f.library.footprint(QStringLiteral(".hidden.pff"), 2);
    f.library.write(f.library.footprints, QStringLiteral("readme.txt"), "not a footprint");
    // A folder outside the library, reached through links.
    const QString outside = f.shell.environment.path() + QStringLiteral("/outside");
    QDir().mkpath(outside);
    // The suffix is that of a footprint, so what keeps this file out of the tree is the handling
    // of links and not the name filter.
    f.library.write(outside, QStringLiteral("secret.pff"), "x");
    QVERIFY(QFile::link(outside, f.library.footprints + QStringLiteral("/out")));
    // A link to a single file is tried besides the link to a folder, since a scan could skip one
    // kind and still list the other.
    QVERIFY(QFile::link(outside + QStringLiteral("/secret.pff"), f.library.footprints + QStringLiteral("/s.pff")));
    // Loops: to the library itself and to a parent of a subfolder.
    QVERIFY(QFile::link(f.library.footprints, f.library.footprints + QStringLiteral("/loop")));
    // This link needs the SMD folder to exist already, which the SMD/SO8.pff written above sees
    // to.
    QVERIFY(QFile::link(f.library.footprints, f.library.footprints + QStringLiteral("/SMD/up")));
    f.show_board();

    win_add_component browser(f.shell.window.get(), standard_dialog_flags(), 1);
    QCOMPARE(browser.windowTitle(), QStringLiteral("Choose a footprint"));
    QCOMPARE(tree_rows(browser.tree), QStringList({"R0805|", "SMD|", "SMD/SO8|"}));
    // The tree shows three rows but row_list counts two, because the folder SMD is not a file that
    // could be added.
    QCOMPARE(browser.row_list.size(), 2);
    browser.tree->setCurrentItem(row_named(browser, QStringLiteral("SO8")));
    // The path is relative to the footprint folder and keeps the subfolder and suffix, although
    // the row itself reads just SO8.
    QCOMPARE(browser.current_file(), QStringLiteral("SMD/SO8.pff"));
    QVERIFY(browser.accept_button->isEnabled());
    // pixmap() returns a pointer, so this relies on the label having been given a pixmap; isNull()
    // then tells an empty picture from a drawn one.
    QVERIFY(!browser.first_preview->pixmap()->isNull());
}

void tst_library_browser::devices_rows()
{
    browser_fixture f;
    // The device list alternates names and footprint paths. These six fields make three devices,
    // which the tree is expected to sort by name (74LS00, DIP14, SO14) rather than keep in file
    // order.
    f.library.symbol(QStringLiteral("Logic/74HC00.ssf"), QStringLiteral("U"),
                     QStringLiteral("SO14;SMD/so14.pff;DIP14;THT/dip14.pff;74LS00;THT/dip14.pff"));
    // A file with a single device gets no child row; its own row shows the footprint in column 1,
    // as in "R|r0805".
    f.library.symbol(QStringLiteral("R.ssf"), QStringLiteral("R"), QStringLiteral("R0805;SMD/r0805.pff"));
    // Five fields make two full pairs and a name left over, so C still becomes a device, with an
    // empty footprint column.
    f.library.symbol(QStringLiteral("odd.ssf"), QStringLiteral("U"), QStringLiteral("A;a.pff;B;b.pff;C"));
    // With 0 as the last argument the mode follows the current view, here a schematic sheet; with
    // 1 the browser chooses footprints.
    win_add_component browser(f.shell.window.get(), standard_dialog_flags(), 0);
    QVERIFY(browser.symbol_mode);
    QCOMPARE(browser.windowTitle(), QStringLiteral("Insert Component"));
    QCOMPARE(tree_rows(browser.tree),
             QStringList({"Logic|", "Logic/74HC00|", "Logic/74HC00/74LS00|dip14", "Logic/74HC00/DIP14|dip14",
                          "Logic/74HC00/SO14|so14", "R|r0805", "odd|", "odd/A|a", "odd/B|b", "odd/C|"}));
    QTreeWidgetItem *file = row_named(browser, QStringLiteral("74HC00"));
    browser.tree->setCurrentItem(file);
    QCOMPARE(browser.current_file(), QStringLiteral("Logic/74HC00.ssf"));
    // A device whose footprint is missing can still be added.
    browser.tree->setCurrentItem(row_named(browser, QStringLiteral("DIP14")));
    // No THT/dip14.pff was written to the library, so there is nothing to draw in the second
    // preview.
    QVERIFY(browser.second_preview->pixmap()->isNull());
    QVERIFY(browser.accept_button->isEnabled());
}

void tst_library_browser::filter_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("visible");
    // The Z device of NAND.ssf is left out of these lists on purpose, as filter() removes its row
    // before it compares.
    const QStringList all{"Logic|", "Logic/74HC00|so14", "NAND|", "NAND/74ls00|x", "NAND/CD4011|y", "R|"};
    QTest::newRow("off") << false << "74*" << all;
    // NAND does not match the pattern itself but has to stay visible as the parent of 74ls00,
    // which does.
    QTest::newRow("74*") << true << "74*" << QStringList({"Logic|", "Logic/74HC00|so14", "NAND|", "NAND/74ls00|x"});
    // An empty pattern matches no file or device. The folder Logic remains in the expected rows
    // even with nothing left below it.
    QTest::newRow("empty") << true << "" << QStringList({"Logic|"});
    // A set that is never closed matches nothing, just as the empty pattern does.
    QTest::newRow("bracket") << true << "[" << QStringList({"Logic|"});
    // The set stands for one character and ignores case, so it finds R. It looks at the name
    // alone: 74ls00 has x in column 1 and is still hidden.
    QTest::newRow("set") << true << "[rx]" << QStringList({"Logic|", "R|"});
}

void tst_library_browser::filter()
{
    QFETCH(bool, on);
    QFETCH(QString, pattern);
    QFETCH(QStringList, visible);
    browser_fixture f;
    f.library.symbol(QStringLiteral("Logic/74HC00.ssf"), QStringLiteral("U"), QStringLiteral("SO14;SMD/so14.pff"));
    f.library.symbol(QStringLiteral("NAND.ssf"), QStringLiteral("U"),
                     QStringLiteral("74ls00;x.pff;CD4011;y.pff;Z;z.pff"));
    f.library.symbol(QStringLiteral("R.ssf"), QStringLiteral("R"), QString());
    win_add_component browser(f.shell.window.get(), standard_dialog_flags(), 0);
    // R is made current before the filter comes on, so that patterns which hide it also test what
    // happens to a current row that disappears.
    browser.tree->setCurrentItem(row_named(browser, QStringLiteral("R")));
    QVERIFY(browser.accept_button->isEnabled());
    // The pattern is set while the box is still unchecked, so checking the box has to apply the
    // text already in the field.
    browser.pattern_field->setText(pattern);
    browser.filter_box->setChecked(on);
    QCOMPARE(browser.pattern_field->isEnabled(), on);
    // setChecked emits no signal if the state stays the same, so the off row runs the filter by
    // hand to show that the pattern then has no effect.
    if (!on)
        browser.apply_filter();
    QStringList shown = tree_rows(browser.tree, true);
    shown.removeAll(QStringLiteral("NAND/Z|z"));
    QCOMPARE(shown.join(QLatin1Char(' ')), visible.join(QLatin1Char(' ')));
    // A hidden current row empties the previews and disables Add.
    QCOMPARE(browser.accept_button->isEnabled(), visible.contains(QStringLiteral("R|")));
    // Unchecking must bring every row back: the walk over visible rows then finds as many as the
    // walk over all of them.
    browser.filter_box->setChecked(false);
    QVERIFY(!browser.pattern_field->isEnabled());
    QCOMPARE(tree_rows(browser.tree, true).size(), tree_rows(browser.tree).size());
}

void tst_library_browser::unreadable_file_leaves_the_open_file_alone()
{
    browser_fixture f;
    f.show_board();
    myGraphicsView *board = current_view;
    QVERIFY(board && !board->is_schematic);
    // An edit of the user's, to be kept as it is.
    board->undo_stack.push(new QUndoCommand(QStringLiteral("edit")));
    // The marks are refreshed by hand after the push, so that the window counts as modified before
    // the browser opens and the check at the end has something to compare with.
    f.shell.window->update_modified_marks();
    QVERIFY(f.shell.window->isWindowModified());
    const int documents = document_views.size();
    // A name the box must not read as markup, and a body that is no stored file.
    const QString name = QStringLiteral("<b>bad<b>.pff");
    f.library.write(f.library.footprints, name,
                    "<?xml version=\"1.0\"?>\n<ardvinpcbsymbol version=\"1.4.5\">\n<bogus/>\n</ardvinpcbsymbol>\n");
    f.library.footprint(QStringLiteral("good.pff"), 2);

    win_add_component browser(f.shell.window.get(), standard_dialog_flags(), 1);
    QTreeWidgetItem *row = row_named(browser, QStringLiteral("<b>bad<b>"));
    QVERIFY(row);
    // Starts as the opposite of the expected PlainText, so the comparison below can't pass unless
    // a message box was really seen.
    Qt::TextFormat format = Qt::RichText;
    QString title, text;
    modal_script script;
    // The step has to be in place before the row is made current, because the error box appears
    // during that call and blocks until it is closed.
    script.step([&](QWidget *modal) {
        if (auto *message = qobject_cast<QMessageBox *>(modal)) {
            format = message->textFormat();
            title = message->windowTitle();
            text = message->text();
        }
        static_cast<QDialog *>(modal)->reject();
    });
    browser.tree->setCurrentItem(row);
    QVERIFY(script.done());
    QVERIFY(script.unexpected.isEmpty());
    QCOMPARE(title, QStringLiteral("Error"));
    // The name must turn up in the text exactly as written, tags included, and the plain format
    // checked next keeps them from being read as markup.
    QVERIFY2(text.contains(name), qPrintable(text));
    QCOMPARE(format, Qt::PlainText);
    QVERIFY(!browser.accept_button->isEnabled());
    QVERIFY(browser.first_preview->pixmap()->isNull());
    // The open file is as it was.
    QCOMPARE(current_view, board);
    QCOMPARE(document_views.size(), documents);
    QCOMPARE(board->undo_stack.count(), 1);
    QCOMPARE(file_type, quint8(file_project));
    QVERIFY(f.shell.window->isWindowModified());
    // The next file reads normally.
    browser.tree->setCurrentItem(row_named(browser, QStringLiteral("good")));
    QVERIFY(browser.accept_button->isEnabled());
}

void tst_library_browser::unreadable_symbols_in_one_box_data()
{
    QTest::addColumn<int>("unreadable");
    // The counts surround the limit on listed names: one file has a message of its own, a count at
    // the limit needs no closing line, and one more than the limit ends in "and 1 more."
    for (int n : {1, 2, unreadable_files_listed, unreadable_files_listed + 1, 201})
        QTest::newRow(qPrintable(QString::number(n))) << n;
}

// Symbol files that cannot be opened are named in one box before the browser
// opens, however many there are; the readable ones are listed as ever.
void tst_library_browser::unreadable_symbols_in_one_box()
{
    QFETCH(int, unreadable);
    browser_fixture f;
    f.library.symbol(QStringLiteral("R.ssf"), QStringLiteral("R"), QStringLiteral("R0805;SMD/r0805.pff"));
    // Files too large to be symbol files (sparse, taking no room), which the
    // reader refuses to open however the test is run.
    const qint64 size = stored_file_size_limit() + 1;
    // The limit itself is still allowed, hence size - 1 as the maximum. If the limit were 1000,
    // the files would have 1001 bytes and the text would read "(1001 bytes, at most 1000)".
    const QString reason = QStringLiteral("The file is too large (%1 bytes, at most %2)").arg(size).arg(size - 1);
    QStringList paths;
    for (int i = 0; i < unreadable; ++i) {
        // The index is padded to three digits, so 201 files run from large000.ssf to large200.ssf
        // and no path is the beginning of another.
        paths << f.library.symbols + QStringLiteral("/large%1.ssf").arg(i, 3, 10, QLatin1Char('0'));
        QVERIFY(make_sparse_file(paths.last(), size));
    }
    // The script must exist before the browser does, since the box comes up inside the
    // constructor.
    modal_script script;
    script.button(QStringLiteral("OK"));
    win_add_component browser(f.shell.window.get(), standard_dialog_flags(), 0);
    QVERIFY(browser.symbol_mode);
    QCOMPARE(script.seen.size(), 1);
    QVERIFY2(script.unexpected.isEmpty(), qPrintable(script.unexpected.join(QLatin1Char(' '))));
    QCOMPARE(script.seen.first().title, QStringLiteral("Error"));
    const QString text = script.seen.first().text;
    if (unreadable == 1) {
        QCOMPARE(text, QStringLiteral("Cannot read file %1:\n%2.").arg(paths.first(), reason));
    } else {
        // Taking off the heading and, where there is one, the closing "and ... more." line must
        // leave exactly one line for each listed file.
        QStringList lines = text.split(QLatin1Char('\n'));
        QCOMPARE(lines.takeFirst(), QStringLiteral("Cannot read %1 files:").arg(unreadable));
        const int listed = std::min(unreadable, int(unreadable_files_listed));
        if (unreadable > listed)
            QCOMPARE(lines.takeLast(), QStringLiteral("and %1 more.").arg(unreadable - listed));
        QCOMPARE(lines.size(), listed);
        // In the order the folder gave them: each one of the files, once.
        QSet<QString> named;
        for (const QString &line : qAsConst(lines)) {
            QVERIFY2(line.endsWith(QStringLiteral(": ") + reason + QLatin1Char('.')), qPrintable(line));
            // A line is the path, a colon and a space, the reason and a full stop. Cutting the
            // reason and those 3 characters off the end leaves the path.
            const QString path = line.left(line.size() - reason.size() - 3);
            QVERIFY2(paths.contains(path), qPrintable(line));
            named.insert(path);
        }
        // A set drops duplicates, so a size equal to the number of lines proves that no file was
        // named twice.
        QCOMPARE(named.size(), listed);
    }
    // Every file keeps its row; the readable symbol shows its device.
    QCOMPARE(browser.row_list.size(), unreadable + 1);
    QTreeWidgetItem *r = row_named(browser, QStringLiteral("R"));
    QVERIFY(r);
    QCOMPARE(r->text(1), QStringLiteral("r0805"));
}

void tst_library_browser::select_file_data()
{
    // An empty warning means that no box is expected, and an empty current means that no row ends
    // up selected.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("current");
    QTest::newRow("inside") << "SMD/SO8.pff"
                            << ""
                            << "SO8";
    QTest::newRow("missing") << "SMD/none.pff"
                             << "SMD/none.pff\nnot found in PCB footprints directory."
                             << "";
    // select_file() writes an outside.pff into the Library folder, so this row is about a path
    // that leaves the footprint folder and not merely about a name that doesn't exist.
    QTest::newRow("leaves") << "../outside.pff"
                            << "../outside.pff\nnot found in PCB footprints directory."
                            << "";
    QTest::newRow("absolute") << "/etc/passwd"
                              << "/etc/passwd\nnot found in PCB footprints directory."
                              << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void tst_library_browser::select_file()
{
    QFETCH(QString, path);
    QFETCH(QString, warning);
    QFETCH(QString, current);
    browser_fixture f;
    f.library.footprint(QStringLiteral("SMD/SO8.pff"), 8);
    f.library.write(f.shell.environment.path() + QStringLiteral("/Library"), QStringLiteral("outside.pff"), "x");
    win_add_component browser(f.shell.window.get(), standard_dialog_flags(), 1);
    modal_answer box;
    // The answer is prepared before select_file() runs, because the warning blocks inside that
    // call until its button is pressed.
    if (!warning.isEmpty())
        answer_next_modal(&box, QStringLiteral("OK"));
    browser.select_file(path);
    QCOMPARE(box.answered, !warning.isEmpty());
    if (!warning.isEmpty()) {
        QCOMPARE(box.title, QStringLiteral("Warning"));
        QCOMPARE(box.text, warning);
    }
    QCOMPARE(browser.tree->currentItem() ? browser.tree->currentItem()->text(0) : QString(), current);
}

void tst_library_browser::add_puts_the_part_into_the_paste_buffer()
{
    browser_fixture f;
    f.library.symbol(QStringLiteral("R.ssf"), QStringLiteral("R"), QStringLiteral("R0805;SMD/r0805.pff"));
    f.library.symbol(QStringLiteral("NAND.ssf"), QStringLiteral("U"), QString(), 4);
    f.library.footprint(QStringLiteral("SMD/r0805.pff"), 2);
    myGraphicsView *sheet = current_view;
    QVERIFY(sheet && sheet->is_schematic);
    sheet->set_tool(tool_add);
    {
        // The inner block destroys the browser before the paste buffer is checked, so the part has
        // to outlive the dialog that made it.
        win_add_component browser(f.shell.window.get(), standard_dialog_flags(), 0);
        browser.tree->setCurrentItem(row_named(browser, QStringLiteral("R")));
        QVERIFY(!browser.second_preview->pixmap()->isNull());
        browser.accept();
        QCOMPARE(browser.result(), int(QDialog::Accepted));
    }
    QVERIFY(placement_pending);
    QCOMPARE(paste_mode, 'A');
    QCOMPARE(paste_components.size(), 1);
    QCOMPARE(paste_components.first()->ident, QStringLiteral("R1"));
    // A one-device file row gives the file's name as the value.
    QCOMPARE(paste_components.first()->value, QStringLiteral("R"));
    QCOMPARE(paste_components.first()->footprintlink, QStringLiteral("SMD/r0805.pff"));
    // Add only fills the paste buffer: the sheet has gained no component and nothing is selected
    // until the part is placed.
    QVERIFY(sheet->selected_components.isEmpty() && sheet->selected_objects.isEmpty());
    QVERIFY(sheet->components.isEmpty());
    // Drops the pending placement, so the next browser starts from a sheet that is not placing
    // anything.
    sheet->escape();

    // Remembered to show that the part about to be added is placed under the very next idstamp,
    // one above this value.
    const qint32 counter = idstamp_counter;
    {
        win_add_component browser(f.shell.window.get(), standard_dialog_flags(), 0);
        browser.tree->setCurrentItem(row_named(browser, QStringLiteral("NAND")));
        browser.accept();
    }
    QCOMPARE(paste_components.size(), 1);
    QCOMPARE(paste_components.first()->part, 1);
    QCOMPARE(paste_components.first()->ident, QStringLiteral("U1"));
    QCOMPARE(sheet->placing_idstamp, counter + 1);
    QVERIFY(sheet->placing_part);
    sheet->escape();

    // A device without footprint is a device all the same.
    f.library.symbol(QStringLiteral("555.ssf"), QStringLiteral("U"), QStringLiteral("NE555P;;NE555D;SMD/r0805.pff"));
    {
        win_add_component browser(f.shell.window.get(), standard_dialog_flags(), 0);
        browser.tree->setCurrentItem(row_named(browser, QStringLiteral("NE555P")));
        QVERIFY(browser.accept_button->isEnabled());
        browser.accept();
    }
    QCOMPARE(paste_components.size(), 1);
    // In a file with two devices the value is the name of the chosen device, unlike the file row R
    // above.
    QCOMPARE(paste_components.first()->value, QStringLiteral("NE555P"));
    QCOMPARE(paste_components.first()->footprintlink, QString());
    sheet->escape();
}

void tst_library_browser::cancel_restores_the_tool()
{
    browser_fixture f;
    myGraphicsView *sheet = current_view;
    sheet->set_tool(tool_zoom);
    const quint8 before = last_tool_schematic;
    sheet->set_tool(tool_add);
    // Puts back the value that held under the zoom tool, in case choosing tool_add changed it, so
    // that cancelling has zoom to return to.
    last_tool_schematic = before;
    win_add_component browser(f.shell.window.get(), standard_dialog_flags(), 0);
    browser.reject();
    QCOMPARE(sheet->tool, quint8(tool_zoom));
}

void tst_library_browser::starter_library_data()
{
    QTest::addColumn<bool>("symbols");
    QTest::newRow("symbols") << true;
    QTest::newRow("footprints") << false;
}

void tst_library_browser::starter_library()
{
    QFETCH(bool, symbols);
    browser_fixture f;
    const QString root = source_dir() + (symbols ? QStringLiteral("/Library/SDT") : QStringLiteral("/Library/PCB"));
    // Both folders are pointed at the library in the source tree instead of the temporary one, and
    // this must be done before the browser reads them.
    symbol_library_dir = source_dir() + QStringLiteral("/Library/SDT");
    footprint_library_dir = source_dir() + QStringLiteral("/Library/PCB");
    if (!symbols)
        f.show_board();
    QStringList files;
    QDirIterator it(root, {symbols ? QStringLiteral("*.ssf") : QStringLiteral("*.pff")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    // A lower bound on the number of files keeps the loop below from passing with little or
    // nothing to check.
    QVERIFY(files.size() >= (symbols ? 25 : 35));

    win_add_component browser(f.shell.window.get(), standard_dialog_flags(), 0);
    QCOMPARE(bool(browser.symbol_mode), symbols);
    // No box may come: one that does is closed and recorded.
    modal_script no_box;
    for (const QString &file : qAsConst(files)) {
        QTreeWidgetItem *found = nullptr;
        // Device rows carry the path of their file in column 2 as well, so the file's own row is
        // the one whose parent doesn't have that same path.
        for (QTreeWidgetItem *row : browser.row_list)
            if (row->text(2) == file && (!row->parent() || row->parent()->text(2) != file))
                found = row;
        QVERIFY2(found, qPrintable(file));
        browser.tree->setCurrentItem(found);
        QVERIFY2(browser.accept_button->isEnabled(), qPrintable(file));
        QVERIFY2(!browser.first_preview->pixmap()->isNull(), qPrintable(file));
        // Every device's footprint is drawn beside its symbol.
        for (int i = 0; i < found->childCount(); ++i) {
            browser.tree->setCurrentItem(found->child(i));
            QVERIFY2(!browser.second_preview->pixmap()->isNull(), qPrintable(file + found->child(i)->text(0)));
        }
    }
    QVERIFY2(no_box.seen.isEmpty(), qPrintable(no_box.unexpected.join(QLatin1Char(' '))));
}

// Supplies a main() with the QApplication that widgets need. The class is defined in this source
// file, so its moc code has to be included after it.
QTEST_MAIN(tst_library_browser)
#include "tst_library_browser.moc"
