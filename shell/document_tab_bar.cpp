/*
 * Speeds up a tab bar with many tabs by painting only those that reach into the visible width,
 * found by binary search over their rectangles. The size hint and the union of all tab rectangles
 * are cached, and each event that can change the layout drops both. paintEvent first asks whether
 * the searches are valid for the bar's present state and otherwise leaves the painting to QTabBar.
 * The scroll buttons and tear marks are worked out from the style, as the base class keeps its own
 * layout private.
 */
#include "shell/document_tab_bar.h"

#include <QEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QToolButton>

document_tab_bar::document_tab_bar(QWidget *parent) : QTabBar(parent)
{
    // QTabBar has virtual methods for insertion and removal but none for a move, so the caches are
    // dropped from its signal.
    connect(this, &QTabBar::tabMoved, this, [this] {
        tabs_union_valid = false;
        size_hint = QSize();
    });
}

void document_tab_bar::tabInserted(int index)
{
    tabs_union_valid = false;
    size_hint = QSize();
    QTabBar::tabInserted(index);
}

void document_tab_bar::tabRemoved(int index)
{
    tabs_union_valid = false;
    size_hint = QSize();
    QTabBar::tabRemoved(index);
}

void document_tab_bar::tabLayoutChange()
{
    // Dropped before the base call and the signal, so that whoever asks for a size in response
    // gets a fresh one.
    tabs_union_valid = false;
    size_hint = QSize();
    QTabBar::tabLayoutChange();
    emit layout_changed();
}

void document_tab_bar::resizeEvent(QResizeEvent *event)
{
    tabs_union_valid = false;
    size_hint = QSize();
    QTabBar::resizeEvent(event);
}

void document_tab_bar::changeEvent(QEvent *event)
{
    tabs_union_valid = false;
    size_hint = QSize();
    QTabBar::changeEvent(event);
}

QSize document_tab_bar::sizeHint() const
{
    // Without tabs there is nothing to lay out or cache.
    if (count() == 0)
        return QTabBar::sizeHint();
    // Lays the tabs out first when they need it, which forgets the hint.
    tabRect(0);
    // Checked after the tabRect call above; checked before it, a hint from the old layout could be
    // returned.
    if (!size_hint.isValid())
        size_hint = QTabBar::sizeHint();
    return size_hint;
}

bool document_tab_bar::paints_shown_tabs_only() const
{
    // The searches need left edges that rise with the index, which a right-to-left layout breaks.
    // In a movable bar a dragged tab is drawn away from its tabRect.
    if (count() == 0 || isMovable() || layoutDirection() != Qt::LeftToRight)
        return false;
    // Vertical bars stack their tabs along y, while the searches compare x only.
    if (shape() != QTabBar::RoundedNorth && shape() != QTabBar::RoundedSouth && shape() != QTabBar::TriangularNorth
        && shape() != QTabBar::TriangularSouth)
        return false;
    // The free space is found from the scroll buttons, known by their names.
    if (!scroll_button("ScrollLeftButton") || !scroll_button("ScrollRightButton"))
        return false;
    // A hidden tab has no rectangle: the search needs every one. The ends
    // stand for all (the program hides no document's tab).
    return isTabVisible(0) && isTabVisible(count() - 1) && isTabVisible(currentIndex() < 0 ? 0 : currentIndex());
}

