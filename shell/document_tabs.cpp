#include "shell/document_tabs.h"

#include <QEvent>
#include <QStackedWidget>

#include "shell/document_tab_bar.h"

namespace {

// The minimum size a page stack takes from a page: the one Qt's layouts
// take from a widget (its hints, bounds and size policy).
QSize page_weight(const QWidget *page)
{
    const QSize hint = page->sizeHint();
    const QSize minimum_hint = page->minimumSizeHint();
    const QSizePolicy policy = page->sizePolicy();
    QSize weight(0, 0);
    if (policy.horizontalPolicy() != QSizePolicy::Ignored)
        weight.setWidth(policy.horizontalPolicy() & QSizePolicy::ShrinkFlag
                            ? minimum_hint.width()
                            : qMax(hint.width(), minimum_hint.width()));
    if (policy.verticalPolicy() != QSizePolicy::Ignored)
        weight.setHeight(policy.verticalPolicy() & QSizePolicy::ShrinkFlag
                             ? minimum_hint.height()
                             : qMax(hint.height(), minimum_hint.height()));
    weight = weight.boundedTo(page->maximumSize());
    if (page->minimumWidth() > 0)
        weight.setWidth(page->minimumWidth());
    if (page->minimumHeight() > 0)
        weight.setHeight(page->minimumHeight());
    return weight.expandedTo(QSize(0, 0));
}

}  // namespace

document_tabs::document_tabs(QWidget *parent) : QTabWidget(parent), bar(new document_tab_bar(this))
{
    setTabBar(bar);
    connect(bar, &document_tab_bar::layout_changed, this, &document_tabs::forget_size_hints);
}

void document_tabs::forget_size_hints()
{
    minimum_hint = QSize();
    page_weights.clear();
}

QSize document_tabs::minimumSizeHint() const
{
    if (!minimum_hint.isValid()) {
        minimum_hint = QTabWidget::minimumSizeHint();
        for (int i = 0; i < count(); ++i)
            page_weights.insert(widget(i), page_weight(widget(i)));
    }
    return minimum_hint;
}

QSize document_tabs::heaviest_page() const
{
    QSize heaviest(0, 0);
    for (const QSize &weight : page_weights)
        heaviest = heaviest.expandedTo(weight);
    return heaviest;
}

void document_tabs::weigh_again(const QWidget *page)
{
    if (!minimum_hint.isValid())
        return;
    auto it = page_weights.find(page);
    if (it == page_weights.end()) {
        forget_size_hints();
        return;
    }
    const QSize before = heaviest_page();
    *it = page_weight(page);
    if (heaviest_page() != before)
        forget_size_hints();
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
    if (type == QEvent::ShowToParent || type == QEvent::HideToParent || type == QEvent::LayoutRequest
        || type == QEvent::StyleChange || type == QEvent::FontChange) {
        auto *page = qobject_cast<QWidget *>(watched);
        if (page) {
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
