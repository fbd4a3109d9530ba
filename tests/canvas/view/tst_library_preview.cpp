// Library parts read into the off-screen preview, beside an open file that
// never changes; and the footprint paths a file may name.

#include <QLabel>
#include <QMessageBox>
#include <QtTest>

#include "canvas/view/current_document.h"
#include "canvas/view/library_preview.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/program/program_state.h"
#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"
#include "design/stored/library_paths.h"
#include "file_fixture.h"
#include "sample_designs.h"
#include "shell/documents.h"
#include "support/unusual_files.h"

static const char footprint_text[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ardvinpcbsymbol>\n<ardvinpcbsymbol version=\"1.4.5\">\n"
    "  <footprint  idstamp=\"0\" alias=\"R\" name=\"R***\" value=\"\" footprintlink=\"\">\n"
    "    <node index=\"0\" point=\"-10000,0\" />\n"
    "    <node index=\"1\" point=\"10000,0\" />\n"
    "    <pad layerfrom=\"CopperTop\" layerto=\"CopperBottom\" node1=\"0\" number=\"1\" shape=\"E\" width=\"5511\" "
    "height=\"5511\" drill=\"3149\" />\n"
    "    <pad layerfrom=\"CopperTop\" layerto=\"CopperBottom\" node1=\"1\" number=\"2\" shape=\"R\" width=\"5511\" "
    "height=\"5511\" drill=\"3149\" />\n"
    "    <rectangle layer=\"SilkTop\" point1=\"-15000,-5000\" width=\"30000\" height=\"10000\" fillpolygon=\"N\" "
    "penwidth=\"500\" />\n"
    "    <ident layer=\"SilkTop\" point1=\"-5000,-8000\" height=\"8\" bold=\"N\" italic=\"N\" textposition=\"R\" />\n"
    "  </footprint>\n</ardvinpcbsymbol>\n";

static const char symbol_text[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ardvinschsymbol>\n<ardvinschsymbol version=\"1.4.5\">\n"
    "  <symbol  idstamp=\"0\" partcount=\"2\" alias=\"IC\" name=\"IC***\" value=\"\" pinnumbervisible=\"Y\" "
    "pinnamevisible=\"N\" ungatedpins=\"7;GND\" devices=\"DIP14;THT/dip14.pff\">\n"
    "    <partpin layer=\"Wire\" part=\"1\" point1=\"0,0\" number=\"1\" name=\"A\" textposition=\"L\" shape=\"N\" />\n"
    "  </symbol>\n</ardvinschsymbol>\n";

// The stored-file fixture with the library preview built.
struct preview_fixture : file_fixture {
    preview_fixture() { create_library_preview(); }
    ~preview_fixture() { destroy_library_preview(); }
};

// Waits for the next modal box, notes the current view while it is up and
// closes it.
struct box_watch {
    bool seen = false;
    QString text;
    view_data *view_during_box = nullptr;
    void arm()
    {
        QTimer::singleShot(0, [this] { poll(); });
    }
    void poll()
    {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            seen = true;
            text = box->text();
            view_during_box = current_view_data;
            box->done(0);
            return;
        }
        QTimer::singleShot(10, [this] { poll(); });
    }
};

class tst_library_preview : public QObject {
    Q_OBJECT
private slots:
    void part_owns_its_objects_only_in_a_project_read();
    void each_read_replaces_the_last();
    void each_read_starts_with_sketched_planes();
    void browser_read_shows_the_pins_of_the_part();
    void failed_read_leaves_the_open_file_alone();
    void hostile_imports_are_refused_data();
    void hostile_imports_are_refused();
    void only_the_kind_asked_for_is_read_data();
    void only_the_kind_asked_for_is_read();
    void empty_path_empties_the_preview();
    void picture_of_the_part();
    void footprint_paths_stay_in_the_library_data();
    void footprint_paths_stay_in_the_library();
};

void tst_library_preview::part_owns_its_objects_only_in_a_project_read()
{
    preview_fixture f;
    const QString p = f.path(QStringLiteral("R0805.pff"));
    write_stored(p, footprint_text);

    QVERIFY(load_library_file(p, file_project, 0));
    QCOMPARE(library_preview_view->components.size(), 1);
    const myComponent *c = library_preview_view->components.first();
    QCOMPARE(c->objects.size(), 4);
    QCOMPARE(library_preview_scene->object_list.size(), 4);
    for (const object_data *o : c->objects)
        QCOMPARE(o->owner, c);
    QCOMPARE(c->ident, QString("R***"));
    QCOMPARE(c->value, QString("R0805"));
    QCOMPARE(c->part, 1);
    QCOMPARE(library_preview_view->nodes.size(), 2);

    QVERIFY(load_library_file(p, file_footprint, 0));
    const myComponent *free_part = library_preview_view->components.first();
    QVERIFY(free_part->objects.isEmpty());
    QCOMPARE(library_preview_scene->object_list.size(), 4);
    for (const object_data *o : library_preview_scene->object_list)
        QCOMPARE(o->owner, nullptr);
    // The open file (none) and the current document are as they were.
    QCOMPARE(file_type, quint8(file_none));
    QVERIFY(!current_view_data);
}

void tst_library_preview::each_read_replaces_the_last()
{
    preview_fixture f;
    const QString fp = f.path(QStringLiteral("r.pff"));
    const QString sym = f.path(QStringLiteral("gate.ssf"));
    write_stored(fp, footprint_text);
    write_stored(sym, symbol_text);
    QVERIFY(load_library_file(fp, file_project, 0));
    QVERIFY(load_library_file(sym, file_project, 1));
    QCOMPARE(library_preview_view->components.size(), 1);
    QCOMPARE(library_preview_view->nodes.size(), 0);
    QCOMPARE(library_preview_scene->object_list.size(), 1);
    const myComponent *c = library_preview_view->components.first();
    QCOMPARE(c->partcount, 2);
    QCOMPARE(c->ungatedpins, QString("7;GND"));
    QCOMPARE(c->footprintlink, QString(""));  // file type 1 reads a link, not the devices
    QCOMPARE(c->pinnamevisible, quint8(0));
    QVERIFY(load_library_file(sym, file_symbol, 1));
    QCOMPARE(library_preview_view->components.first()->devices, QString("DIP14;THT/dip14.pff"));
}

// A part whose plane carries its hatch shows it filled; the next part read
// starts sketched again.
void tst_library_preview::each_read_starts_with_sketched_planes()
{
    preview_fixture f;
    const QString plain = f.path(QStringLiteral("r.pff"));
    const QString hatched = f.path(QStringLiteral("plane.pff"));
    write_stored(plain, footprint_text);
    QByteArray text(footprint_text);
    text.replace("  </footprint>", "    <groundplane layer=\"CopperTop\" points=\"0,0,10000,0,10000,10000\" "
                                   "net=\"\" spacing=\"1000\" grid=\"2500\" style=\"0\" lines=\"0,0,2500,0\" />\n"
                                   "  </footprint>");
    write_stored(hatched, text);
    QVERIFY(load_library_file(hatched, file_project, 0));
    QCOMPARE(int(library_preview_view->ground_plane_sketch), 0);
    QVERIFY(load_library_file(plain, file_project, 0));
    QCOMPARE(int(library_preview_view->ground_plane_sketch), 1);
}

void tst_library_preview::browser_read_shows_the_pins_of_the_part()
{
    // While the library browser runs, a multi-part symbol read for a
    // project gets the pins of its current part, each on a node of its own.
    preview_fixture f;
    QByteArray text(symbol_text);
    text.replace("  </symbol>", "    <partpin layer=\"Wire\" part=\"2\" point1=\"20000,0\" number=\"2\" name=\"B\" "
                                "textposition=\"R\" shape=\"N\" />\n  </symbol>");
    const QString sym = f.path(QStringLiteral("gate2.ssf"));
    write_stored(sym, text.constData());
    library_browser_open = true;
    const bool read = load_library_file(sym, file_project, 1);
    library_browser_open = false;
    QVERIFY(read);
    const myComponent *c = library_preview_view->components.first();
    QList<const object_data *> pins;
    for (const object_data *o : c->objects)
        if (o->kind == kind_pin)
            pins.append(o);
    QCOMPARE(pins.size(), 1);
    QCOMPARE(pins[0]->number, c->part);
    QCOMPARE(pins[0]->text, QString(c->part == 1 ? "A" : "B"));
    QCOMPARE(library_preview_view->nodes.size(), 1);
    QCOMPARE(pins[0]->node1, library_preview_view->nodes.first());
    QCOMPARE(pins[0]->node1->owner, pins[0]);
    QVERIFY(library_preview_scene->object_list.contains(const_cast<object_data *>(pins[0])));

    // Without the browser the same read makes no pins.
    QVERIFY(load_library_file(sym, file_project, 1));
    QCOMPARE(library_preview_view->nodes.size(), 0);
}

void tst_library_preview::failed_read_leaves_the_open_file_alone()
{
    preview_fixture f;
    build_sample_project(f);
    view_data *view = current_view_data;
    scene_data *scene = current_scene_data;
    QVERIFY(view);
    const QStringList before = f.dump();
    const int documents = open_documents().size();

    // Refused half way: the pad names a node that does not exist.
    QByteArray broken(footprint_text);
    broken.replace("node1=\"1\"", "node1=\"5\"");
    const QString p = f.path(QStringLiteral("broken.pff"));
    write_stored(p, broken);
    box_watch watch;
    watch.arm();
    QVERIFY(!load_library_file(p, file_project, 0));
    QVERIFY(watch.seen);
    QVERIFY(watch.text.endsWith("Wrong attribute value (node1=5)."));
    // The box came up once the project's document was current again.
    QCOMPARE(watch.view_during_box, view);
    QCOMPARE(current_view_data, view);
    QCOMPARE(current_scene_data, scene);
    QCOMPARE(file_type, quint8(file_project));
    QCOMPARE(open_documents().size(), documents);
    QCOMPARE(f.dump(), before);
    // The preview keeps what was read before the refusal.
    QCOMPARE(library_preview_view->components.size(), 1);
    QCOMPARE(library_preview_view->components.first()->objects.size(), 1);
}

void tst_library_preview::hostile_imports_are_refused_data()
{
    QTest::addColumn<QString>("kind");  // "stored" for the text, else what make_special_file builds
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");  // %1 the file name
    QTest::newRow("fifo") << "fifo" << QByteArray()
                          << "Cannot read file %1:\nIt is not a regular file (a pipe, device or socket).";
    QTest::newRow("folder") << "folder" << QByteArray() << "Cannot read file %1:\nIt is a folder, not a file.";
    QTest::newRow("entities")
        << "stored"
        << QByteArray(footprint_text).replace("<!DOCTYPE ardvinpcbsymbol>", "<!DOCTYPE ardvinpcbsymbol [ ]>")
        << "File %1\nParse error at line 2 in XML data:\n"
           "The DOCTYPE has an internal subset; an Ardvin file declares no entities.";
    QTest::newRow("U+FFFF") << "stored" << QByteArray(footprint_text).replace("alias=\"R\"", "alias=\"R\xEF\xBF\xBF\"")
                            << "File %1\nParse error at line 4 in XML data:\nCharacter U+FFFF is not allowed.";
}

void tst_library_preview::hostile_imports_are_refused()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    preview_fixture f;
    build_sample_project(f);
    view_data *view = current_view_data;
    QVERIFY(view);
    const QStringList before = f.dump();
    const QString p = f.path(QStringLiteral("hostile.pff"));
    std::unique_ptr<bound_socket> socket;
    if (kind == "stored")
        write_stored(p, text);
    else
        QVERIFY(make_special_file(kind, p, socket));

    box_watch watch;
    watch.arm();
    QVERIFY(!load_library_file(p, file_project, 0));
    QVERIFY(watch.seen);
    QCOMPARE(watch.text, message.arg(p));
    QCOMPARE(watch.view_during_box, view);
    QCOMPARE(current_view_data, view);
    QCOMPARE(file_type, quint8(file_project));
    QCOMPARE(f.dump(), before);
    QVERIFY(library_preview_view->components.isEmpty());
}

