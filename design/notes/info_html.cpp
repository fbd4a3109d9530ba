#include "design/notes/info_html.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QScrollBar>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFormat>
#include <QTextFrame>
#include <QUrl>
#include <QVector>

#include <algorithm>
#include <functional>
#include <memory>

#include "design/notes/html_nesting.h"
#include "design/notes/note_images.h"
#include "design/notes/text_block_split.h"
#include "design/stored/message_quote.h"
#include "design/stored/stored_limits.h"

namespace {

struct named_resource {
    int type;
    QUrl url;
};

// Parses HTML without loading anything but embedded style sheets, and
// records what it asked for. An embedded image (a background is asked for
// as the HTML is parsed) is not decoded either: the document is only read
// for its formats, never laid out or painted.
class recording_document : public QTextDocument {
public:
    QVector<named_resource> asked;

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};
// An empty stand-in. An image must not be null: for a null one the text
// layout would load the named file itself.
QVariant empty_resource(int type)
{
    if (type == QTextDocument::ImageResource) {
        QImage blank(1, 1, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        return blank;
    }
    return QString();
}

QVariant recording_document::loadResource(int type, const QUrl &name)
{
    if (name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) != 0) {
        asked.append({type, name});
        return QVariant();
    }
    if (type == QTextDocument::ImageResource)
        return empty_resource(type);
    return QTextDocument::loadResource(type, name);
}

// The depth of the frames (tables among them) under frame, itself counted.
int frame_depth(const QTextFrame *frame)
{
    int deepest = 0;
    for (const QTextFrame *child : frame->childFrames())
        deepest = qMax(deepest, frame_depth(child));
    return deepest + 1;
}

html_work_limits info_limits()
{
    html_work_limits limits;
    limits.depth_max = info_html_depth_max;
    limits.blocks_max = info_html_blocks_max;
    limits.list_items_max = info_html_list_items_max;
    limits.line_breaks_max = info_html_line_breaks_max;
    limits.others_max = info_html_others_max;
    limits.table_cells_max = info_html_table_cells_max;
    return limits;
}

// True when the HTML cannot name a resource: no attribute or style that
// names one is spelt in it, and nothing in it (a character reference, a
// style sheet's escape) could spell one otherwise.
bool names_no_resource(const QString &html)
{
    for (const char *word : {"src", "href", "background", "url", "import", "&#", "\\"}) {
        if (html.contains(QLatin1String(word), Qt::CaseInsensitive))
            return false;
    }
    return true;
}

// A table takes three levels (table, row, cell). Should a document's
// tables still nest deeper than that allows (the parser went its own way),
// only the text is kept.
bool nests_too_deep(const QTextDocument *document)
{
    return frame_depth(document->rootFrame()) - 1 > info_html_depth_max / 3;
}

// Enters a stand-in for every resource the stored HTML names into the
// document, then has set put the HTML into it, flattened where it nests too
// deep; answers the HTML set.
QString fill_info_document(QTextDocument *document, const QString &stored_html,
                           const std::function<void(const QString &)> &set)
{
    QString html = bound_html_work(stored_html, info_limits());
    if (names_no_resource(html)) {
        // Nothing to stand in for: parsed once, in the document itself.
        set(html);
        if (nests_too_deep(document)) {
            html = html_text_only(html);
            set(html);
        }
        return html;
    }
    recording_document scratch;
    scratch.setHtml(html);
    if (nests_too_deep(&scratch)) {
        html = html_text_only(html);
        scratch.asked.clear();
        scratch.setHtml(html);
    }
    // Parsing asks for style sheets; images and backgrounds are only asked
    // for when laid out or painted (and then read straight from the file
    // when no resource stands in), so they are taken from the formats. The
    // scratch document is never laid out.
    QVector<named_resource> names = scratch.asked;
    const QVector<QTextFormat> formats = scratch.allFormats();
    for (const QTextFormat &format : formats) {
        if (format.isImageFormat())
            names.append({QTextDocument::ImageResource, QUrl(format.toImageFormat().name())});
        if (format.hasProperty(QTextFormat::BackgroundImageUrl))
            names.append({QTextDocument::ImageResource, QUrl(format.stringProperty(QTextFormat::BackgroundImageUrl))});
    }
    // An embedded image past the bounds gets its placeholder before the
    // document's own parse could decode it.
    bound_note_images(document, &scratch);
    for (const named_resource &r : names) {
        if (r.url.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0)
            continue;
        document->addResource(r.type, r.url, empty_resource(r.type));
        if (r.type != QTextDocument::ImageResource)
            continue;
        // On high-density screens the layout first looks for "name@2x.png"
        // up to "@9x" beside a file image.
        QString file = r.url.scheme() == QLatin1String("file") ? r.url.toLocalFile() : r.url.toString();
        int dot = file.lastIndexOf(QLatin1Char('.'));
        if (dot < 0)
            dot = file.size();
        for (int n = 2; n <= 9; ++n) {
            const QString variant = file.left(dot) + QStringLiteral("@%1x").arg(n) + file.mid(dot);
            document->addResource(r.type, QUrl(variant), empty_resource(r.type));
        }
    }
    set(html);
    return html;
}

// What an Info document's editor keeps beside its text document: the HTML
// to store while the document is unedited, and where its long blocks were
// cut for showing. A child of the document, which it follows.
class info_note : public QObject {
public:
    explicit info_note(QTextDocument *document) : QObject(document), document(document)
    {
        setObjectName(QStringLiteral("info_note"));
        connect(document, &QTextDocument::contentsChange, this, [this] {
            ++changes;
            // A text given to a document still to be filled replaces the
            // note it was to show.
            if (pending) {
                pending = false;
                changed_outside_undo = true;
            }
            // The editor's own edits are recorded for undo; a change made
            // with undo off (a text set from code) is no edit the clean
            // state of the undo stack can tell.
            if (listening && !this->document->isUndoRedoEnabled())
                changed_outside_undo = true;
        });
    }

