/*
 * Puts a question between the user and the first change to a note that info_note_is_read_only
 * reports. simplified_note_guard filters the events of the editor and its viewport, picks out
 * those that would bring or remove text and calls may_edit_info_note. A No swallows the event; a
 * Yes calls edit_simplified_note and lets the same event go on to the editor. Commands that don't
 * arrive as such events can call may_edit_info_note directly.
 */
#include "dialogs/simplified_note_guard.h"

#include <QClipboard>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QMimeData>
#include <QTextEdit>

#include "design/notes/info_html.h"
#include "design/stored/message_quote.h"

namespace {

// Keys that change the text of an editable editor.
bool key_edits(const QKeyEvent *key)
{
    // matches follows the platform's key bindings, so a shortcut such as Ctrl+V is caught although
    // its text isn't printable.
    static const QKeySequence::StandardKey editing[] = {QKeySequence::Paste,
                                                        QKeySequence::Cut,
                                                        QKeySequence::Delete,
                                                        QKeySequence::DeleteEndOfWord,
                                                        QKeySequence::DeleteStartOfWord,
                                                        QKeySequence::DeleteEndOfLine,
                                                        QKeySequence::DeleteCompleteLine,
                                                        QKeySequence::InsertParagraphSeparator,
                                                        QKeySequence::InsertLineSeparator,
                                                        QKeySequence::Backspace};
    for (QKeySequence::StandardKey k : editing) {
        if (key->matches(k))
            return true;
    }
    switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        return true;
    default:
        break;
    }
    // Any other key edits only if it types something: a letter or a space does, an arrow key has
    // no text, and Ctrl+C yields a control character that isn't printable.
    const QString text = key->text();
    return !text.isEmpty() && (text.at(0).isPrint() || text.at(0) == QLatin1Char('\t'));
}

bool drop_brings_text(const QDropEvent *drop)
{
    const QMimeData *data = drop->mimeData();
    return data && (data->hasText() || data->hasHtml() || data->hasUrls());
}

}  // namespace

bool may_edit_info_note(QTextEdit *editor, QWidget *parent)
{
    // A null editor has no simplified note to protect, so the answer is yes without a question.
    if (!editor || !info_note_is_read_only(editor))
        return true;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Ardvin"),
                    QObject::tr("The Info document \"%1\" is shown simplified and stored as it was read.\n"
                                "Do you want to edit the simplified form? It then replaces the text read when "
                                "the project is saved.")
                        .arg(message_quote(editor->objectName())),
                    QMessageBox::Yes | QMessageBox::No, parent ? parent : editor->window());
    box.setButtonText(QMessageBox::Yes, QObject::tr("&Yes"));
    box.setButtonText(QMessageBox::No, QObject::tr("&No"));
    box.setDefaultButton(QMessageBox::No);
    // Escape or closing the box counts as No, so only a deliberate Yes gives up the text as it was
    // read.
    box.setEscapeButton(QMessageBox::No);
    if (box.exec() != QMessageBox::Yes)
        return false;
    edit_simplified_note(editor);
    return true;
}

bool info_note_can_paste(QTextEdit *editor)
{
    // A read-only editor reports that it can't paste, so for a simplified note the clipboard is
    // examined instead. The editor must not be null here.
    if (editor->canPaste())
        return true;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && (data->hasText() || data->hasHtml()) && info_note_is_read_only(editor);
}

// As its child, the guard is deleted with the editor and can't outlive it. Keys go to the editor
// but drags and drops to its viewport, hence two filters.
simplified_note_guard::simplified_note_guard(QTextEdit *editor) : QObject(editor), editor(editor)
{
    editor->installEventFilter(this);
    editor->viewport()->installEventFilter(this);
}

// Returning true stops the event and false passes it on, which is why the answer of
// may_edit_info_note is inverted.
bool simplified_note_guard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride: {
        if (!info_note_is_read_only(editor) || !key_edits(static_cast<QKeyEvent *>(event)))
            break;
        if (event->type() == QEvent::ShortcutOverride) {
            // The key comes to the editor, not to a command of the window:
            // the question is asked when it arrives.
            event->accept();
            return true;
        }
        return !may_edit_info_note(editor, nullptr);
    }
    case QEvent::InputMethod:
        // An empty commit string means composition is still in progress, with no text entered yet.
        if (info_note_is_read_only(editor) && !static_cast<QInputMethodEvent *>(event)->commitString().isEmpty())
            return !may_edit_info_note(editor, nullptr);
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
        // A read-only editor refuses a drop before it comes; it is taken,
        // to ask when it comes.
        if (watched == editor->viewport() && info_note_is_read_only(editor)
            && drop_brings_text(static_cast<QDropEvent *>(event))) {
            static_cast<QDragMoveEvent *>(event)->acceptProposedAction();
            return true;
        }
        break;
    case QEvent::Drop:
        if (watched == editor->viewport() && info_note_is_read_only(editor)) {
            // After a Yes the editor handles the drop itself.
            if (may_edit_info_note(editor, nullptr))
                break;
            event->ignore();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}
