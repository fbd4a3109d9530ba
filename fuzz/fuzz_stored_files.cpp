// libFuzzer target for the stored files, the glyph files and the Info text.
// The first byte of an input picks what the rest is:
//   '0'  the XML text of a file, packed into the container and opened the way
//        the main window opens a file; a file that reads is saved and must
//        read again
//   '1'  the bytes of a file as they are (the container's checks), opened and
//        shown as text
//   '2'  the XML text of a footprint, '3' of a symbol, read into the library
//        preview (file type 1) beside an open project that must not change
//   '4'  the bytes of a glyph file, read from disk
//   '5'  the XML text of a symbol file, listed by the devices reader
//   '6'  the HTML of an Info document, set into an editor and painted
//   '7'  the XML text of a file, opened as in '0', every document painted
//        on screen and for paper and every Info document set and painted
// The open path runs on the design layer's own records, without a window;
// the widgets that some modes need (an editor, a view to paint with, the
// library preview) are made once, on first use. Warnings are answered
// without a box; any other dialog is closed as soon as it shows.

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidgetItem>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "canvas/view/current_document.h"
#include "canvas/view/library_preview.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/board/board_connectivity.h"
#include "design/board/component_links.h"
#include "design/board/idstamp_sharing.h"
#include "design/board/ratsnest.h"
#include "design/font/char_symbol.h"
#include "design/font/glyph_file.h"
#include "design/notes/info_html.h"
#include "design/program/program_state.h"
#include "design/program/settings_table.h"
#include "design/program/window_hooks.h"
#include "design/program/working_settings.h"
#include "design/records/design_state.h"
#include "design/records/my_component.h"
#include "design/records/object_data.h"
#include "design/records/static_tables.h"
#include "design/records/view_data.h"
#include "design/stored/stored_file.h"
#include "design/stored/xml_sax_handler.h"
#include "design/stored/xml_sax_handler_read_devices.h"
#include "design/stored/xml_writer.h"

// A smaller quarantine than AddressSanitizer's 256 MB, and the fill of new
// blocks kept to their first bytes: the reads and writes inflate and deflate
// several blocks of 64 kB for every input, and freshly touched pages
// cost more than the input itself. A use after free of a recent block is
// still found.
extern "C" const char *__asan_default_options()
{
    return "quarantine_size_mb=32:max_malloc_fill_size=256";
}

// The readers' and the writer's warnings come as QMessageBox::warning. A
// box is built, laid out and run for some milliseconds, far longer than the
// read it reports on: here it is answered at once without being built. The
// definition stands in for the toolkit's own in this program only. Any
// other dialog is still built and closed by the timer below.
QMessageBox::StandardButton QMessageBox::warning(QWidget *, const QString &, const QString &,
                                                 QMessageBox::StandardButtons, QMessageBox::StandardButton)
{
    return QMessageBox::Ok;
}

