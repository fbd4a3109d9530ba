#pragma once
// A document view shown off-screen at a fixed scale (one pixel is 250
// internal units, scene (0, 0) near the middle of a 400 x 400 viewport),
// driven with real mouse events on its viewport: every click is preceded
// by a move to its point, every drag sends its moves with the button held.
// And the answering of the modal boxes and dialogs the tools open.

#include <functional>

#include <QPoint>
#include <QtGlobal>

#include "canvas_fixture.h"
#include "support/test_support.h"

class QObject;
class QWidget;

// Mouse events on the viewport of a view.
struct view_mouse {
    explicit view_mouse(myGraphicsView *view = nullptr) : view(view) {}
    myGraphicsView *view;

    QWidget *port() const;
    // The viewport pixel of a scene point.
    QPoint pixel(QPoint scene) const;
    // The integer scene point the handlers see at that pixel.
    QPoint scene_at(QPoint pixel) const;

    void move(QPoint scene, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void move_pixel(QPoint pixel, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                    Qt::MouseButtons held = Qt::NoButton);
    void click(QPoint scene, Qt::KeyboardModifiers modifiers = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton);
    void press(QPoint scene, Qt::KeyboardModifiers modifiers = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton);
    void release(QPoint scene, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                 Qt::MouseButton button = Qt::LeftButton);
    // Press at from, moves to to in steps with the button held, release at to.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              Qt::MouseButton button = Qt::LeftButton);
};

// Shows a view off-screen at the fixed scale.
void show_at_test_scale(myGraphicsView *view);

struct tool_view : view_mouse {
    explicit tool_view(bool schematic, quint8 type = file_project);
    test_document doc;
    // A through pad of 5000 (drill 2000) with its node of the net at (x, y),
    // on a new footprint of the view linked to counterpart, so that the pad
    // keeps its net as a placed part's does.
    object_data *linked_pad(myComponent &counterpart, qint32 x, qint32 y, qint32 net);
};

// Runs act on the next modal widget for which it answers true (polled
// every 10 ms inside the modal loop), however long that box takes to come;
// gives up when context, if given, is destroyed (a box that may not come).
void on_next_modal(const std::function<bool(QWidget *)> &act, QObject *context = nullptr);
// Clicks the button of a widget whose text, without '&', is text.
bool click_button(QWidget *widget, const QString &text);