void tst_library_preview::only_the_kind_asked_for_is_read_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("schematic");
    QTest::addColumn<QString>("message");
    QTest::newRow("project into the preview") << QByteArray(
        "<ardvinproject version=\"1.4.5\">\n<document name=\"X\" type=\"sch\">\n</document>\n</ardvinproject>\n")
                                              << 0 << "Unexpected ardvinproject";
    QTest::newRow("symbol as a footprint") << QByteArray(symbol_text) << 0 << "Unexpected ardvinschsymbol";
    QTest::newRow("footprint as a symbol") << QByteArray(footprint_text) << 1 << "Unexpected ardvinpcbsymbol";
    QTest::newRow("document inside a part")
        << QByteArray("<ardvinpcbsymbol version=\"1.4.5\">\n<document name=\"X\" type=\"pcb\">\n</document>\n"
                      "</ardvinpcbsymbol>\n")
        << 0 << "Unexpected document";
}

void tst_library_preview::only_the_kind_asked_for_is_read()
{
    QFETCH(QByteArray, text);
    QFETCH(int, schematic);
    QFETCH(QString, message);
    preview_fixture f;
    build_sample_project(f);
    const QStringList before = f.dump();
    const QString p = f.path(QStringLiteral("odd.pff"));
    write_stored(p, text);
    box_watch watch;
    watch.arm();
    QVERIFY(!load_library_file(p, file_project, quint8(schematic)));
    QVERIFY(watch.text.endsWith(message));
    QCOMPARE(f.dump(), before);
    QCOMPARE(f.sheets().size(), 2);
    QVERIFY(f.board());
}

