/*
 * Ties paired calls on a view to the lifetime of a local object, so that every return path
 * restores the view, and looks up tool texts. In place_object the updates scope is created before
 * the macro scope; as locals are destroyed in reverse order, the macro ends before updates come
 * back on.
 */
#include "canvas/tools/tool_support.h"

#include <QCoreApplication>

#include "canvas/view/my_graphics_view.h"

updates_off_scope::updates_off_scope(myGraphicsView *view_) : view(view_)
{
    view->setUpdatesEnabled(false);
}

updates_off_scope::~updates_off_scope()
{
    view->setUpdatesEnabled(true);
}

undo_macro_scope::undo_macro_scope(myGraphicsView *view_, const QString &text) : view(view_)
{
    view->undo_stack.beginMacro(text);
}

undo_macro_scope::~undo_macro_scope()
{
    view->undo_stack.endMacro();
}

// The tool's number is the index into the table, so the order of the texts has to match the tool
// constants.
QString tool_action_text(quint8 tool)
{
    // The actions are made with these texts in the main window's
    // translation context; the wire tool's text is never translated.
    static const char *const texts[] = {
        QT_TRANSLATE_NOOP("win_main", "Select"),
        QT_TRANSLATE_NOOP("win_main", "Node Edit"),
        QT_TRANSLATE_NOOP("win_main", "Zoom"),
        QT_TRANSLATE_NOOP("win_main", "Hand"),
        "Insert Wire",
        QT_TRANSLATE_NOOP("win_main", "Insert Polyline"),
        QT_TRANSLATE_NOOP("win_main", "Insert Polygon"),
        QT_TRANSLATE_NOOP("win_main", "Insert Circle"),
        QT_TRANSLATE_NOOP("win_main", "Insert Rectangle"),
        QT_TRANSLATE_NOOP("win_main", "Insert Text"),
        QT_TRANSLATE_NOOP("win_main", "Insert Pin"),
        QT_TRANSLATE_NOOP("win_main", "Insert Pad/Via"),
        QT_TRANSLATE_NOOP("win_main", "Insert Module Port"),
        QT_TRANSLATE_NOOP("win_main", "Insert Component"),
        QT_TRANSLATE_NOOP("win_main", "Set Origin"),
        QT_TRANSLATE_NOOP("win_main", "Ruler"),
        QT_TRANSLATE_NOOP("win_main", "Insert Power"),
        QT_TRANSLATE_NOOP("win_main", "Component Edit"),
        QT_TRANSLATE_NOOP("win_main", "Ground Plane"),
    };
    // A number past the table gives a null string, not a read beyond its end.
    if (tool >= sizeof(texts) / sizeof(texts[0]) || !texts[tool])
        return QString();
    if (tool == tool_connection)
        return QString::fromLatin1(texts[tool]);
    // The table only marks its texts for translation; looking them up at each call follows the
    // translator installed at that moment.
    return QCoreApplication::translate("win_main", texts[tool]);
}
