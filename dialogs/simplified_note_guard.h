#pragma once
// The question before the first edit of an Info document shown simplified
// (design/notes/info_html.h): such a note is read-only and stored as it was read
// until the user agrees to edit the simplified form, which is then what is
// stored. Asked for a key that edits, a paste, a drop, and the commands
// that change the text or its style.

#include <QObject>

class QTextEdit;
class QWidget;

// True when the editor may take an edit now: its note is not shown
// simplified, or the user has just agreed to edit the simplified form (a
// question, default No).
bool may_edit_info_note(QTextEdit *editor, QWidget *parent);

// Whether Paste is offered for the editor: what it can paste, and for a
// note shown simplified whatever text the clipboard holds (the question
// comes when it is pasted).
bool info_note_can_paste(QTextEdit *editor);

// Asks before the editor's first edit by key, input method or drop.
class simplified_note_guard : public QObject {
public:
    // Watches the editor and its viewport; a child of the editor.
    explicit simplified_note_guard(QTextEdit *editor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTextEdit *editor;
};
