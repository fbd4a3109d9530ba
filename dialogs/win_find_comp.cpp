/*
 * Lists component idents from the sheets and the board, and jumps to the one picked. The
 * constructor gathers each list through insert_sorted_natural, which uses trailing_number_start to
 * split an ident into prefix and number. The two find slots pass the chosen text to find_in, which
 * searches the open document views again by ident, brings the matching tab forward, zooms and
 * closes the dialog.
 */
#include "dialogs/win_find_comp.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabWidget>
#include <QToolButton>

#include "canvas/view/current_document.h"
#include "canvas/view/my_graphics_view.h"
#include "canvas/view/zoom_and_pan.h"
#include "design/records/my_component.h"

namespace {

// ASCII is decided by range alone; beyond it isNumber also accepts Unicode number characters that
// are not decimal digits.
bool is_number_char(QChar c)
{
    if (c.unicode() < 128)
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    return c.isNumber();
}

// Compares the trailing number runs of a and b, both starting at start, by
// value without converting them, so runs of any length compare right: -1,
// 0 or 1. A number character without a decimal value counts below 0.
int compare_trailing_numbers(const QString &a, const QString &b, int start)
{
    // Leading zeros are dropped, so "007" and "7" both give {7} and "000" gives an empty list. A
    // character without a digit value yields -1, which is not skipped and so takes up a place.
    auto digits = [start](const QString &text) {
        QList<int> values;
        bool leading = true;
        for (int i = start; i < text.size(); ++i) {
            const int v = text.at(i).digitValue();
            if (leading && v == 0)
                continue;
            leading = false;
            values.append(v);
        }
        return values;
    };
    const QList<int> x = digits(a);
    const QList<int> y = digits(b);
    // With leading zeros gone, the longer run is the larger number: 10 has two digits and beats 9
    // with one.
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    for (int i = 0; i < x.size(); ++i)
        if (x.at(i) != y.at(i))
            return x.at(i) < y.at(i) ? -1 : 1;
    return 0;
}

QToolButton *find_button(QWidget *parent, const char *name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(QStringLiteral(":/Resources/find.png")));
    button->setAutoRaise(true);
    button->setCheckable(false);
    return button;
}

QLabel *picture(QWidget *parent, const char *icon)
{
    auto *label = new QLabel(parent);
    label->setPixmap(QIcon(QStringLiteral(":/Resources/") + QLatin1String(icon)).pixmap(16, 16));
    return label;
}

}  // namespace

// Walks back from the end: "R10" gives 1, "123" gives 0, and a text without a trailing number
// gives its own length.
int trailing_number_start(const QString &text)
{
    int i = text.size();
    while (i > 0 && is_number_char(text.at(i - 1)))
        --i;
    return i;
}

void insert_sorted_natural(QStringList &list, const QString &text)
{
    const int n = trailing_number_start(text);
    for (int i = 0; i < list.size(); ++i) {
        const QString &entry = list.at(i);
        const int c = trailing_number_start(entry);
        // The prefixes must match in length and content before numbers are compared. Inserting R10
        // into R1, R2 finds 10 not below 1 or 2 and appends it, where plain text order would put
        // it before R2.
        if (c == n && entry.leftRef(n) == text.leftRef(n)) {
            if (compare_trailing_numbers(text, entry, n) < 0) {
                list.insert(i, text);
                return;
            }
            // An equal or smaller number moves on to the next entry without the text comparison,
            // so duplicates are kept and a new one lands behind its equals.
            continue;
        }
        if (text < entry) {
            list.insert(i, text);
            return;
        }
    }
    list.append(text);
}

