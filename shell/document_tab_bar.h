#pragma once
// The tab bar of a project's documents. It paints as QTabBar does, but
// looks only at the tabs it shows: QTabBar's own paint sets up (and
// measures the text of) every tab on every paint, twice a switch, so a
// switch took time growing with the number of documents and showing
// every tab once grew with its square. The tabs shown are found by a
// binary search over the tab rectangles, which follow each other from
// the left in a bar of horizontal tabs read from left to right; any
// other bar (vertical or right to left, movable tabs, a hidden tab)
// is painted by QTabBar itself. Its size hint, which QTabBar takes from
// every tab each time it is asked (the tab widget asks at every paint), is
// kept while the tabs' layout stays.

#include <QRect>
#include <QTabBar>

class QStyleOptionTab;
class QToolButton;

class document_tab_bar : public QTabBar {
    Q_OBJECT

public:
    explicit document_tab_bar(QWidget *parent = nullptr);

    // The tabs whose style options the last paint set up (for the tests:
    // the tabs it drew, the one left of the scroll area and the last one).
    int last_paint_tab_options() const { return paint_tab_options; }

    QSize sizeHint() const override;

signals:
    // The tabs were laid out again: the bar's size hints may have changed.
    void layout_changed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void tabInserted(int index) override;
    void tabRemoved(int index) override;
    void tabLayoutChange() override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Whether the paint of only the tabs shown gives QTabBar's picture.
    bool paints_shown_tabs_only() const;
    // The first tab whose right edge is at or right of x, and the first
    // whose left edge is right of x (count() when none).
    int first_tab_reaching(int x) const;
    int first_tab_left_of_which_is_after(int x) const;
    // The union of every tab's rectangle (the base's tab bar rectangle).
    QRect all_tabs_rect() const;
    // The free space between the scroll buttons and the tear indicators.
    QRect scroll_area_rect() const;
    void style_option(QStyleOptionTab *option, int index) const;
    QToolButton *scroll_button(const char *name) const;

    // All tabs' union while their layout stays, and where the first tab
    // was then: the union moves with the first tab as the bar scrolls.
    mutable QRect tabs_union;
    mutable QPoint tabs_union_origin;
    mutable bool tabs_union_valid = false;
    mutable QSize size_hint;
    mutable int paint_tab_options = 0;
};
