// The glyph canvas's undo commands.

#include "editors/char_commands.h"

#include "editors/char_editor.h"

void char_draw_line::redo()
{
    canvas->glyph.strokes.append(stroke);
    canvas->glyph_changed();
}

// Removing the last stroke is right as long as commands are undone in reverse order: strokes drawn
// later are then already gone.
void char_draw_line::undo()
{
    if (!canvas->glyph.strokes.isEmpty())
        canvas->glyph.strokes.removeLast();
    canvas->glyph_changed();
}

void char_draw_point::redo()
{
    canvas->glyph.dots.append(dot);
    canvas->glyph_changed();
}

void char_draw_point::undo()
{
    if (!canvas->glyph.dots.isEmpty())
        canvas->glyph.dots.removeLast();
    canvas->glyph_changed();
}

// Takes the stroke while it is still in the list, since redo removes it and undo needs it back. An
// index out of range leaves stroke at its default.
char_erase_line::char_erase_line(int index, char_editor *canvas) : index(index), canvas(canvas)
{
    if (index >= 0 && index < canvas->glyph.strokes.size())
        stroke = canvas->glyph.strokes.at(index);
}

void char_erase_line::redo()
{
    removed = index >= 0 && index < canvas->glyph.strokes.size();
    if (removed)
        canvas->glyph.strokes.remove(index);
    canvas->glyph_changed();
}

void char_erase_line::undo()
{
    // Only what redo took out goes back, so an index that named nothing
    // never adds a stroke.
    if (removed && index <= canvas->glyph.strokes.size())
        canvas->glyph.strokes.insert(index, stroke);
    removed = false;
    canvas->glyph_changed();
}

char_erase_point::char_erase_point(int index, char_editor *canvas) : index(index), canvas(canvas)
{
    if (index >= 0 && index < canvas->glyph.dots.size())
        dot = canvas->glyph.dots.at(index);
}

// removed is worked out afresh on each redo, because undo clears it.
void char_erase_point::redo()
{
    removed = index >= 0 && index < canvas->glyph.dots.size();
    if (removed)
        canvas->glyph.dots.remove(index);
    canvas->glyph_changed();
}

void char_erase_point::undo()
{
    if (removed && index <= canvas->glyph.dots.size())
        canvas->glyph.dots.insert(index, dot);
    removed = false;
    canvas->glyph_changed();
}
