#include "canvas/view/zoom.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_view.h"
#include "canvas/view/zoom_and_pan.h"
#include "design/program/program_state.h"
#include "design/records/static_tables.h"

Zoom *zoom_box = nullptr;

// Item data of the entries that act.
enum zoom_entry : int {
    entry_all = 100,
    entry_selection = 101,
    entry_page = 102,
    entry_page_width = 103,
    entry_page_height = 104,
    entry_board = 105,
    entry_board_width = 106,
    entry_board_height = 107,
    entry_percent_first = 108,
};

static const double fixed_percentages[] = {0.1, 0.25, 0.5, 0.75, 1, 2, 4};
static const char *const fixed_percentage_names[] = {"10%", "25%", "50%", "75%", "100%", "200%", "400%"};

Zoom::Zoom(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::InsertAtBottom);
    setMaxVisibleItems(20);
    setCompleter(nullptr);
    // A click gives it the focus, so that a percentage can be typed; the
    // keyboard's focus chain passes it by. Confirming or choosing an entry
    // gives the focus back to the drawing (update_zoom_text).
    setFocusPolicy(Qt::ClickFocus);
    fit_names << tr("All Objects") << tr("Selected Objects") << tr("Page") << tr("Page Width") << tr("Page Height")
              << tr("Board") << tr("Board Width") << tr("Board Height");
    zoom_base = physicalDpiX() / 25400.0;
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &Zoom::zoom_change);
    addItem(QString());
    addItems(fit_names);
    lineEdit()->setValidator(integer_validator);
    lineEdit()->installEventFilter(this);
}

namespace {

// Accepts a shortcut override for the keys that edit the box's text or move
// in its list, so that they reach the box and not the window's actions.
void keep_editing_keys(QKeyEvent *key)
{
    // The line edit lets some of them pass when they have nothing to act
    // on (Copy without a selection); here they never reach the drawing.
    static const QKeySequence::StandardKey editing[] = {
        QKeySequence::SelectAll,
        QKeySequence::Copy,
        QKeySequence::Cut,
        QKeySequence::Paste,
        QKeySequence::Undo,
        QKeySequence::Redo,
        QKeySequence::Delete,
        QKeySequence::Backspace,
        QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteCompleteLine,
        QKeySequence::MoveToNextChar,
        QKeySequence::MoveToPreviousChar,
        QKeySequence::MoveToNextWord,
        QKeySequence::MoveToPreviousWord,
        QKeySequence::MoveToStartOfLine,
        QKeySequence::MoveToEndOfLine,
        QKeySequence::SelectNextChar,
        QKeySequence::SelectPreviousChar,
        QKeySequence::SelectNextWord,
        QKeySequence::SelectPreviousWord,
        QKeySequence::SelectStartOfLine,
        QKeySequence::SelectEndOfLine,
    };
    for (QKeySequence::StandardKey standard : editing) {
        if (key->matches(standard))
            key->accept();
    }
    const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (plain)
            key->accept();
        break;
    default:
        break;
    }
}

}  // namespace

bool Zoom::event(QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return QComboBox::event(event);
    // The line edit accepts the keys that edit text (Ctrl+A, Delete,
    // Backspace, Left, Right, printable keys); the rest are added.
    const bool handled = QComboBox::event(event);
    keep_editing_keys(static_cast<QKeyEvent *>(event));
    return handled || event->isAccepted();
}

bool Zoom::eventFilter(QObject *watched, QEvent *event)
{
    // The line edit may hold the focus itself; it goes on to accept its own.
    if (watched == lineEdit() && event->type() == QEvent::ShortcutOverride)
        keep_editing_keys(static_cast<QKeyEvent *>(event));
    return QComboBox::eventFilter(watched, event);
}

void Zoom::mousePressEvent(QMouseEvent *event)
{
    const QString text = currentText();
    clear();
    addItem(fit_names.at(0), int(entry_all));
    addItem(fit_names.at(1), int(entry_selection));
    if (file_type == file_project && current_view) {
        if (current_view->is_schematic) {
            addItem(fit_names.at(2), int(entry_page));
            addItem(fit_names.at(3), int(entry_page_width));
            addItem(fit_names.at(4), int(entry_page_height));
        } else {
            addItem(fit_names.at(5), int(entry_board));
            addItem(fit_names.at(6), int(entry_board_width));
            addItem(fit_names.at(7), int(entry_board_height));
        }
    }
    for (int i = 0; i < 7; ++i)
        addItem(QString::fromLatin1(fixed_percentage_names[i]), int(entry_percent_first) + i);
    setEditText(text);
    QComboBox::mousePressEvent(event);
}

void Zoom::zoom_change(int indice)
{
    myGraphicsView *view = current_view;
    if (!view)
        return;
    const int data = itemData(indice).toInt();
    const double m11 = view->transform().m11();
    switch (data) {
    case 0: {
        QString text = currentText();
        if (text.endsWith(QLatin1Char('%')))
            text.chop(1);
        bool ok = false;
        const int c = text.toInt(&ok);
        // Only a plain positive decimal integer sets a scale.
        if (ok && c > 0 && QString::number(c) == text)
            scale_view(view, (c / 100.0 * zoom_base) / m11);
        update_zoom_text(this);
        break;
    }
    case entry_all:
        view->zoom_to_all();
        break;
    case entry_selection:
        view->zoom_to_selection();
        break;
    case entry_page:
    case entry_board:
        zoom_page(view);
        break;
    case entry_page_width:
    case entry_board_width:
        zoom_page_width(view);
        break;
    case entry_page_height:
    case entry_board_height:
        zoom_page_height(view);
        break;
    default:
        if (data >= entry_percent_first && data < entry_percent_first + 7)
            scale_view(view, (fixed_percentages[data - entry_percent_first] * zoom_base) / m11);
        break;
    }
}

void update_zoom_text(Zoom *box)
{
    myGraphicsView *view = current_view;
    if (!box || !view || !(box->zoom_base > 0))
        return;
    const QString text = QString::number(view->transform().m11() * 100 / box->zoom_base, 'f', 0) + QLatin1Char('%');
    if (text != box->currentText())
        box->setEditText(text);
    view->setFocus(Qt::OtherFocusReason);
}
