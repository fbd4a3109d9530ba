// Whole files: bytes that are no stored file (alone and in a symbol
// library), unreadable library files, long comments, a block of zeros that
// lies about its size, and texts for the XML editor.

#include "design/stored/stored_file.h"
#include "design/stored/xml_writer_deflate.h"
#include "hostile_kinds.h"

namespace hostile {
namespace {

// Bytes that are no stored file: no block header, nothing that unpacks.
QByteArray not_a_stored_file(int mib)
{
    QByteArray line = "This is a plain text and no stored file of the program. 0123456789\n";
    QByteArray bytes;
    bytes.reserve(mib * 1024 * 1024 + line.size());
    while (bytes.size() < mib * 1024 * 1024)
        bytes += line;
    bytes.truncate(mib * 1024 * 1024);
    return bytes;
}

// A project whose text is one comment of n MiB on one line, the documents
// after it.
QByteArray project_of_one_comment(int mib)
{
    QByteArray text = project_head + sheet_head("Schematic 1") + "  </document>\n<!-- ";
    const qint64 size = qint64(mib) * 1024 * 1024;
    text.reserve(int(size + 1024));
    while (text.size() < size)
        text += "a comment of letters and blanks that never ends ";
    return text + "-->\n" + project_tail;
}

// A project whose text is a comment of n MiB of line feeds.
QByteArray project_of_line_feeds_comment(int mib)
{
    QByteArray text = project_head + sheet_head("Schematic 1") + "  </document>\n<!-- ";
    const int size = int(qint64(mib) * 1024 * 1024);
    text.reserve(text.size() + size + 1024);
    text.append(size, '\n');
    text += "-->\n";
    return text + project_tail;
}

// A project whose root holds, after its version with a blank before its "="
// (so that the text is not in the writer's form), an attribute no reader
// asks for of n MiB.
QByteArray project_of_unknown_root_attribute(int mib)
{
    // Built in one buffer: the text is the largest thing the step holds.
    QByteArray head = project_head;
    head.replace("<ardvinproject version=\"1.4.5\">", "<ardvinproject version ='1.4.5' remark=\"");
    const QByteArray tail = "\">\n" + sheet_head("Schematic 1") + "  </document>\n" + project_tail;
    const qint64 size = qint64(mib) * 1024 * 1024;
    QByteArray text;
    text.reserve(int(head.size() + size + 64 + tail.size()));
    text += head;
    while (text.size() < head.size() + size)
        text += "a remark of letters and blanks that never ends ";
    text += tail;
    return text;
}

// A text of a head, n MiB of a piece again and again, and a tail, built in
// one buffer: the text is the largest thing the step holds.
QByteArray long_value_text(const QByteArray &head, const QByteArray &piece, int mib, const QByteArray &tail)
{
    const qint64 size = qint64(mib) * 1024 * 1024;
    QByteArray text;
    text.reserve(int(head.size() + size + piece.size() + tail.size()));
    text += head;
    while (text.size() < head.size() + size)
        text += piece;
    text += tail;
    return text;
}

// A project whose root holds, after its version in single quotes, a name
// that other elements' readers ask for, "points", with n MiB of numbers.
QByteArray project_of_root_points(int mib)
{
    QByteArray head = project_head;
    head.replace("<ardvinproject version=\"1.4.5\">", "<ardvinproject version='1.4.5' points=\"");
    const QByteArray tail = "\">\n" + sheet_head("Schematic 1") + "  </document>\n" + project_tail;
    return long_value_text(head, "1000,-2000,3000,-4000,5000,-6000,7000,-8000,9000,", mib, tail);
}

// A project whose sheet's title, in single quotes, is n MiB long.
QByteArray project_of_long_title(int mib)
{
    QByteArray head = project_head;
    head.replace("<ardvinproject version=\"1.4.5\">", "<ardvinproject version='1.4.5'>");
    QByteArray sheet = sheet_head("Schematic 1");
    const int at = sheet.indexOf("title=\"\"");
    head += sheet.left(at) + "title='";
    const QByteArray tail = "'" + sheet.mid(at + 8) + "  </document>\n" + project_tail;
    return long_value_text(head, "a title of letters and blanks that never ends ", mib, tail);
}

// The file bytes of a block holding n MiB of zero bytes while it claims a
// text of a kilobyte, deflated a piece at a time.
QByteArray zero_bomb_file(int mib)
{
    stored_text_deflater deflater;
    const QByteArray piece(1 << 20, '\0');
    bool ok = true;
    for (int i = 0; ok && i < mib; ++i)
        ok = deflater.feed(piece);
    QByteArray block;
    if (!ok || !deflater.finish(block))
        return QByteArray();  // opened as an empty file: refused, and the note says so
    const quint32 claim = 1024;
    for (int i = 0; i < 4; ++i)
        block[i] = char(claim >> (24 - 8 * i));
    return encode_stored_block(block);
}

}  // namespace

QList<kind> file_kinds()
{
    return {
        {"not_stored_file", "MiB of plain text", 4, way::open, false, not_a_stored_file},
        {"library_folder", "MiB of plain text in a symbol file", 4, way::browse, false, not_a_stored_file},
        {"xml_editor_comments", "KiB of comment lines", 1024, way::xml_edit, true,
         [](int n) {
             const QByteArray line = "<!-- a comment line of sixty-four characters, kept as it is -->\n";
             return project_head + repeated(line, n * 1024 / line.size()) + project_tail;
         }},
        {"xml_editor_short_lines", "lines of one letter", 625000, way::xml_edit, true,
         [](int n) {
             // Ten million of them at 16 times: a file of some 60 KB.
             return project_head + repeated("a\n", n) + project_tail;
         }},
        {"library_unreadable", "symbol files too large to be read", 13, way::browse_unreadable, false,
         [](int) { return QByteArray(); }},
        {"one_long_comment", "MiB of one comment on one line in a project", 15, way::open, true,
         project_of_one_comment},
        {"comment_of_line_feeds", "MiB of line feeds in one comment of a project", 15, way::open, true,
         project_of_line_feeds_comment},
        {"one_long_comment_not_canonical",
         "MiB of one comment on one line in a project whose last line is not in the writer's form", 15, way::open, true,
         [](int n) {
             // A processing instruction after the root's end: well-formed,
             // but the whole text goes to the XML parser once the writer's
             // form is seen to fail at its very end.
             return project_of_one_comment(n) + "<?note?>\n";
         }},
        {"unknown_root_attribute",
         "MiB of an attribute no reader asks for on a project's root, not in the writer's form", 25, way::open, true,
         project_of_unknown_root_attribute},
        {"root_points_attribute",
         "MiB of a points attribute, which a root's reader never asks for, on a project's root, not in the writer's "
         "form",
         25, way::open, true, project_of_root_points},
        {"sheet_title_far_too_long", "MiB of a sheet's title in single quotes, far past what a title holds", 25,
         way::open, true, project_of_long_title},
        {"zero_bomb_lying_claim", "MiB of zero bytes in a block that claims a kilobyte", 64, way::open, false,
         zero_bomb_file},
        {"xml_editor_long_line", "KiB on one line", 256, way::xml_edit, true,
         [](int n) {
             const QByteArray node = "<node index=\"0\" point=\"0,0\" />";
             QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ardvinproject version=\"1.4.5\">"
                               + sheet_head("Schematic 1").trimmed();
             text += repeated(node, n * 1024 / node.size());
             return text + "</document></ardvinproject>\n";
         }},
    };
}

}  // namespace hostile