void tst_library_preview::empty_path_empties_the_preview()
{
    preview_fixture f;
    const QString p = f.path(QStringLiteral("r.pff"));
    write_stored(p, footprint_text);
    QVERIFY(load_library_file(p, file_project, 0));
    // No box: one would block here until the test times out.
    QVERIFY(!load_library_file(QString(), file_project, 0));
    QVERIFY(library_preview_view->components.isEmpty());
    QVERIFY(library_preview_view->nodes.isEmpty());
    QVERIFY(library_preview_scene->object_list.isEmpty());
}

void tst_library_preview::picture_of_the_part()
{
    preview_fixture f;
    const QString p = f.path(QStringLiteral("r.pff"));
    write_stored(p, footprint_text);
    QLabel label;
    QVERIFY(render_library_preview(p, &label, file_footprint, 0));
    const QImage picture = label.pixmap(Qt::ReturnByValue).toImage();
    QCOMPARE(library_preview_view->size(), preview_size());
    // The viewport, without the frame.
    QCOMPARE(picture.size(), library_preview_view->viewport()->size());
    QVERIFY(picture.width() > 290);
    // The pads show on the background.
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 3)
        for (int x = 0; x < picture.width(); x += 3)
            colours.insert(picture.pixel(x, y));
    QVERIFY(colours.size() > 1);

    QVERIFY(!render_library_preview(QString(), &label, file_footprint, 0));
    QVERIFY(label.pixmap(Qt::ReturnByValue).isNull());
}