    QTextDocument *document;
    QString stored;
    bool stored_valid = false;
    bool pending = false;  // the document is still to be filled from stored
    bool listening = false;
    bool changed_outside_undo = false;
    // Shown simplified: the editor is read-only until the user agrees to
    // edit the simplified form.
    bool simplified = false;
    bool edit_agreed = false;
    quint64 changes = 0;
    QVector<QTextCursor> cuts;  // where the pieces after the first of a cut block begin
    QString answer;             // what info_html_to_store answered last
    quint64 answer_changes = 0;
    bool answered = false;
};

info_note *note_of(QTextDocument *document)
{
    return document->findChild<info_note *>(QStringLiteral("info_note"), Qt::FindDirectChildrenOnly);
}

info_note *kept_note(QTextDocument *document)
{
    info_note *note = note_of(document);
    return note ? note : new info_note(document);
}

// A cut still as it was made: the start of a block that follows another
// block of the same frame.
bool cut_stands(const QTextDocument *document, int position)
{
    if (position <= 0)
        return false;
    const QTextBlock block = document->findBlock(position);
    if (!block.isValid() || block.position() != position)
        return false;
    const QTextBlock before = block.previous();
    return before.isValid() && QTextCursor(before).currentFrame() == QTextCursor(block).currentFrame();
}

// The document's HTML with the blocks cut for showing joined again, each
// paragraph with the format it had before the cut.
QString joined_html(const QTextDocument *document, const QVector<QTextCursor> &cuts)
{
    QVector<int> positions;
    for (const QTextCursor &cut : cuts)
        if (cut_stands(document, cut.position()))
            positions.append(cut.position());
    if (positions.isEmpty())
        return document->toHtml();
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    std::unique_ptr<QTextDocument> copy(document->clone());
    copy->setUndoRedoEnabled(false);
    QTextCursor cursor(copy.get());
    for (int i = positions.size() - 1; i >= 0; --i) {
        const QTextBlock piece = copy->findBlock(positions.at(i));
        const QTextBlockFormat rest = piece.blockFormat();
        QTextBlockFormat joined = piece.previous().blockFormat();
        // The last piece holds the paragraph's end.
        joined.setBottomMargin(rest.bottomMargin());
        joined.setPageBreakPolicy((joined.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysAfter)
                                  | (rest.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter));
        cursor.setPosition(positions.at(i));
        cursor.deletePreviousChar();
        cursor.setBlockFormat(joined);
    }
    return copy->toHtml();
}

// The start of every note this program's editor writes.
const char own_head[] = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" "
                        "\"http://www.w3.org/TR/REC-html40/strict.dtd\">";

// A note this program wrote that was stored without the line feeds the
// editor puts between the tags of its HTML (see info_html_as_read).
bool lost_its_line_feeds(const QString &html)
{
    return html.startsWith(QLatin1String(own_head)) && !html.contains(QLatin1Char('\n'));
}

// The note in the editor's own form when it is the one read but for the
// line feeds between its tags; else the note as read.
QString own_form(const QString &written, const QString &read)
{
    return QString(written).remove(QLatin1Char('\n')) == read ? written : read;
}

// False when the note of the editor's document cannot fit into a viewport
// of the size: more blocks than it shows lines, or more characters than its
// lines hold.
bool note_may_fit(const QTextEdit *editor, const QSize &shown)
{
    const QTextDocument *document = editor->document();
    const QFontMetricsF metrics(document->defaultFont());
    const qreal lines = shown.height() / metrics.lineSpacing();
    return document->blockCount() <= lines
           && document->characterCount() <= lines * shown.width() / metrics.averageCharWidth();
}

// Holds the layout of an editor's document while a note is put into it,
// and has the editor lay it out once, at the width it keeps, when done.
// A shown editor lays out all that setHtml builds at once (a long
// paragraph whole, and again when it is cut), where a document given whole
// is laid out only as far as it shows; and a note taller than the editor
// is laid out again when the scroll bar comes, twice more for a table.
// With no page size the document's layout does nothing. A shown editor
// whose scroll bar is hidden lays out a note that cannot fit with the bar
// shown; only such a note that fits all the same is laid out again.
class held_layout_scope {
public:
    explicit held_layout_scope(QTextEdit *editor) : editor(editor), size(editor->document()->pageSize())
    {
        editor->document()->setPageSize(QSizeF(0, 0));
    }
    ~held_layout_scope()
    {
        QTextDocument *document = editor->document();
        const Qt::ScrollBarPolicy policy = editor->verticalScrollBarPolicy();
        if (!editor->isVisible() || policy != Qt::ScrollBarAsNeeded || editor->verticalScrollBar()->isVisible()
            || note_may_fit(editor, editor->viewport()->size())) {
            document->setPageSize(size);
            return;
        }
        // The narrower viewport gives the document its page size.
        editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        if (document->pageSize() == QSizeF(0, 0))
            document->setPageSize(size);
        editor->setVerticalScrollBarPolicy(policy);
    }
    held_layout_scope(const held_layout_scope &) = delete;
    held_layout_scope &operator=(const held_layout_scope &) = delete;

private:
    QTextEdit *editor;
    QSizeF size;
};

// Fills the editor's document from the note's stored HTML.
void fill_document(QTextEdit *editor, info_note *note)
{
    note->listening = false;
    note->pending = false;
    note->cuts.clear();
    const held_layout_scope held(editor);
    const QString shown =
        fill_info_document(editor->document(), note->stored, [editor](const QString &html) { editor->setHtml(html); });
    const bool was_read_only = note->simplified && !note->edit_agreed;
    note->simplified = shown != note->stored;
    note->edit_agreed = false;
    if (note->simplified)
        editor->setReadOnly(true);
    else if (was_read_only)
        editor->setReadOnly(false);
    split_long_blocks(editor->document(), info_html_block_length_max, &note->cuts);
    // Text typed at the start of a piece belongs to it: the cut stays
    // before it.
    for (QTextCursor &cut : note->cuts)
        cut.setKeepPositionOnInsert(true);
    if (shown == note->stored && lost_its_line_feeds(note->stored))
        note->stored = own_form(joined_html(editor->document(), note->cuts), note->stored);
    note->changed_outside_undo = false;
    note->listening = true;
}

}  // namespace