win_find_comp::win_find_comp(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setWindowTitle(tr("Find Component"));
    setModal(true);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    auto *group = new QGroupBox(tr("Find into"), this);
    auto *g = new QGridLayout(group);
    sheet_list = new QComboBox(group);
    sheet_list->setObjectName(QStringLiteral("sheet_list"));
    board_list = new QComboBox(group);
    board_list->setObjectName(QStringLiteral("board_list"));
    QToolButton *find_sheet = find_button(group, "find_sheet_button");
    QToolButton *find_board = find_button(group, "find_board_button");
    g->addWidget(picture(group, "schematic.png"), 0, 0);
    g->addWidget(new QLabel(tr("Schematic documents:"), group), 0, 1);
    g->addWidget(sheet_list, 0, 2);
    g->addWidget(find_sheet, 0, 3);
    g->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Minimum), 1, 0);
    g->addWidget(picture(group, "board.png"), 2, 0);
    g->addWidget(new QLabel(tr("Board document:"), group), 2, 1);
    g->addWidget(board_list, 2, 2);
    g->addWidget(find_board, 2, 3);
    g->setColumnMinimumWidth(2, 100);
    grid->addWidget(group, 0, 0);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel_button"));
    cancel->setAutoDefault(true);
    connect(cancel, &QPushButton::clicked, this, &win_find_comp::reject);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 1, 0, 1, -1);

    // Sorted into plain lists first: a combo insertion per ident would cost
    // a model update each on large projects.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QStringList sheet_idents;
    for (const myGraphicsView *view : qAsConst(sheet_views))
        for (const myComponent *component : view->components)
            insert_sorted_natural(sheet_idents, component->ident);
    QStringList board_idents;
    // A project may have no board view; its list then stays empty.
    if (board_view)
        for (const myComponent *component : board_view->components)
            insert_sorted_natural(board_idents, component->ident);
    sheet_list->addItems(sheet_idents);
    board_list->addItems(board_idents);
    QApplication::restoreOverrideCursor();

    connect(find_sheet, &QToolButton::clicked, this, &win_find_comp::find_sch_comp);
    connect(find_board, &QToolButton::clicked, this, &win_find_comp::find_pcb_comp);
}

// With an empty list there is no text to search for, and the dialog stays open.
void win_find_comp::find_sch_comp()
{
    if (sheet_list->count() > 0)
        find_in(true, sheet_list->currentText());
}

void win_find_comp::find_pcb_comp()
{
    if (board_list->count() > 0)
        find_in(false, board_list->currentText());
}

void win_find_comp::find_in(bool schematic, const QString &ident)
{
    // The loops run over copies of the lists, so a change made to the originals while a tab is
    // switched cannot upset the iteration.
    const QList<myGraphicsView *> views = document_views;
    for (myGraphicsView *view : views) {
        if (bool(view->is_schematic) != schematic)
            continue;
        const QList<myComponent *> components = view->components;
        for (const myComponent *component : components) {
            if (component->ident != ident)
                continue;
            // Climbs from the view to the nearest enclosing tab widget. This comes before the
            // zoom, which acts on current_view and not on view.
            for (QWidget *w = view->parentWidget(); w; w = w->parentWidget()) {
                if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
                    tabs->setCurrentIndex(tabs->indexOf(view));
                    break;
                }
            }
            // Widens the rectangle by half its size on each side, so the component fills the
            // middle half. Left 100 and right 299 give half_w = (299 - 100 + 1) / 2 = 100 and a
            // range of 0 to 399; the + 1 is there because QRect's right edge is inclusive. The
            // differences are taken in 64 bits so that they cannot overflow.
            const QRect r = component->rect;
            const qint64 half_w = (qint64(r.right()) - r.left() + 1) / 2;
            const qint64 half_h = (qint64(r.bottom()) - r.top() + 1) / 2;
            if (current_view)
                zoom_to_rect(current_view, qint32(r.left() - half_w), qint32(r.top() - half_h),
                             qint32(r.right() + half_w), qint32(r.bottom() + half_h));
            // Closes the dialog with the rejected result, but the loops run on: if several
            // components share the ident, each is shown in turn and the last one stays in view.
            QDialog::reject();
        }
    }
}

void win_find_comp::reject()
{
    QDialog::reject();
}
