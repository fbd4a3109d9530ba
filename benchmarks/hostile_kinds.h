#pragma once
// The kinds of file bench_hostile_files measures: each a generator of the
// file's text at a count, the count of its base size, and the way the file
// reaches the program in the kind's own step. The generators are grouped by
// family (hostile_kinds_info, _parts, _copper, _files); the pieces of
// project text they share are here.

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace hostile {

// How a kind's file reaches the program in its own step.
enum class way {
    open,               // File > Open of the stored file, until the window has painted
    close,              // closing all documents of the stored file, opened before
    reopen,             // File > Open of the stored file over the same file open
    browse,             // the library browser on a symbol library holding the file
    xml_edit,           // the XML editor opening the stored file
    switch_to_last,     // the first switch to the last tab of the stored file, opened before
    add_nodes,          // 1000 nodes added as one undo step to the sheet of the stored file, opened before
    browse_unreadable,  // the library browser on a symbol library of count files that cannot be read
    netlist,            // Update Netlist on the board of the stored file, opened before
    tabs,               // File > Open, then the first switch to each tab in turn
    flood_in_list       // the flood Clean Up shows a group by, over the board of the stored file, opened before
};

struct kind {
    const char *name;
    const char *what;  // what count means
    int base;          // count at 1 times
    way how;
    bool packed;  // the text is packed into the container; else the bytes as they are
    std::function<QByteArray(int count)> make;
};

// Every kind, family by family.
const QList<kind> &kinds();
// The kind of that name; none when there is no such kind.
const kind *find_kind(const QString &name);

// The families.
QList<kind> info_kinds();
QList<kind> parts_kinds();
QList<kind> copper_kinds();
QList<kind> file_kinds();

// Pieces of a project's text.
extern const QByteArray project_head;
extern const QByteArray project_tail;
extern const QByteArray board_head;
QByteArray sheet_head(const QByteArray &name);
QByteArray repeated(const QByteArray &piece, int count);

}  // namespace hostile