bool info_html_is_simplified(const QString &html)
{
    return bound_html_work(html, info_limits()) != html;
}

QStringList info_html_simplifications(const QString &html)
{
    html_work_report report;
    if (bound_html_work(html, info_limits(), &report) == html)
        return QStringList();
    QStringList what;
    const auto bound = [&what](const char *text, qint64 asked, qint64 limit) {
        if (asked > 0)
            what.append(QObject::tr(text).arg(asked).arg(limit));
    };
    if (report.table_cells > 0) {
        if (report.tables == 1)
            what.append(QObject::tr("a table of %1 cells (at most %2): the whole note is shown as plain text")
                            .arg(report.table_cells)
                            .arg(info_html_table_cells_max));
        else
            what.append(QObject::tr("%1 tables of %2 cells in all (at most %3): the whole note is shown as plain text")
                            .arg(report.tables)
                            .arg(report.table_cells)
                            .arg(info_html_table_cells_max));
    }
    if (report.spans_clamped)
        what.append(QObject::tr("table cells spanning more than %1 cells in all are shown with smaller spans")
                        .arg(info_html_table_cells_max));
    bound("blocks nested %1 deep (at most %2) are shown flattened, their text kept", report.depth, info_html_depth_max);
    bound("%1 paragraphs, rows, cells and other blocks (at most %2): those past the bound are shown as plain text",
          report.blocks, info_html_blocks_max);
    bound("lists of %1 items in all (at most %2): the items past the bound are shown as plain text", report.list_items,
          info_html_list_items_max);
    bound("%1 line breaks (at most %2): those past the bound are shown as blanks", report.line_breaks,
          info_html_line_breaks_max);
    bound("%1 spans, links and other elements (at most %2): those past the bound are left out, their text kept",
          report.others, info_html_others_max);
    if (report.too_many_open)
        what.append(QObject::tr("more than %1 elements open at once: the tags past them are left out, their text "
                                "kept")
                        .arg(html_open_elements_max));
    return what;
}

