#pragma once
// An Info document of a project: the tab page that keeps the document's
// name (its object name) and, until the document is first needed, the
// rich text read for it. Its text editor is made only when the tab is
// first shown or something asks for the editor (save, print, find, undo,
// the style window, ...): a QTextEdit costs far more to make than a page,
// and a project may hold thousands of notes that nobody opens.
//
// While no editor is made, what is stored for the document is the text it
// was given, unchanged, and the document is unmodified.

#include <QString>
#include <QWidget>

class QTextEdit;

class info_document : public QWidget {
    Q_OBJECT

public:
    info_document(const QString &name, QWidget *parent);

    // The editor, made now when it is not yet, with its note in it. A page
    // that shows makes its editor as it shows, and puts the note into it
    // before the editor shows (show_info_editor); a note given to a shown
    // editor later is left to the switch to its tab (load_info_html).
    QTextEdit *editor();
    // The editor if it is made; none before.
    QTextEdit *made_editor() const { return text_editor; }

    // Keeps the HTML as the document's text, to be put into its editor
    // when the editor is made and shown (set_info_html_later).
    void set_html_later(const QString &html);
    // The HTML to store (info_html_to_store); the text kept unchanged while
    // no editor is made.
    QString html_to_store();
    // After a save: the editor's history is forgotten and what was stored
    // is what it holds (info_html_stored); nothing without an editor.
    void mark_stored();
    // The editor's document has changes since it was last saved.
    bool editor_modified() const;

    // The number of editors made by every Info document so far.
    static int editors_made();

signals:
    // The editor has just been made, before its note is put into it: the
    // window connects it here.
    void editor_made(QTextEdit *editor);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void make_editor();

    QTextEdit *text_editor = nullptr;
    QString kept_html;
    bool html_kept = false;
};