namespace {

QTemporaryDir *work = nullptr;
QString input_path;
QString saved_path;
QString library_path;
QString glyph_path;

// A view painted through its own paint hooks, as its paint event paints
// it: the background hook through the kept picture, then the foreground.
class painting_view : public myGraphicsView {
public:
    using myGraphicsView::myGraphicsView;
    void paint_as_shown(QPainter *painter, const QRectF &exposed)
    {
        drawBackground(painter, exposed);
        drawForeground(painter, exposed);
    }
};

// Made on first use and kept.
QTextEdit *text_editor = nullptr;
myGraphicsScene *paint_scene = nullptr;
painting_view *paint_view = nullptr;

QTextEdit *editor()
{
    if (!text_editor) {
        text_editor = new QTextEdit;
        text_editor->resize(160, 120);
    }
    return text_editor;
}

void write_file(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// Makes a document the design records' current one for the guard's life.
class current_data_scope {
public:
    current_data_scope(view_data *view, scene_data *scene) : view(current_view_data), scene(current_scene_data)
    {
        set_current_data(view, scene);
    }
    ~current_data_scope() { set_current_data(view, scene); }
    current_data_scope(const current_data_scope &) = delete;
    current_data_scope &operator=(const current_data_scope &) = delete;

private:
    view_data *view;
    scene_data *scene;
};

// What the main window does after a read (win_main::open_file), on the
// records: orphan nodes out, the idstamp counter, the component links, the
// board's nets and groups and its ratsnest.
bool open_stored(const QString &path)
{
    close_all_documents();
    bool read;
    {
        xml_sax_handler reader;
        read = reader.parse_file(path, false);
    }
    if (!read) {
        if (file_type != file_none)
            close_all_documents();
        return false;
    }
    const QList<document_record> documents = open_documents();
    if (file_type == file_project) {
        for (const document_record &d : documents)
            if (d.view)
                d.view->remove_orphan_nodes();
    } else if (current_view_data) {
        current_view_data->remove_orphan_nodes();
    }
    if (file_type == file_project) {
        idstamp_counter = 0;
        for (const document_record &d : documents)
            if (d.view)
                for (const myComponent *component : qAsConst(d.view->components))
                    idstamp_counter = qMax(idstamp_counter, component->idstamp);
        separate_shared_idstamps(sheet_records(), board_record(), idstamp_counter);
        link_components_to_footprints();
        for (const document_record &d : documents) {
            if (d.kind != document_board || !d.view)
                continue;
            const current_data_scope board(d.view, d.scene);
            compute_board_connectivity();
            rebuild_ratsnest();
        }
    } else {
        ratsnest_lines.clear();
    }
    return true;
}

void open_and_save_again(const QByteArray &text)
{
    write_file(input_path, pack_stored_text(text));
    if (!open_stored(input_path))
        return;
    // The writer never writes what its reader refuses.
    const quint8 type = file_type;
    xml_writer writer;
    if (!writer.save_file(saved_path, type, program_version))
        return;  // refused at save time, with its box: nothing written
    if (!open_stored(saved_path))
        std::abort();
}

void read_raw(const QByteArray &bytes)
{
    write_file(input_path, bytes);
    open_stored(input_path);
    xml_sax_handler handler;
    handler.load_text(input_path, editor());
    editor()->document()->clear();
}

void import_into_preview(const QByteArray &text, quint8 schematic)
{
    create_library_preview();
    // An open project with one sheet, which the import must leave alone.
    if (file_type != file_project || open_documents().size() != 1) {
        close_all_documents();
        file_type = file_project;
        view_data *view;
        scene_data *scene;
        add_graphic_document(document_sheet, QStringLiteral("Schematic 1"), view, scene);
    }
    const QList<document_record> before = open_documents();
    write_file(library_path, pack_stored_text(text));
    load_library_file(library_path, file_project, schematic);
    const QList<document_record> after = open_documents();
    if (file_type != file_project || after.size() != 1 || after.first().view != before.first().view
        || after.first().view->nodes.size() != before.first().view->nodes.size()
        || after.first().scene->object_list.size() != before.first().scene->object_list.size())
        std::abort();
}

void read_glyph(const QByteArray &bytes)
{
    write_file(glyph_path, bytes);
    char_symbol glyph;
    read_glyph_file(nullptr, glyph_path, glyph, 0);
}

void list_devices(const QByteArray &text)
{
    write_file(library_path, pack_stored_text(text));
    QTreeWidgetItem root(QStringList{QStringLiteral("ic"), QString(), QStringLiteral("Logic/ic.ssf"), QString()});
    QList<QTreeWidgetItem *> rows;
    xml_sax_handler_read_devices reader;
    reader.parse_file(library_path, &root, &rows);
    // The rows are children of root, which deletes them.
}

// The Info text as the window sets it, then laid out and painted.
void show_info(const QString &html)
{
    QTextEdit *e = editor();
    set_info_html(e, html);
    QImage image(96, 96, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        e->document()->drawContents(&painter, QRectF(image.rect()));
    }
    e->document()->clear();  // its text and the stand-in resources
}

// A read document in the kept view and scene: their records are exchanged
// with the document's for the guard's life, and the view made current.
class painted_document {
public:
    painted_document(view_data *view, scene_data *scene) : view(view), scene(scene)
    {
        exchange();
        set_current_document(paint_view, paint_scene);
    }
    ~painted_document()
    {
        set_current_document(nullptr, nullptr);
        exchange();
    }
    painted_document(const painted_document &) = delete;
    painted_document &operator=(const painted_document &) = delete;

private:
    void exchange()
    {
        view_data *p = paint_view;
        std::swap(p->name, view->name);
        std::swap(p->is_schematic, view->is_schematic);
        std::swap(p->origin, view->origin);
        std::swap(p->page_width, view->page_width);
        std::swap(p->page_height, view->page_height);
        std::swap(p->layer_flags, view->layer_flags);
        std::swap(p->active_layer, view->active_layer);
        std::swap(p->own_component, view->own_component);
        p->components.swap(view->components);
        p->nodes.swap(view->nodes);
        std::swap(p->title_organization, view->title_organization);
        std::swap(p->title_title, view->title_title);
        std::swap(p->title_doc_num, view->title_doc_num);
        std::swap(p->title_rev, view->title_rev);
        std::swap(p->title_date, view->title_date);
        std::swap(p->title_page, view->title_page);
        paint_scene->object_list.swap(scene->object_list);
    }

    view_data *view;
    scene_data *scene;
};

// Paints the current document into a small image, all of it fitted in, on
// screen and for paper.
void paint_current(bool print)
{
    QRect all;
    for (const object_data *object : qAsConst(paint_scene->object_list))
        all = all.united(object->drag_rect());
    if (all.isEmpty())
        all = QRect(-1000, -1000, 2000, 2000);
    // Coordinates reach 2^30 either way: the span is no int.
    const int size = 64;
    const double w = double(all.right()) - all.left() + 1;
    const double h = double(all.bottom()) - all.top() + 1;
    // No nearer than the views let a user zoom.
    const double scale = std::min(size / std::max(w, h), paint_view->is_schematic ? 0.02 : 1.0);
    const double cx = (double(all.left()) + all.right()) / 2;
    const double cy = (double(all.top()) + all.bottom()) / 2;
    const QTransform m = QTransform::fromTranslate(-cx, -cy) * QTransform::fromScale(scale, scale)
                         * QTransform::fromTranslate(size / 2, size / 2);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setWorldTransform(m);
    if (print) {
        paint_scene->render_print(&painter, m);
        return;
    }
    // On screen: the first paint makes the kept picture, the next one after
    // a selection paints that part again, the last one is served from it.
    const QRectF exposed = m.inverted().mapRect(QRectF(image.rect()));
    object_data *first = paint_scene->object_list.isEmpty() ? nullptr : paint_scene->object_list.first();
    const quint8 selected = first ? first->selected : 0;
    paint_view->paint_as_shown(&painter, exposed);
    if (first)
        first->set_selected(1);
    paint_view->paint_as_shown(&painter, exposed);
    if (first)
        first->set_selected(selected);
    paint_view->paint_as_shown(&painter, exposed);
    paint_view->paint_as_shown(&painter, exposed);
    // Its picture and the ratsnest the foreground made hold the document's records.
    paint_view->picture_cache.clear();
    ratsnest_lines.clear();
}

void open_and_paint(const QByteArray &text)
{
    write_file(input_path, pack_stored_text(text));
    if (!open_stored(input_path))
        return;
    if (!paint_view) {
        const quint8 type = file_type;
        file_type = file_none;
        paint_scene = new myGraphicsScene;
        paint_view = new painting_view(paint_scene, nullptr, 1, QString());
        file_type = type;
    }
    const QList<document_record> documents = open_documents(true);
    for (const document_record &d : documents) {
        if (d.kind == document_info) {
            show_info(d.html);
        } else if (d.view && d.scene) {
            const painted_document painted(d.view, d.scene);
            paint_current(false);
            paint_current(true);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The toolkit's warnings on odd input cost more than the input itself.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // Never destroyed: the kept widgets outlive any exit handler.
    auto *app = new QApplication(*argc, *argv);
    // In memory where the system has it: the writer syncs every file it
    // writes, which on a disk costs more than the rest of an input.
    const QString memory = QStringLiteral("/dev/shm");
    work = QFileInfo(memory).isDir() && QFileInfo(memory).isWritable()
               ? new QTemporaryDir(memory + QStringLiteral("/ardvin-fuzz-XXXXXX"))
               : new QTemporaryDir;
    // The run ends through exit(): the folder goes with it.
    std::atexit([] { work->remove(); });
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, work->path() + "/settings");
    QDir().mkpath(work->path() + "/Internal_Vector_Font");
    input_path = work->path() + "/input.tvn";
    saved_path = work->path() + "/saved.tvn";
    library_path = work->path() + "/part.pff";
    glyph_path = work->path() + "/Internal_Vector_Font/0041.chr";
    init_static_tables();
    init_layer_and_colour_rows();
    reset_to_factory_values();
    apply_settings();
    program_version = QStringLiteral("1.4.5");
    vector_font_dir = work->path() + "/Internal_Vector_Font";
    // Inside every modal loop: close the box at once.
    auto *closer = new QTimer(app);
    closer->setInterval(0);
    QObject::connect(closer, &QTimer::timeout, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    closer->start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 1 << 20)
        return 0;
    const QByteArray rest(reinterpret_cast<const char *>(data) + 1, int(size - 1));
    switch (data[0]) {
    case '0':
        open_and_save_again(rest);
        break;
    case '1':
        read_raw(rest);
        break;
    case '2':
        import_into_preview(rest, 0);
        break;
    case '3':
        import_into_preview(rest, 1);
        break;
    case '4':
        read_glyph(rest);
        break;
    case '5':
        list_devices(rest);
        break;
    case '6':
        show_info(QString::fromUtf8(rest));
        break;
    case '7':
        open_and_paint(rest);
        break;
    default:
        break;
    }
    // Nothing of one input is left for the next: the documents, the
    // ratsnest that names their nodes, the boxes' deferred deletions.
    if (data[0] != '2' && data[0] != '3')
        close_all_documents();
    ratsnest_lines.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
