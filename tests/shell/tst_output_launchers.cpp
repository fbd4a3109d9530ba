// The print, bill-of-materials, Gerber and Drill commands through the real
// window: Print to PDF of the board writes a PDF of the chosen page that
// poppler reads and that shows the board; a read-only folder reports the
// error; the Bill of Materials copies the project's components; a Gerber
// or Drill run over the files of an earlier one replaces its own files and
// leaves the others as they were.

#include <QtTest>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design_steps.h"
#include "modal_script.h"
#include "outputs/win_bill_of_materials.h"
#include "outputs/win_drill.h"
#include "outputs/win_gerber.h"
#include "outputs/win_print.h"
#include "shell_fixture.h"
#include "support/full_disk.h"

namespace {

bool poppler_installed()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Answers the windows of one print: presses Ok of the print dialog once,
// types the path into the file question, presses OK of a message box
// (recording it) and then cancels the print dialog that stays open.
class print_driver : public QObject {
public:
    explicit print_driver(const QString &path_) : path(path_)
    {
        connect(&timer, &QTimer::timeout, this, &print_driver::poll);
        timer.start(10);
    }
    QStringList boxes;   // title, then text, of each message box
    QStringList titles;  // of each print dialog met

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == handled)
            return;
        if (auto *print = qobject_cast<win_print *>(modal)) {
            titles.append(print->windowTitle());
            handled = modal;
            if (pressed)
                QTimer::singleShot(0, print, [print] { print->reject(); });
            else
                QTimer::singleShot(0, print, [print] { print->accept(); });
            pressed = true;
        } else if (qobject_cast<QFileDialog *>(modal)) {
            handled = modal;
            modal_script::type_and_accept(modal, path);
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            handled = modal;
            boxes << box->windowTitle() << box->text();
            box->button(QMessageBox::Ok)->click();
        }
    }
    QString path;
    QTimer timer;
    QPointer<QWidget> handled;
    bool pressed = false;
};

}  // namespace

class tst_output_launchers : public QObject {
    Q_OBJECT

private slots:
    void print_to_pdf_of_the_board_writes_the_page();
    void print_to_pdf_into_read_only_place_reports();
    void info_document_prints_to_pdf();
    void info_document_pdf_on_a_full_disk_keeps_the_old_file();
    void bill_of_materials_copies_the_components();
    void gerber_and_drill_runs_keep_the_files_they_do_not_write();
};

void tst_output_launchers::print_to_pdf_of_the_board_writes_the_page()
{
    if (!poppler_installed())
        QSKIP("pdfinfo and pdftoppm (poppler-utils) are not installed");
    shell_fixture shell;
    shell.open_project();
    win_main *w = shell.window.get();
    w->tab_widget->setCurrentIndex(1);
    QVERIFY(current_view && !current_view->is_schematic);
    // A 2-inch track of 50 thou through the origin.
    auto *a = new node_data;
    a->point = QPoint(-100000, 0);
    auto *b = new node_data;
    b->point = QPoint(100000, 0);
    current_view->nodes << a << b;
    auto *track = new object_data(kind_wire);
    track->node1 = a;
    track->node2 = b;
    track->penwidth = 5000;
    track->layer = track->layerto = layer_copper_top;
    a->connected.append(track);
    b->connected.append(track);
    track->update_geometry();
    current_scene->insert_object(track);

    const QString path = shell.environment.path() + QStringLiteral("/board.pdf");
    print_driver driver(path);
    QVERIFY(trigger_enabled(w->act_file_print_to_pdf));
    QCOMPARE(driver.titles, QStringList{"Print to PDF"});
    QVERIFY(driver.boxes.isEmpty());

    const QString info = run(QStringLiteral("pdfinfo"), {path});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595 x 842 pts \\(A4\\)"))),
             qPrintable(info));
    QTemporaryDir dir;
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-gray"),
                                     QStringLiteral("-singlefile"), path, dir.filePath(QStringLiteral("page"))});
    const QImage page(dir.filePath(QStringLiteral("page.pgm")));
    QCOMPARE(page.size(), QSize(414, 585));
    // Dark along the track in the middle of the page, white beside it.
    const int cx = page.width() / 2, cy = page.height() / 2;
    for (int x = cx - 45; x <= cx + 45; x += 5)
        QVERIFY2(qGray(page.pixel(x, cy)) < 128, qPrintable(QString::number(x)));
    for (const QPoint &p : {QPoint(cx - 60, cy), QPoint(cx + 60, cy), QPoint(cx, cy - 10), QPoint(cx, cy + 10),
                            QPoint(5, 5), QPoint(page.width() - 5, page.height() - 5)})
        QVERIFY2(qGray(page.pixel(p)) > 200, qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
}

