/*
 * Keeps QTabWidget's two size hints and a weight for each page, so that after a switch only the
 * page shown is asked for its sizes again. The first question after the cache is dropped goes to
 * QTabWidget and then weighs every page; later ones weigh the current page and drop the cache only
 * when the largest weight changes. Page events caught by the filter feed the same cache and turn a
 * page's updates off while it is hidden. Two slots on the bar's signal, one on each side of the
 * base's, count the switches running.
 */
#include "shell/document_tabs.h"

#include <QEvent>

#include "shell/document_tab_bar.h"

document_tabs::document_tabs(QWidget *parent) : QTabWidget(parent), bar(new document_tab_bar(this))
{
    // As QTabWidget's own bar: no base line of its own (the tab widget's
    // frame is under the tabs), and the name style sheets know it by.
    bar->setDrawBase(false);
    bar->setObjectName(QStringLiteral("qt_tabwidget_tabbar"));
    // Connected before and after the tab widget's own answer to the bar.
    connect(bar, &QTabBar::currentChanged, this, [this] { ++switches; });
    // setTabBar connects the base's own slot to currentChanged, and Qt runs slots in the order
    // they were connected. The counter above therefore rises before the page is shown and the
    // lambda below lowers it afterwards; moving this call would break switching().
    setTabBar(bar);
    connect(bar, &QTabBar::currentChanged, this, [this] {
        // A slot may change the tab again while the signal runs. The count then goes 1, 2, 1, 0,
        // and switch_ended is emitted once, at 0.
        if (switches > 0 && --switches == 0)
            emit switch_ended();
    });
    connect(bar, &document_tab_bar::layout_changed, this, &document_tabs::forget_size_hints);
}

// The sizes a stacked layout takes from a page: for its minimum those
// every layout takes from a widget (its hints, bounds and size policy),
// for its hint the page's size hint but where the policy ignores it.
document_tabs::weight document_tabs::weight_of(const QWidget *page)
{
    const QSize hint = page->sizeHint();
    const QSize minimum_hint = page->minimumSizeHint();
    const QSizePolicy policy = page->sizePolicy();
    const bool ignore_width = policy.horizontalPolicy() == QSizePolicy::Ignored;
    const bool ignore_height = policy.verticalPolicy() == QSizePolicy::Ignored;
    QSize minimum(0, 0);
    // A policy that cannot shrink makes the hint a floor as well: with a hint of 300 and a minimum
    // hint of 80, Minimum gives 300 and Preferred gives 80.
    if (!ignore_width)
        minimum.setWidth(policy.horizontalPolicy() & QSizePolicy::ShrinkFlag
                             ? minimum_hint.width()
                             : qMax(hint.width(), minimum_hint.width()));
    if (!ignore_height)
        minimum.setHeight(policy.verticalPolicy() & QSizePolicy::ShrinkFlag
                              ? minimum_hint.height()
                              : qMax(hint.height(), minimum_hint.height()));
    minimum = minimum.boundedTo(page->maximumSize());
    // An explicit minimum replaces the value worked out from the hints even when it is smaller: 80
    // from the hints and a minimumWidth of 50 give 50. Zero means none was set.
    if (page->minimumWidth() > 0)
        minimum.setWidth(page->minimumWidth());
    if (page->minimumHeight() > 0)
        minimum.setHeight(page->minimumHeight());
    return {minimum.expandedTo(QSize(0, 0)), QSize(ignore_width ? 0 : hint.width(), ignore_height ? 0 : hint.height())};
}

void document_tabs::forget_size_hints()
{
    minimum_hint = QSize();
    hint = QSize();
    page_weights.clear();
    weighed = false;
}

void document_tabs::weigh_all() const
{
    if (weighed)
        return;
    for (int i = 0; i < count(); ++i)
        page_weights.insert(widget(i), weight_of(widget(i)));
    weighed = true;
}

QSize document_tabs::minimumSizeHint() const
{
    // Must come before the validity test: weighing the shown page may empty minimum_hint, and the
    // branch below then computes it afresh in the same call.
    if (weighed)
        weigh_again(currentWidget());
    if (!minimum_hint.isValid()) {
        minimum_hint = QTabWidget::minimumSizeHint();
        weigh_all();
    }
    return minimum_hint;
}

QSize document_tabs::sizeHint() const
{
    if (weighed)
        weigh_again(currentWidget());
    if (!hint.isValid()) {
        hint = QTabWidget::sizeHint();
        weigh_all();
    }
    return hint;
}

document_tabs::weight document_tabs::heaviest_page() const
{
    weight heaviest{QSize(0, 0), QSize(0, 0)};
    for (const weight &each : page_weights) {
        // Width and height are maximised apart, so 300 by 100 and 200 by 400 give 300 by 400, a
        // size no single page has.
        heaviest.minimum = heaviest.minimum.expandedTo(each.minimum);
        heaviest.hint = heaviest.hint.expandedTo(each.hint);
    }
    return heaviest;
}

void document_tabs::weigh_again(const QWidget *page) const
{
    if (!weighed || !page)
        return;
    auto it = page_weights.find(page);
    if (it == page_weights.end()) {
        const_cast<document_tabs *>(this)->forget_size_hints();
        return;
    }
    const weight now = weight_of(page);
    if (now == *it)
        return;
    // Taken before the new weight is stored, for the comparison. With the widest page at 300,
    // another going from 100 to 250 leaves the hints valid; going to 350 drops them.
    const weight before = heaviest_page();
    *it = now;
    if (heaviest_page() != before)
        const_cast<document_tabs *>(this)->forget_size_hints();
}

void document_tabs::tabInserted(int index)
{
    forget_size_hints();
    if (QWidget *page = widget(index)) {
        page->installEventFilter(this);
        if (page->isHidden())
            page->setUpdatesEnabled(false);
    }
    QTabWidget::tabInserted(index);
}

void document_tabs::tabRemoved(int index)
{
    forget_size_hints();
    QTabWidget::tabRemoved(index);
}

void document_tabs::changeEvent(QEvent *event)
{
    forget_size_hints();
    QTabWidget::changeEvent(event);
}

bool document_tabs::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // ShowToParent and HideToParent follow the page's own state in the stack even while the window
    // is hidden, when no Show event would come.
    if (type == QEvent::ShowToParent || type == QEvent::HideToParent || type == QEvent::LayoutRequest
        || type == QEvent::StyleChange || type == QEvent::FontChange) {
        if (auto *page = qobject_cast<QWidget *>(watched)) {
            if (type == QEvent::ShowToParent)
                page->setUpdatesEnabled(true);
            else if (type == QEvent::HideToParent)
                page->setUpdatesEnabled(false);
            else if (type == QEvent::LayoutRequest)
                weigh_again(page);
            else
                forget_size_hints();
        }
    }
    return QTabWidget::eventFilter(watched, event);
}
