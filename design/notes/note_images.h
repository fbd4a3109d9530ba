#pragma once
// The images an Info document embeds ("data:" URLs) cost what they decode
// to, not what they store: a PNG of a few hundred bytes may hold a picture
// of gigabytes. The size of each is read from its header first, without
// decoding it; an image past the bounds (one image, or the note's images
// together: design/stored/stored_limits.h) is never decoded: a placeholder
// that names its size is entered for it into the text document, which
// shows and prints that instead. The HTML keeps the image as it is: what is
// stored does not change, only what is shown.
//
// A document copied for printing keeps the placeholders (they are the
// document's resources); the images within the bounds are decoded by the
// text document as usual, when they are first laid out or painted.

#include <QSize>
#include <QVariant>

class QImage;
class QTextDocument;
class QUrl;

// The size of the image a "data:" URL holds, read from the image's header;
// an invalid size when the URL is not a "data:" one or its image's size
// cannot be read. Nothing is decoded past the header.
QSize note_image_size(const QUrl &url);

// Decides every "data:" image the formats of named_by name (images and
// backgrounds; the document's own formats when named_by is none) that is
// not decided yet for the document, in the order of the formats: an image
// past the bounds gets its placeholder in the document. Answers the number
// of placeholders entered by this call. Given the formats of a parse of
// the HTML, the document gets its placeholders before it parses the HTML
// itself (which decodes a background as it reads it).
int bound_note_images(QTextDocument *document, const QTextDocument *named_by = nullptr);

// Decides the one image the document asks for (a text editor's resource
// loading): its placeholder when it is past the bounds (entered into the
// document too), else an invalid variant, and the document decodes it as
// usual. An invalid variant too for any other resource.
QVariant bound_note_image(QTextDocument *document, int type, const QUrl &url);

// The placeholder shown for an image of the size (an invalid size: one that
// cannot be read). A background past the bounds shows nothing: the text
// document paints only a pixmap there, and the placeholder is an image
// (what the printer is given).
QImage note_image_placeholder(const QSize &size);

// The pixels of the images the document's bounds let it decode so far.
qint64 note_image_pixels_allowed(const QTextDocument *document);
