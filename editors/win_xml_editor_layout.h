#pragma once
// The layout of the XML editor's text: lines that never wrap, each laid out
// and painted exactly as the toolkit's own document layout lays out and
// paints a plain text in a text edit that does not wrap (the same lines,
// places, selections, cursor, hits and document size). The toolkit's layout
// moves every line below an edit to its new place, one by one: over 100,000
// lines that took half a second a keystroke. Here an edit lays out only the
// lines it changed; a line's place is the sum of the heights above it, kept
// in a tree of partial sums, and is given to the line's layout when it is
// painted or asked for. A text set whole is laid out a thousand lines at a
// time from the event loop (and any line at once when it is painted or
// asked for); until then a line counts as high as the first line.
//
// It serves plain text only: no frames, tables, lists, images, block
// margins or indents (the editor takes no rich text).

#include <QAbstractTextDocumentLayout>
#include <QBasicTimer>
#include <QFont>
#include <QVector>

class QTextBlock;
class QTextDocument;
class QWidget;

class win_xml_editor_layout : public QAbstractTextDocumentLayout {
    Q_OBJECT
    // Read and set by the text edit through these names.
    Q_PROPERTY(int cursorWidth READ cursor_width WRITE set_cursor_width)
    Q_PROPERTY(bool contentHasAlignment READ content_has_alignment)

public:
    // viewport: the text edit's viewport, whose width the painted text is
    // clipped to as the toolkit's layout does.
    win_xml_editor_layout(QTextDocument *document, QWidget *viewport);

    void draw(QPainter *painter, const PaintContext &context) override;
    int hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override;
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame *frame) const override;
    QRectF blockBoundingRect(const QTextBlock &block) const override;

    int cursor_width() const { return cursor_width_; }
    void set_cursor_width(int width) { cursor_width_ = width; }
    bool content_has_alignment() const { return false; }
    // A turn of the layout of a text set whole ends after a thousand lines
    // or this weight of text (xml_editor_weight: its characters, and more
    // for those slow to lay out), whichever comes first (but lays out one
    // line at least): a few long lines take as long as many short ones.
    static constexpr int weight_at_a_time = 128 * 1024;
    // True once every line of a text set whole is laid out.
    bool laid_out_whole() const { return not_laid_out_ == 0; }

    // While one exists, lines added at the end of the text are laid out as
    // those of a text set whole: from the event loop, or when painted or
    // asked for. The line they are added to is laid out at once.
    class appending {
    public:
        explicit appending(win_xml_editor_layout *layout);
        ~appending();
        appending(const appending &) = delete;
        appending &operator=(const appending &) = delete;

    private:
        win_xml_editor_layout *layout_;
    };

protected:
    void documentChanged(int from, int removed, int added) override;
    void timerEvent(QTimerEvent *event) override;

private:
    // Lengths are kept in 64ths of a pixel, as the toolkit sums them.
    qint64 lay_out(const QTextBlock &block, qint64 *width) const;
    void lay_out_all();
    // Lays the block out if it is not yet; true if it was not.
    bool lay_out_now(const QTextBlock &block) const;
    void lay_out_more();
    void build_sums();
    // Counts the blocks added at the end as not laid out; the rect changed.
    QRectF add_at_end(int old_count);
    void add_height(int number, qint64 change);
    qint64 height_above(int number) const;
    // The first block whose bottom is at or below y (in 64ths), the block
    // count when there is none.
    int block_reaching(qint64 y) const;
    // Gives the block's layout its place; false while an edit is not yet
    // laid out.
    bool place(const QTextBlock &block) const;
    bool current() const;
    qint64 margin() const;
    QSizeF size() const;

    QWidget *viewport_;
    int cursor_width_ = 1;
    QVector<qint64> heights_;
    QVector<qint64> widths_;  // -1: not laid out yet
    QVector<qint64> sums_;    // the tree of partial sums of heights_
    qint64 total_height_ = 0;
    qint64 widest_ = 0;
    int not_laid_out_ = 0;
    int next_to_lay_out_ = 0;
    bool appending_ = false;
    QBasicTimer more_;
    QSizeF reported_;

    // What a text laid out whole was laid out with: the toolkit asks for the
    // whole text again on every resize of the text edit.
    struct whole_key {
        int revision = -1;
        int characters = -1;
        int blocks = -1;
        QFont font;
        qreal margin = 0;
        int alignment = 0;
        int flags = 0;
        int direction = 0;
        int wrap = 0;
        qreal tab_stop = 0;
        bool design_metrics = false;
        bool operator==(const whole_key &other) const;
    };
    whole_key whole_key_now() const;
    whole_key laid_out_whole_;
};
