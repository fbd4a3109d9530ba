/*
 * Offers each resource the document asks for to bound_note_image first, and leaves it to QTextEdit
 * when the answer is an invalid QVariant.
 */
#include "shell/info_text_edit.h"

#include "design/notes/note_images.h"

info_text_edit::info_text_edit(QWidget *parent) : QTextEdit(parent) {}

QVariant info_text_edit::loadResource(int type, const QUrl &name)
{
    const QVariant placeholder = bound_note_image(document(), type, name);
    return placeholder.isValid() ? placeholder : QTextEdit::loadResource(type, name);
}