void tst_output_launchers::print_to_pdf_into_read_only_place_reports()
{
    shell_fixture shell;
    shell.open_project();
    win_main *w = shell.window.get();
    w->tab_widget->setCurrentIndex(1);
    // A file stands where the folder would be: nothing can be made there.
    const QString blocker = shell.environment.path() + QStringLiteral("/not-a-folder");
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString path = blocker + QStringLiteral("/board.pdf");
    print_driver driver(path);
    QVERIFY(trigger_enabled(w->act_file_print_to_pdf));
    QCOMPARE(driver.boxes,
             (QStringList{"Ardvin", QStringLiteral("Cannot write file %1:\nNot a directory.").arg(path)}));
    // The print dialog stayed open after the error, until cancelled.
    QCOMPARE(driver.titles, (QStringList{"Print to PDF", "Print to PDF"}));
    QVERIFY(!QFileInfo::exists(path));
}

void tst_output_launchers::info_document_prints_to_pdf()
{
    if (!poppler_installed())
        QSKIP("pdfinfo and pdftoppm (poppler-utils) are not installed");
    shell_fixture shell;
    shell.open_project();
    win_main *w = shell.window.get();
    w->tab_widget->setCurrentIndex(2);
    QCOMPARE(w->current_document_kind(), 2);
    const QString path = shell.environment.path() + QStringLiteral("/notes.pdf");
    modal_script script;
    script.file(path);
    QVERIFY(trigger_enabled(w->act_file_print_to_pdf));
    QVERIFY(script.done());
    QVERIFY(script.unexpected.isEmpty());
    QVERIFY(run(QStringLiteral("pdfinfo"), {path}).contains(QStringLiteral("Pages:")));
}

void tst_output_launchers::info_document_pdf_on_a_full_disk_keeps_the_old_file()
{
    shell_fixture shell;
    shell.open_project();
    win_main *w = shell.window.get();
    w->tab_widget->setCurrentIndex(2);
    full_disk disk;
    QVERIFY(disk.valid());
    const QString path = disk.file_path(QStringLiteral("notes.pdf"));
    const QByteArray old = "%PDF-1.4\nthe old notes\n%%EOF\n";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
    }
    modal_script script;
    script.file(path).button(QStringLiteral("Yes")).button(QStringLiteral("OK"));
    disk.fill();
    QVERIFY(trigger_enabled(w->act_file_print_to_pdf));
    disk.release();
    QVERIFY(script.done());
    QVERIFY(script.unexpected.isEmpty());
    QCOMPARE(script.seen.last().title, QStringLiteral("Ardvin"));
    QCOMPARE(script.seen.last().text, QStringLiteral("Cannot write file %1:\n%2.").arg(path, disk.reason()));
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), old);
    QCOMPARE(QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"notes.pdf"});
}

