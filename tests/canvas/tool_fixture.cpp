/*
 * Gives a document view a repeatable size and scale, and drives it with events sent to its
 * viewport. Scene points become viewport pixels first, so input passes through the view's own
 * transform and arrives at whole-pixel precision. A press starts with a move, and clicks and drags
 * are built from press and release. Modal boxes are answered from timers, so the answer has to be
 * armed before the call that blocks on the box.
 */
#include "tool_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <memory>

#include "design/records/my_component.h"
#include "design/records/node_data.h"
#include "design/records/object_data.h"

tool_view::tool_view(bool schematic, quint8 type) : doc(schematic, type)
{
    // The view_mouse base is built before doc, so its view starts as null and is set here, once
    // doc exists.
    view = doc.view;
    show_at_test_scale(view);
}

object_data *tool_view::linked_pad(myComponent &counterpart, qint32 x, qint32 y, qint32 net)
{
    auto *footprint = new myComponent;
    footprint->counterpart = &counterpart;
    doc.view->components.append(footprint);
    node_data *node = doc.add_node(x, y);
    object_data *pad = doc.add_pad(node, 5000, 5000, 2000, layer_copper_top, layer_copper_bottom);
    footprint->add_object(pad);
    node->net = net;
    return pad;
}

void show_at_test_scale(myGraphicsView *view)
{
    // Without frame and scroll bars the viewport fills the whole 400 x 400 widget, whatever the
    // style.
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setFixedSize(400, 400);
    view->setAttribute(Qt::WA_DontShowOnScreen);
    view->show();
    // 400 pixels at 0.004 span 100000 scene units, about -50000 to 50000 on each axis.
    view->setTransform(QTransform::fromScale(0.004, 0.004));
    view->centerOn(0, 0);
    QCoreApplication::processEvents();
}

QWidget *view_mouse::port() const
{
    return view->viewport();
}

QPoint view_mouse::pixel(QPoint scene) const
{
    // Rounds to a whole pixel, so scene_at(pixel(p)) can differ from p.
    return view->mapFromScene(QPointF(scene));
}

QPoint view_mouse::scene_at(QPoint pixel) const
{
    const QPointF p = view->mapToScene(pixel);
    return QPoint(qRound(p.x()), qRound(p.y()));
}

void view_mouse::move_pixel(QPoint at, Qt::KeyboardModifiers modifiers, Qt::MouseButtons held)
{
    // The real cursor moves too, for handlers that read QCursor::pos() instead of the event.
    QCursor::setPos(port()->mapToGlobal(at));
    QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(port()->mapToGlobal(at)), Qt::NoButton, held, modifiers);
    QApplication::sendEvent(port(), &event);
}

void view_mouse::move(QPoint scene, Qt::KeyboardModifiers modifiers)
{
    move_pixel(pixel(scene), modifiers);
}

void view_mouse::press(QPoint scene, Qt::KeyboardModifiers modifiers, Qt::MouseButton button)
{
    move(scene, modifiers);
    QTest::mousePress(port(), button, modifiers, pixel(scene));
}

void view_mouse::release(QPoint scene, Qt::KeyboardModifiers modifiers, Qt::MouseButton button)
{
    QTest::mouseRelease(port(), button, modifiers, pixel(scene));
}

void view_mouse::click(QPoint scene, Qt::KeyboardModifiers modifiers, Qt::MouseButton button)
{
    press(scene, modifiers, button);
    release(scene, modifiers, button);
}

void view_mouse::drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers, Qt::MouseButton button)
{
    press(from, modifiers, button);
    const QPoint a = pixel(from);
    const QPoint b = pixel(to);
    // Release sends no move, so the last step must land on b: an offset of 40 pixels gives 10, 20,
    // 30, 40.
    for (int i = 1; i <= 4; ++i)
        move_pixel(a + (b - a) * i / 4, modifiers, button);
    release(to, modifiers, button);
}

namespace {
void poll(std::shared_ptr<std::function<bool(QWidget *)>> act, QPointer<QObject> context, bool bound)
{
    // bound tells a context that was destroyed from one that was never given; both leave the
    // pointer null.
    if (bound && !context)
        return;
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && (*act)(modal))
        return;
    QTimer::singleShot(10, [=] { poll(act, context, bound); });
}
}  // namespace

void on_next_modal(const std::function<bool(QWidget *)> &act, QObject *context)
{
    auto shared = std::make_shared<std::function<bool(QWidget *)>>(act);
    const QPointer<QObject> guard(context);
    // The lambda only compares context with null and never dereferences it, so it may be gone by
    // then.
    QTimer::singleShot(0, [=] { poll(shared, guard, context != nullptr); });
}

bool click_button(QWidget *widget, const QString &text)
{
    const QList<QAbstractButton *> buttons = widget->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        // A hidden match is skipped; returning false from an on_next_modal callback makes it poll
        // again.
        if (button->text().remove(QLatin1Char('&')) == text && button->isVisible()) {
            button->click();
            return true;
        }
    }
    return false;
}