QString simplified_notes_message(const QList<simplified_note> &notes)
{
    // A box lists a few names, each cut to a readable length.
    constexpr int listed_max = 10;
    const auto name_of = [](const simplified_note &note) {
        return QLatin1Char('"') + message_quote(note.name) + QLatin1Char('"');
    };
    const auto lines_of = [](const simplified_note &note, const QString &lead) {
        QStringList lines;
        for (const QString &what : note.simplified)
            lines.append(lead + what);
        return lines;
    };
    if (notes.size() == 1)
        return QObject::tr("The Info document %1 holds more than an Info document is shown with and is shown "
                           "simplified:\n%2\nIts text is stored as it was read and stays read-only unless you "
                           "choose to edit the simplified form.")
            .arg(name_of(notes.first()), lines_of(notes.first(), QStringLiteral("- ")).join(QLatin1Char('\n')));
    QStringList listed;
    for (int i = 0; i < notes.size() && i < listed_max; ++i) {
        listed.append(name_of(notes.at(i)) + QLatin1Char(':'));
        listed.append(lines_of(notes.at(i), QStringLiteral("  - ")));
    }
    if (notes.size() > listed_max)
        listed.append(QObject::tr("and %1 more").arg(notes.size() - listed_max));
    return QObject::tr("These Info documents hold more than an Info document is shown with and are shown "
                       "simplified:\n%1\nTheir text is stored as it was read and stays read-only unless you "
                       "choose to edit the simplified form.")
        .arg(listed.join(QLatin1Char('\n')));
}

bool info_note_is_read_only(QTextEdit *editor)
{
    const info_note *note = editor ? note_of(editor->document()) : nullptr;
    if (!note || note->edit_agreed)
        return false;
    return note->pending ? info_html_is_simplified(note->stored) : note->simplified;
}

void edit_simplified_note(QTextEdit *editor)
{
    info_note *note = editor ? note_of(editor->document()) : nullptr;
    if (!note || !note->simplified || note->edit_agreed)
        return;
    note->edit_agreed = true;
    editor->setReadOnly(false);
}

QString info_html_as_read(const QString &html)
{
    if (!lost_its_line_feeds(html) || info_html_is_simplified(html))
        return html;
    recording_document document;
    // The editor's font is its document's default font, which the HTML
    // names in its body style.
    document.setDefaultFont(info_document_font());
    fill_info_document(&document, html, [&document](const QString &text) { document.setHtml(text); });
    return own_form(document.toHtml(), html);
}

void set_info_html(QTextEdit *editor, const QString &html)
{
    info_note *note = kept_note(editor->document());
    note->stored = html;
    note->stored_valid = true;
    note->answered = false;
    fill_document(editor, note);
}

void set_info_html_later(QTextEdit *editor, const QString &html)
{
    info_note *note = kept_note(editor->document());
    note->stored = html;
    note->stored_valid = true;
    note->answered = false;
    note->pending = true;
}

void load_info_html(QTextEdit *editor)
{
    info_note *note = note_of(editor->document());
    if (note && note->pending)
        fill_document(editor, note);
}

void show_info_editor(QTextEdit *editor)
{
    load_info_html(editor);
    if (editor->isVisible())
        return;
    // Hidden, the editor is not yet laid out for its size: the size it is
    // given, less its frame, is what it shows the note in (a scroll bar
    // aside).
    const Qt::ScrollBarPolicy policy = editor->verticalScrollBarPolicy();
    const bool bar_first = policy == Qt::ScrollBarAsNeeded && !note_may_fit(editor, editor->contentsRect().size());
    if (bar_first)
        editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor->show();
    if (bar_first)
        editor->setVerticalScrollBarPolicy(policy);
}

QFont info_document_font()
{
    return QFont(QStringLiteral("Arial"), 12, QFont::Normal, false);
}

QString info_html_to_store(QTextEdit *editor)
{
    QTextDocument *document = editor->document();
    info_note *note = kept_note(document);
    if (note->pending)
        return note->stored;
    if (note->stored_valid && !note->changed_outside_undo && !document->isModified())
        note->answer = note->stored;
    else
        note->answer = joined_html(document, note->cuts);
    note->answer_changes = note->changes;
    note->answered = true;
    return note->answer;
}

void info_html_stored(QTextEdit *editor)
{
    info_note *note = note_of(editor->document());
    if (!note || !note->answered)
        return;
    if (note->answer_changes == note->changes) {
        note->stored = note->answer;
        note->stored_valid = true;
        note->changed_outside_undo = false;
    } else {
        note->stored_valid = false;
    }
    note->answered = false;
    note->listening = true;
}
