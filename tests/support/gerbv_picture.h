#pragma once
// gerbv, the Gerber viewer this project did not write, as the tests' reader
// of Gerber and drill files: its picture of a file, white on black.

#include <QImage>
#include <QRect>
#include <QString>

struct gerbv_result {
    QImage image;       // as read from the picture gerbv wrote; null when none
    bool ran = false;   // gerbv finished with exit code 0
    QString complaint;  // what gerbv wrote on its error stream
};

// The picture of file over an area of the drawing (internal units, y down)
// at a resolution in dots per inch, written to png and read back.
gerbv_result gerbv_render(const QString &file, const QString &png, const QRect &area, int dpi);
