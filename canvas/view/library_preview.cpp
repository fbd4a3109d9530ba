#include "canvas/view/library_preview.h"

#include <QLabel>
#include <QPixmap>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_scene.h"
#include "canvas/view/my_graphics_view.h"
#include "design/program/program_state.h"
#include "design/stored/stored_file.h"
#include "design/stored/xml_sax_handler.h"

myGraphicsScene *library_preview_scene = nullptr;
myGraphicsView *library_preview_view = nullptr;

QSize preview_size()
{
    return QSize(300, 300);
}

void create_library_preview()
{
    if (library_preview_view)
        return;
    library_preview_scene = new myGraphicsScene;
    library_preview_view = new myGraphicsView(library_preview_scene, nullptr, 1, QString());
    library_preview_view->preview = 1;
    library_preview_view->setFrameShape(QFrame::StyledPanel);
    library_preview_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    library_preview_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    library_preview_view->setEnabled(false);
    library_preview_view->setFixedSize(preview_size());
    // The view is never shown: a first grab lays out its viewport, so that
    // the zoom of the first part read is made for its real size.
    const current_document_guard painting(library_preview_view, library_preview_scene);
    library_preview_view->grab();
}

void destroy_library_preview()
{
    delete library_preview_view;
    delete library_preview_scene;
    library_preview_view = nullptr;
    library_preview_scene = nullptr;
}

namespace {

// The preview as the current document and the file type of the read, for
// the lifetime of the object; the reader's boxes are held back until the
// open file's document is current again.
class preview_swap {
public:
    preview_swap(quint8 type, quint8 schematic)
        : saved_view(current_view), saved_scene(current_scene), saved_view_data(current_view_data),
          saved_scene_data(current_scene_data), saved_type(file_type)
    {
        set_current_document(library_preview_view, library_preview_scene);
        file_type = type;
        library_preview_view->is_schematic = schematic;
        library_preview_view->setUpdatesEnabled(false);
        library_preview_scene->clear_objects();
        library_preview_view->clear_components();
        // Its planes are sketched until a plane read carries its hatch.
        library_preview_view->ground_plane_sketch = 1;
    }
    ~preview_swap()
    {
        set_current_document(saved_view, saved_scene);
        // The open file's records are current again also when no window
        // holds its documents (then no view was current).
        set_current_data(saved_view_data, saved_scene_data);
        file_type = saved_type;
        boxes.release();
    }
    preview_swap(const preview_swap &) = delete;
    preview_swap &operator=(const preview_swap &) = delete;

private:
    myGraphicsView *saved_view;
    myGraphicsScene *saved_scene;
    view_data *saved_view_data;
    scene_data *saved_scene_data;
    quint8 saved_type;
    file_warning_deferral boxes;
};

}  // namespace

bool load_library_file(const QString &path, quint8 type, quint8 schematic)
{
    if (!library_preview_view)
        return false;
    preview_swap swap(type, schematic);
    if (path.isEmpty())
        return false;
    xml_sax_handler handler;
    return handler.parse_file(path, true);
}

bool render_library_preview(const QString &path, QLabel *label, quint8 type, quint8 schematic)
{
    if (!library_preview_view)
        return false;
    bool ok = false;
    {
        preview_swap swap(type, schematic);
        if (!path.isEmpty()) {
            xml_sax_handler handler;
            ok = handler.parse_file(path, true);
        }
        // The part fills the picture, also when no window zooms the view
        // on a read.
        if (ok)
            library_preview_view->zoom_to_all();
        library_preview_view->setUpdatesEnabled(true);
        if (ok)
            label->setPixmap(library_preview_view->viewport()->grab());
        else
            label->setPixmap(QPixmap());
    }
    return ok;
}
