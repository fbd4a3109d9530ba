// libFuzzer target for the stored files and the glyph files. The first byte
// of an input picks what the rest is:
//   '0'  the XML text of a file, packed into the container and opened as the
//        open file; a file that reads is saved and must read again
//   '1'  the bytes of a file as they are (the container's checks), opened and
//        shown as text
//   '2'  the XML text of a footprint, '3' of a symbol, read into the library
//        preview (file type 1) beside an open project that must not change
//   '4'  the text of a glyph file
// Message boxes are closed as soon as they show.

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <cstdint>
#include <cstdlib>

#include "canvas/current_document.h"
#include "canvas/library_preview.h"
#include "design/char_symbol.h"
#include "design/glyph_file.h"
#include "design/static_tables.h"
#include "design/stored_file.h"
#include "design/xml_sax_handler.h"
#include "design/xml_writer.h"
#include "shell/app_state.h"
#include "shell/documents.h"
#include "dialogs/init_resources.h"
#include "shell/win_main.h"

namespace {

QTemporaryDir *work = nullptr;
QString input_path;
QString saved_path;
QString library_path;

void write_file(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

bool open_stored(const QString &path)
{
    close_all_documents();
    xml_sax_handler handler;
    return handler.parse_file(path, false);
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
    QTextEdit editor;
    xml_sax_handler handler;
    handler.load_text(input_path, &editor);
}

void import_into_preview(const QByteArray &text, quint8 schematic)
{
    // An open project with one sheet, which the import must leave alone.
    if (file_type != file_project || document_views.size() != 1) {
        close_all_documents();
        file_type = file_project;
        add_document(document_sheet, QStringLiteral("Schematic 1"));
    }
    myGraphicsView *view = current_view;
    write_file(library_path, pack_stored_text(text));
    load_library_file(library_path, file_project, schematic);
    if (current_view != view || file_type != file_project || document_views.size() != 1)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: the program's windows outlive any exit handler.
    auto *app = new QApplication(*argc, *argv);
    work = new QTemporaryDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, work->path() + "/settings");
    QDir().mkpath(work->path() + "/Internal_Vector_Font");
    input_path = work->path() + "/input.tvn";
    saved_path = work->path() + "/saved.tvn";
    library_path = work->path() + "/part.pff";
    init_resources();
    init_static_tables();
    program_version = QStringLiteral("1.4.5");
    vector_font_dir = work->path() + "/Internal_Vector_Font";
    main_window = new win_main;
    create_library_preview();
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
    case '4': {
        char_symbol glyph;
        parse_glyph_text(rest, glyph);
        break;
    }
    default:
        break;
    }
    return 0;
}