void tst_output_launchers::bill_of_materials_copies_the_components()
{
    shell_fixture shell;
    shell.open_project();
    win_main *w = shell.window.get();
    for (int part = 1; part <= 2; ++part) {
        auto *gate = new myComponent;
        gate->ident = QStringLiteral("U1");
        gate->value = QStringLiteral("74HC00");
        gate->idstamp = 1;
        gate->part = part;
        gate->partcount = 4;
        current_view->components.append(gate);
    }
    QGuiApplication::clipboard()->clear();
    modal_script script;
    script.step([](QWidget *modal) {
        auto *bom = qobject_cast<win_bill_of_materials *>(modal);
        if (!bom) {
            modal->close();
            return;
        }
        bom->copy_button->click();
        bom->cancel_button->click();
    });
    QVERIFY(trigger_enabled(w->act_output_bom));
    QVERIFY(script.done());
    QCOMPARE(script.seen.first().title, QStringLiteral("Bill of Materials"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1\tU1\t74HC00\n"));
}

// The example's full Gerber set, then its two copper layers alone over it
// (answered Yes to the overwrite question): the other eight layer files
// stay byte for byte. A drill file of another pair stays through a Drill
// run too; the question counts the one file the run replaces.
void tst_output_launchers::gerber_and_drill_runs_keep_the_files_they_do_not_write()
{
    shell_fixture shell;
    QVERIFY(open_example(shell, QStringLiteral("blinker_555.tvn")));
    win_main *w = shell.window.get();
    show_view(w, board_view);
    QCOMPARE(current_view, board_view);
    QTemporaryDir folder;
    auto files = [&folder] {
        QMap<QString, QByteArray> state;
        for (const QString &name : QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
            QFile file(folder.filePath(name));
            state.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        }
        return state;
    };
    // Fills the output dialog's folder and presses its Ok.
    auto press_ok = [&folder](QWidget *modal) {
        if (auto *gerber = qobject_cast<win_gerber *>(modal))
            gerber->folder_edit->setText(folder.path());
        else if (auto *drill = qobject_cast<win_drill *>(modal))
            drill->folder_edit->setText(folder.path());
        else {
            modal->close();
            return;
        }
        static_cast<QDialog *>(modal)->accept();
    };
    for (int layer = 0; layer < layer_count; ++layer)
        board_view->layer_flags[layer].gerber_output = layer >= layer_board && layer <= layer_help;
    {
        modal_script script;
        script.step(press_ok);
        QVERIFY(trigger_enabled(w->act_output_gerber));
        QVERIFY(script.done() && script.unexpected.isEmpty());
    }
    const QMap<QString, QByteArray> full = files();
    QCOMPARE(full.size(), 10);
    for (int layer = 0; layer < layer_count; ++layer)
        board_view->layer_flags[layer].gerber_output = layer == layer_copper_top || layer == layer_copper_bottom;
    {
        modal_script script;
        script.step(press_ok).button(QStringLiteral("Yes"));
        QVERIFY(trigger_enabled(w->act_output_gerber));
        QVERIFY(script.done() && script.unexpected.isEmpty());
        QCOMPARE(script.seen.last().text, QStringLiteral("File already exists. Overwrite?"));
    }
    QCOMPARE(files(), full);

    // A drill file of the pair from the bottom to the top beside the one
    // from the top to the bottom.
    const QString name = QFileInfo(current_file_path).completeBaseName();
    const QString other = folder.filePath(name + QStringLiteral("_from_Bottom_to_Top.drl"));
    {
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("M48\nINCH\nT1C0.0314\n") == 19);
    }
    for (int round = 0; round < 2; ++round) {
        modal_script script;
        script.step(press_ok);
        if (round == 1)
            script.button(QStringLiteral("Yes"));
        QVERIFY(trigger_enabled(w->act_output_drill));
        QVERIFY(script.done() && script.unexpected.isEmpty());
        if (round == 1)
            QCOMPARE(script.seen.last().text, QStringLiteral("All 1 previous drill file(s) will be deleted. Proceed?"));
    }
    QMap<QString, QByteArray> expected = full;
    expected.insert(name + QStringLiteral("_from_Bottom_to_Top.drl"), "M48\nINCH\nT1C0.0314\n");
    const QMap<QString, QByteArray> end = files();
    expected.insert(name + QStringLiteral("_from_Top_to_Bottom.drl"),
                    end.value(name + QStringLiteral("_from_Top_to_Bottom.drl")));
    QVERIFY(end.value(name + QStringLiteral("_from_Top_to_Bottom.drl")).startsWith("M48\nINCH\nT1C"));
    QCOMPARE(end, expected);
}

QTEST_MAIN(tst_output_launchers)
#include "tst_output_launchers.moc"
