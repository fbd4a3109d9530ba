#pragma once
// The texts the XML editor shows. The text edit lays out every line it
// shows whole (its characters shaped at about 0.4 s a megabyte on one core)
// and paints it whole again on every change, and it takes a few
// microseconds for each line it holds; the bounds below keep the open, the
// first keystroke and the save of any text within them under a second or
// two. Characters that the toolkit lays out more slowly than plain text
// (combining marks in a row, tabs, changes of script or direction) count
// at their weight in the bounds of a line and of a view. A file beyond them
// is refused with a box that says why; it can still be opened in the main
// window.
//
// The program's own files pass them up to boards of a few thousand
// footprints: one of 2,000 (about 100,000 lines, 10 MB) holds each hatched
// plane's lines on one line of 400 to 650 kB; one of 4,000 (206,597 lines,
// plane lines of 1.25 MB) is refused.

#include <QByteArray>
#include <QString>

namespace xml_editor_bounds {

// The largest text, in bytes of its stored UTF-8 text, and the most weight
// the whole text may have.
constexpr int text_size = 16 * 1024 * 1024;
// The longest line, and the most weight a line may have: its bytes, and
// more for the characters that are slow to lay out (xml_editor_weight).
constexpr int line_size = 1024 * 1024;
// The most lines.
constexpr int line_count = 200000;
// The most bytes, and the most weight, in any view_lines lines in a row:
// more lines than the tallest window shows, so that no view holds more.
constexpr int view_lines = 128;
constexpr int view_size = 2 * 1024 * 1024;

// Why the text cannot be shown, as the box words it, or nothing when it can.
QString too_large(const QByteArray &text);
// The words for a text of size bytes, over text_size.
QString text_too_long(qint64 size);

}  // namespace xml_editor_bounds