void tst_library_preview::footprint_paths_stay_in_the_library_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("found");
    QTest::newRow("inside") << "SMD/so8.pff" << true;
    QTest::newRow("inside with a detour") << "SMD/../SMD/so8.pff" << true;
    QTest::newRow("up and out") << "../outside.pff" << false;
    QTest::newRow("deeper up and out") << "SMD/../../outside.pff" << false;
    QTest::newRow("absolute") << "%1/outside.pff" << false;
    QTest::newRow("link leading out") << "SMD/escape.pff" << false;
    QTest::newRow("missing file") << "SMD/none.pff" << false;
    QTest::newRow("folder") << "SMD" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_library_preview::footprint_paths_stay_in_the_library()
{
    QFETCH(QString, link);
    QFETCH(bool, found);
    test_environment env;
    const QString root = env.path();
    QDir().mkpath(root + "/Library/PCB/SMD");
    const QString saved = footprint_library_dir;
    footprint_library_dir = root + "/Library/PCB";
    for (const QString &file :
         {root + "/Library/PCB/SMD/so8.pff", root + "/outside.pff", root + "/Library/outside.pff"}) {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
    }
    QVERIFY(QFile::link(root + "/outside.pff", root + "/Library/PCB/SMD/escape.pff"));
    link = link.contains("%1") ? link.arg(root) : link;
    const QString path = footprint_file_path(link);
    footprint_library_dir = saved;
    if (found)
        QCOMPARE(path, QFileInfo(root + "/Library/PCB/SMD/so8.pff").canonicalFilePath());
    else
        QVERIFY2(path.isEmpty(), qPrintable(path));
}

QTEST_MAIN(tst_library_preview)
#include "tst_library_preview.moc"
