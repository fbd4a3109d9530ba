/*
 * Empties the clipboard when undone and leaves it alone when redone.
 */
#include "canvas/commands/clipboard_clear.h"

#include "canvas/edits/clipboard_lists.h"

clipboard_clear::clipboard_clear() = default;

clipboard_clear::~clipboard_clear() = default;

void clipboard_clear::undo()
{
    empty_clipboard();
}

void clipboard_clear::redo() {}
