#pragma once
// The library preview: one off-screen document beside the open file into
// which symbol and footprint files are read as one part each, for the
// netlist update, the pin and pad check of a chosen footprint and the
// pictures of the library browser. Reading there never touches the open
// file's documents, settings or file type.

#include <QSize>
#include <QString>

class QLabel;
class myGraphicsScene;
class myGraphicsView;

extern myGraphicsScene *library_preview_scene;
extern myGraphicsView *library_preview_view;

// Creates the preview's scene and view (once; the main window's constructor
// calls it while no file is open).
void create_library_preview();
// Deletes them (the end of the program, and tests).
void destroy_library_preview();
// 300 x 300 pixels.
QSize preview_size();
// Empties the preview and reads the file at path into it with the file type
// given (1 makes the part own its objects) on a schematic (1) or board (0)
// document. False, after the reader's box, when the file cannot be read or is
// refused; an empty path only empties the preview. The reader's boxes appear
// once the open file's document is current again.
bool load_library_file(const QString &path, quint8 type, quint8 schematic);
// The same, then the preview's picture in label (an empty one on failure).
bool render_library_preview(const QString &path, QLabel *label, quint8 type, quint8 schematic);
