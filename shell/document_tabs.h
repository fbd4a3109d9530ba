#pragma once
// The tab widget of a project's documents: QTabWidget with a switch that
// costs the same for any number of documents. Three parts of Qt's switch
// went through every page:
// - the tab bar painted every tab (document_tab_bar paints those shown);
// - the page stack turns its updates off and on around the switch, which
//   goes down through every page and its children: a page that is not
//   shown keeps its updates off (they are turned on as it is shown, off
//   as it is hidden), and the stack passes over it;
// - the window's layout asks the tab widget for its size hints after a
//   switch, and the stack asks every page for its own. The answers are
//   kept until a tab comes or goes, the tab bar lays its tabs out again,
//   the style or font changes, or a page weighs more or less in the stack
//   than before: each page's weight (the sizes the stack takes from it)
//   is kept, taken again when the page asks for a new layout, and the
//   shown page's at every question.
// What the window shows, and the size hints it gets, are QTabWidget's.
// A switch is known from its start (the tab bar's signal, before the tab
// widget shows the page) to its end (after the page is shown and the tab
// widget's own signal has been answered).

#include <QHash>
#include <QSize>
#include <QTabWidget>

class document_tab_bar;

class document_tabs : public QTabWidget {
    Q_OBJECT

public:
    explicit document_tabs(QWidget *parent = nullptr);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

    document_tab_bar *document_bar() const { return bar; }
    // Whether a switch of tabs is running.
    bool switching() const { return switches > 0; }
    // Forgets the size hints kept.
    void forget_size_hints();

signals:
    // The last switch running ended.
    void switch_ended();

protected:
    void tabInserted(int index) override;
    void tabRemoved(int index) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What the page stack takes from a page for its minimum size and for
    // its size hint.
    struct weight {
        QSize minimum;
        QSize hint;
        bool operator==(const weight &other) const { return minimum == other.minimum && hint == other.hint; }
        bool operator!=(const weight &other) const { return !(*this == other); }
    };
    static weight weight_of(const QWidget *page);
    // Takes the page's weight again; the hints kept go when the heaviest
    // of all pages changes with it.
    void weigh_again(const QWidget *page) const;
    weight heaviest_page() const;
    void weigh_all() const;

    document_tab_bar *bar;
    mutable QSize minimum_hint;
    mutable QSize hint;
    mutable QHash<const QWidget *, weight> page_weights;
    mutable bool weighed = false;
    int switches = 0;
};