// Binary search for the first tab whose right edge is at or past x, or count() when there is none.
// With five tabs 100 wide starting at -150, tab 0 ends at -51 and tab 1 at 49, so x = 0 gives 1.
int document_tab_bar::first_tab_reaching(int x) const
{
    int low = 0;
    int high = count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (tabRect(middle).right() < x)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// Binary search for the first tab that starts beyond x, or count() when none does; used as an
// exclusive end. With the same five tabs, starting at -150, -50, 50, 150 and 250, x = 200 gives 4.
int document_tab_bar::first_tab_left_of_which_is_after(int x) const
{
    int low = 0;
    int high = count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (tabRect(middle).left() <= x)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

QRect document_tab_bar::all_tabs_rect() const
{
    // tabRect lays the tabs out first when they need it, which ends the
    // union kept (tabLayoutChange).
    const QPoint origin = tabRect(0).topLeft();
    if (!tabs_union_valid) {
        QRect all;
        for (int i = 0; i < count(); ++i)
            all |= tabRect(i);
        tabs_union = all;
        tabs_union_origin = origin;
        tabs_union_valid = true;
    }
    // Scrolling shifts all tabs alike without a new layout, so the kept union is moved by the
    // shift of tab 0. If it was taken with tab 0 at 0 and that tab is now at -120, the union moves
    // by -120.
    return tabs_union.translated(origin - tabs_union_origin);
}

void document_tab_bar::style_option(QStyleOptionTab *option, int index) const
{
    initStyleOption(option, index);
    // Counts the options filled during one paint, a measure of how many tabs it handled.
    ++paint_tab_options;
}

QToolButton *document_tab_bar::scroll_button(const char *name) const
{
    // Only direct children are searched, so a button of the same name deeper inside a child widget
    // is not taken. The result is null when there is none.
    return findChild<QToolButton *>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

// Gives the part of the bar that the scroll buttons and tears leave free for tabs, or the whole
// bar while the buttons are hidden.
QRect document_tab_bar::scroll_area_rect() const
{
    const QToolButton *left_button = scroll_button("ScrollLeftButton");
    if (!left_button || left_button->isHidden())
        return rect();
    QStyleOptionTab option;
    initStyleOption(&option, currentIndex());
    option.rect = rect();
    const QRect left_button_rect = style()->subElementRect(QStyle::SE_TabBarScrollLeftButton, &option, this);
    const QRect right_button_rect = style()->subElementRect(QStyle::SE_TabBarScrollRightButton, &option, this);
    const QRect tear_left = style()->subElementRect(QStyle::SE_TabBarTearIndicatorLeft, &option, this);
    const QRect tear_right = style()->subElementRect(QStyle::SE_TabBarTearIndicatorRight, &option, this);

    // The style decides where the buttons go, so each is assigned to a side by comparing its left
    // edge with the middle of the bar.
    const bool left_button_at_left = left_button_rect.x() < width() / 2;
    const bool right_button_at_left = right_button_rect.x() < width() / 2;
    int left_edge;
    int right_edge;
    if (left_button_at_left && right_button_at_left) {
        left_edge = right_button_rect.right() + 1;
        right_edge = width();
    } else if (!left_button_at_left && !right_button_at_left) {
        left_edge = 0;
        // right_edge is exclusive: with both buttons on the right and the first starting at x =
        // 268, the free space is 268 wide and covers 0 to 267.
        right_edge = left_button_rect.left();
    } else {
        left_edge = left_button_rect.right() + 1;
        right_edge = right_button_rect.left();
    }
    // The tears show where the tabs go on past the free space.
    if (left_edge != tabRect(0).left() && !tear_left.isNull())
        left_edge = tear_left.right() + 1;
    // QRect::right() is the last pixel inside, hence the + 1 to compare with the exclusive edge.
    // Equality means the last tab ends flush with the free space, so no room is kept for a tear.
    if (right_edge != tabRect(count() - 1).right() + 1 && !tear_right.isNull())
        right_edge = tear_right.left();
    return QRect(left_edge, 0, right_edge - left_edge, height());
}

void document_tab_bar::paintEvent(QPaintEvent *event)
{
    paint_tab_options = 0;
    if (!paints_shown_tabs_only()) {
        QTabBar::paintEvent(event);
        // The base class paints without style_option, so the count is set as if each tab had been
        // handled.
        paint_tab_options = count();
        return;
    }

    QStyleOptionTabBarBase base;
    base.initFrom(this);
    base.shape = shape();
    base.documentMode = documentMode();
    {
        QStyleOptionTab overlap_option;
        overlap_option.shape = shape();
        const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, &overlap_option, this);
        if (parentWidget() && overlap > 0) {
            const bool north = shape() == QTabBar::RoundedNorth || shape() == QTabBar::TriangularNorth;
            // The strip lies along the edge that meets the page: for a north bar 30 high with an
            // overlap of 2 it starts at y = 28.
            base.rect = north ? QRect(0, height() - overlap, width(), overlap) : QRect(0, 0, width(), overlap);
        }
    }

    QStylePainter painter(this);
    const int selected = currentIndex();
    const QRect scroll_area = scroll_area_rect();
    base.tabBarRect = all_tabs_rect();
    base.selectedTabRect = tabRect(selected);
    if (drawBase())
        painter.drawPrimitive(QStyle::PE_FrameTabBarBase, base);

    // The tabs that reach into the bar, left to right, the current one last.
    const int first = first_tab_reaching(0);
    const int end = first_tab_left_of_which_is_after(width());
    for (int i = first; i < end; ++i) {
        // Drawn after the loop, so that its edges lie over its neighbours.
        if (i == selected)
            continue;
        QStyleOptionTab tab;
        style_option(&tab, i);
        if (!(tab.state & QStyle::State_Enabled))
            tab.palette.setCurrentColorGroup(QPalette::Disabled);
        painter.drawControl(QStyle::CE_TabBarTab, tab);
    }
    // currentIndex() is -1 when no tab is current.
    if (selected >= 0) {
        QStyleOptionTab tab;
        style_option(&tab, selected);
        painter.drawControl(QStyle::CE_TabBarTab, tab);
    }

    // A tear where tabs go on past the free space: the last tab that
    // starts left of it, and the last tab when it ends right of it.
    const QToolButton *left_button = scroll_button("ScrollLeftButton");
    const QToolButton *right_button = scroll_button("ScrollRightButton");
    // The search gives the first tab starting at or after the free space, so one less is the last
    // tab starting before it, or -1 when there is none.
    const int cut_left = first_tab_left_of_which_is_after(scroll_area.left() - 1) - 1;
    const int last = count() - 1;
    const QRect last_rect = tabRect(last);
    // Tabs run left to right, so if one that starts inside the free space ends past it, the last
    // tab does too; testing that one is enough.
    const int cut_right = last_rect.left() >= scroll_area.left() && last_rect.right() > scroll_area.right() ? last : -1;
    if (left_button && left_button->isVisible() && cut_left >= 0) {
        QStyleOptionTab tab;
        style_option(&tab, cut_left);
        if (!(tab.state & QStyle::State_Enabled))
            tab.palette.setCurrentColorGroup(QPalette::Disabled);
        // style_option has put the tab's own rectangle here. The style needs the whole bar's to
        // place the tear, and the tear's rectangle then replaces it for drawing.
        tab.rect = rect();
        tab.rect = style()->subElementRect(QStyle::SE_TabBarTearIndicatorLeft, &tab, this);
        painter.drawPrimitive(QStyle::PE_IndicatorTabTearLeft, tab);
    }
    if (right_button && right_button->isVisible() && cut_right >= 0) {
        QStyleOptionTab tab;
        style_option(&tab, cut_right);
        if (!(tab.state & QStyle::State_Enabled))
            tab.palette.setCurrentColorGroup(QPalette::Disabled);
        tab.rect = rect();
        tab.rect = style()->subElementRect(QStyle::SE_TabBarTearIndicatorRight, &tab, this);
        painter.drawPrimitive(QStyle::PE_IndicatorTabTearRight, tab);
    }
}
