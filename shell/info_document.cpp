#include "shell/info_document.h"

#include <QFont>
#include <QLayout>
#include <QTextCharFormat>
#include <QTextEdit>
#include <QVBoxLayout>

#include "design/notes/info_html.h"
#include "dialogs/simplified_note_guard.h"
#include "shell/info_text_edit.h"

namespace {

int info_editors_made = 0;

}  // namespace

info_document::info_document(const QString &name, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
}

QTextEdit *info_document::editor()
{
    if (!text_editor)
        make_editor();
    // A page shown has its note in its editor from its first show on, or
    // gets a note given later from the switch to its tab
    // (win_main::show_info_document); any other editor asked for gets its
    // note now.
    if (!isVisible())
        load_info_html(text_editor);
    return text_editor;
}

void info_document::make_editor()
{
    ++info_editors_made;
    text_editor = new info_text_edit(this);
    // The editor carries the document's name too (the question before
    // editing a simplified note names it), renamed with the page.
    text_editor->setObjectName(objectName());
    connect(this, &QObject::objectNameChanged, text_editor, &QObject::setObjectName);
    const QFont font = info_document_font();
    QTextCharFormat format;
    format.setFont(font);
    text_editor->setCurrentCharFormat(format);
    text_editor->setFont(font);
    text_editor->setContextMenuPolicy(Qt::CustomContextMenu);
    new simplified_note_guard(text_editor);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text_editor);
    const bool had_focus = hasFocus();
    setFocusProxy(text_editor);
    emit editor_made(text_editor);
    if (html_kept) {
        set_info_html_later(text_editor, kept_html);
        kept_html.clear();
        html_kept = false;
    }
    if (isVisible()) {
        // Shown at once at the size it shows with, its note put in before
        // it shows, so that the note is laid out once, for that size. A
        // page is placed in its tab's area only after its first show, and a
        // layout places no hidden widget: both are placed here.
        QWidget *area = parentWidget();
        if (area && area->layout())
            area->layout()->setGeometry(area->contentsRect());
        text_editor->setGeometry(rect());
        show_info_editor(text_editor);
    }
    if (had_focus)
        text_editor->setFocus();
}

void info_document::set_html_later(const QString &html)
{
    if (text_editor) {
        set_info_html_later(text_editor, html);
        return;
    }
    kept_html = html;
    html_kept = true;
}

QString info_document::html_to_store()
{
    if (!text_editor && html_kept)
        return kept_html;
    return info_html_to_store(editor());
}

void info_document::mark_stored()
{
    if (!text_editor)
        return;
    info_html_stored(text_editor);
    text_editor->setUndoRedoEnabled(false);
    text_editor->setUndoRedoEnabled(true);
}

bool info_document::editor_modified() const
{
    return text_editor && text_editor->document()->isModified();
}

int info_document::editors_made()
{
    return info_editors_made;
}

void info_document::showEvent(QShowEvent *event)
{
    // A page never shows without its editor.
    if (!text_editor)
        make_editor();
    QWidget::showEvent(event);
}
