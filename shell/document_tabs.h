#pragma once
// The tab widget of a project's documents: QTabWidget with a switch that
// costs the same for any number of documents. Three parts of Qt's switch
// went through every page:
// - the tab bar painted every tab (document_tab_bar paints those shown);
// - the page stack turns its updates off and on around the switch, which
//   goes down through every page and its children: a page that is not
//   shown keeps its updates off (they are turned on as it is shown, off
//   as it is hidden), and the stack passes over it;
// - the window's layout asks the tab widget for its minimum size after
//   every switch, and the stack asks every page for its size hints. The
//   answer is kept until a tab comes or goes, the tab bar lays its tabs
//   out again, the style or font changes, or a page asks for a new
//   layout and weighs more or less in the stack than before (each page's
//   weight is kept: the minimum size the stack takes from it).
// What the window shows, and the minimum size it gets, are QTabWidget's.

#include <QHash>
#include <QSize>
#include <QTabWidget>

class document_tab_bar;

class document_tabs : public QTabWidget {
    Q_OBJECT

public:
    explicit document_tabs(QWidget *parent = nullptr);

    QSize minimumSizeHint() const override;

    document_tab_bar *document_bar() const { return bar; }
    // Forgets the minimum size kept.
    void forget_size_hints();

protected:
    void tabInserted(int index) override;
    void tabRemoved(int index) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A page's new weight, and whether the heaviest of all changes.
    void weigh_again(const QWidget *page);
    QSize heaviest_page() const;

    document_tab_bar *bar;
    mutable QSize minimum_hint;
    mutable QHash<const QWidget *, QSize> page_weights;
};
