#pragma once
// The rich text of an Info document as a stored file holds it. HTML read
// from a file may name images, style sheets and backgrounds by local path or
// network share; none of them is ever loaded: every resource it names is
// entered as empty into the editor's document before the text is set, so
// the names survive the next save but nothing outside the file is read.
// Embedded "data:" resources are decoded as usual, an image only within
// the bounds of design/notes/note_images.h (a placeholder past them).
//
// What is stored is what was read: while an Info document is not modified
// (its undo stack at the clean state) its HTML is written back as it was
// read or last saved, byte for byte. Only what the user edited is written
// from the editor's document, and then without the cuts made for showing
// it (see set_info_html).

#include <QString>
#include <QStringList>

class QFont;
class QTextEdit;

// The font of an Info document's editor: its text's default font.
QFont info_document_font();

// True when the HTML asks for more work than an Info document is shown
// with (design/notes/html_nesting.h, the limits in design/stored/stored_limits.h), so
// that the editor shows it simplified; the text stored stays as it is
// unless the user edits that note.
bool info_html_is_simplified(const QString &html);
// What is shown simplified, one line for each bound the HTML passes ("a
// table of 12000 cells (at most 10000): ..."); empty when it passes none.
QStringList info_html_simplifications(const QString &html);

// A note an open shows simplified, with what is simplified.
struct simplified_note {
    QString name;
    QStringList simplified;
};
// The warning of an open that shows these Info documents simplified.
QString simplified_notes_message(const QList<simplified_note> &notes);

// A note shown simplified is read-only, and stored as it was read, until
// the user agrees to edit the simplified form (which is then what is
// stored). True while the editor's note is such a note.
bool info_note_is_read_only(QTextEdit *editor);
// The user agrees: the editor takes edits from now on, until it is given
// another note.
void edit_simplified_note(QTextEdit *editor);

// Shows the HTML in the editor and keeps it as the text to store. The HTML
// shown is bounded first (info_html_is_simplified), and a block longer than
// a block may be is then cut into several at blanks (design/
// text_block_split.h), every character kept: a note within the limits
// shows as the text document shows it. The cuts are for showing only.
void set_info_html(QTextEdit *editor, const QString &html);
// The same, the document itself filled only when the editor is first to
// show it (load_info_html): a read of many notes parses none of them.
void set_info_html_later(QTextEdit *editor, const QString &html);
// Fills the editor's document from the HTML set_info_html_later kept;
// nothing when it is filled already.
void load_info_html(QTextEdit *editor);
// Shows a hidden editor, its note put in first where it is still to be
// (load_info_html). Put into the hidden editor, the note is not laid out
// until the editor shows, and then once, at the size it shows with and as
// far as it shows: put into a shown editor, all that setHtml builds is laid
// out as it builds it (a long paragraph whole, before it is cut). A note
// that cannot fit shows with its scroll bar from the start, so that the
// bar's coming does not lay it out again. Only fills an editor shown already.
void show_info_editor(QTextEdit *editor);
// The HTML to store for the editor: the HTML it was given (or last stored)
// while its document is not modified and has had no change kept out of its
// undo stack; otherwise the document's HTML with the blocks cut for showing
// joined again.
QString info_html_to_store(QTextEdit *editor);
// After a save: what info_html_to_store last answered for the editor is
// what its document, unmodified now, holds.
void info_html_stored(QTextEdit *editor);
// A note that earlier versions of this program stored without the line
// feeds its editor puts between the tags (their reader dropped the line
// feeds of a stored value, and the note was then written back as read) is
// stored again in the editor's own form, line feeds and all, once the editor
// has it (the HTML is otherwise the same). This is that form of a note as
// read, for documents kept without an editor.
QString info_html_as_read(const QString &html);
