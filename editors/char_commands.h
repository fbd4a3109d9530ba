#pragma once
// The undo commands of the glyph canvas. The draw commands append one
// element and take the last one away again; the erase commands remove the
// element at an index and put their copy back at the same index, so the
// order of strokes and dots (their order in the file) survives erase and
// undo.

#include <QUndoCommand>

#include "design/font/char_symbol.h"

class char_editor;

class char_draw_line : public QUndoCommand {
public:
    char_draw_line(char_editor *canvas, const char_line &stroke) : canvas(canvas), stroke(stroke) {}
    void redo() override;
    void undo() override;

private:
    char_editor *canvas;
    char_line stroke;
};

class char_draw_point : public QUndoCommand {
public:
    char_draw_point(char_editor *canvas, const char_point &dot) : canvas(canvas), dot(dot) {}
    void redo() override;
    void undo() override;

private:
    char_editor *canvas;
    char_point dot;
};

class char_erase_line : public QUndoCommand {
public:
    char_erase_line(int index, char_editor *canvas);
    void redo() override;
    void undo() override;

private:
    int index;
    char_editor *canvas;
    char_line stroke;
    bool removed = false;  // redo took the stroke out
};

class char_erase_point : public QUndoCommand {
public:
    char_erase_point(int index, char_editor *canvas);
    void redo() override;
    void undo() override;

private:
    int index;
    char_editor *canvas;
    char_point dot;
    bool removed = false;  // redo took the dot out
};
