#pragma once
// The status bar's zoom box: shows the current view's scale as a percentage
// of the screen's physical resolution and sets it from a typed percentage,
// a fixed percentage or a fit.

#include <QComboBox>
#include <QStringList>

class QMouseEvent;

class Zoom : public QComboBox {
    Q_OBJECT

public:
    explicit Zoom(QWidget *parent = nullptr);

    // "All Objects", "Selected Objects", "Page", "Page Width", "Page Height",
    // "Board", "Board Width", "Board Height".
    QStringList fit_names;
    // The scale shown as 100 %, in pixels per internal unit.
    double zoom_base = 0;

public slots:
    void zoom_change(int indice);

protected:
    // While the box has the focus, the keys that edit its text or move in
    // its list stay in it instead of running the window's shortcuts.
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};

// The box of the status bar; none until the status bar is built.
extern Zoom *zoom_box;
// Shows the current view's scale in the box and gives the view the focus.
void update_zoom_text(Zoom *box);
