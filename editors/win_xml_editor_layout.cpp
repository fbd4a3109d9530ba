// The XML editor's layout of its text.

#include "editors/win_xml_editor_layout.h"

#include <QPainter>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTimerEvent>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cmath>

#include "editors/xml_editor_weight.h"

namespace {

// Rounds to the nearest 64th of a pixel: 14.3 becomes 915. Heights are then added and subtracted
// as integers, so the many small updates of the sums leave no rounding drift.
qint64 to_64ths(qreal length)
{
    return qRound64(length * 64);
}

qreal from_64ths(qint64 length)
{
    return qreal(length) / 64;
}

// The lines of a text set whole laid out at a time.
const int lines_at_a_time = 1000;

// The weight of the block's text with its line end.
qint64 weight_of(const QTextBlock &block)
{
    // The length of a block counts its separator, so an empty line still weighs at least 1 and a
    // run over empty lines moves towards its limit.
    return block.length() + xml_editor_weight::extra_of(block.text());
}

// The widest line the toolkit's lines take: a line that does not wrap is
// laid out as wide as its text.
const qreal unbounded_width = qreal(INT_MAX / 256);

}  // namespace

win_xml_editor_layout::win_xml_editor_layout(QTextDocument *document, QWidget *viewport)
    : QAbstractTextDocumentLayout(document), viewport_(viewport)
{
    // The text edit measures its text on its viewport (tab stops follow its dots per inch).
    setPaintDevice(viewport);
}

// The default key holds -1 characters, which no document has, so the first text set whole is never
// taken for one already laid out.
bool win_xml_editor_layout::whole_key::operator==(const whole_key &other) const
{
    return revision == other.revision && characters == other.characters && blocks == other.blocks && font == other.font
           && margin == other.margin && alignment == other.alignment && flags == other.flags
           && direction == other.direction && wrap == other.wrap && tab_stop == other.tab_stop
           && design_metrics == other.design_metrics;
}

win_xml_editor_layout::whole_key win_xml_editor_layout::whole_key_now() const
{
    const QTextDocument *doc = document();
    const QTextOption option = doc->defaultTextOption();
    whole_key key;
    key.revision = doc->revision();
    key.characters = doc->characterCount();
    key.blocks = doc->blockCount();
    key.font = doc->defaultFont();
    key.margin = doc->documentMargin();
    key.alignment = int(option.alignment());
    key.flags = int(option.flags());
    key.direction = int(option.textDirection());
    key.wrap = int(option.wrapMode());
    key.tab_stop = option.tabStopDistance();
    key.design_metrics = option.useDesignMetrics();
    return key;
}

qint64 win_xml_editor_layout::margin() const
{
    return to_64ths(document()->documentMargin());
}

// Compares counts alone. It guards every index into heights_ and widths_ by block number while
// blocks have been added or removed but documentChanged has not yet run.
bool win_xml_editor_layout::current() const
{
    return heights_.size() == document()->blockCount();
}

// Fills the block's own QTextLayout and returns the height, with the width through the pointer. It
// stores neither in the tables: each caller has to put both in and bring the sums, widest_ and
// not_laid_out_ into step.
qint64 win_xml_editor_layout::lay_out(const QTextBlock &block, qint64 *width) const
{
    QTextLayout *layout = block.layout();
    const QTextOption &defaults = document()->defaultTextOption();
    QTextOption option = defaults;
    const Qt::LayoutDirection direction = block.textDirection();
    option.setTextDirection(direction);
    const QTextBlockFormat format = block.blockFormat();
    option.setTabs(format.tabPositions());
    Qt::Alignment alignment = defaults.alignment();
    // An alignment set on the block itself wins over the document's default. visualAlignment then
    // turns it round for right-to-left text.
    if (format.hasProperty(QTextFormat::BlockAlignment))
        alignment = format.alignment();
    option.setAlignment(QStyle::visualAlignment(direction, alignment));
    // The text edit does not wrap: lines end at line separators only, and a
    // line is as wide as its text.
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);

    qint64 y = 0;
    qint64 widest = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLeadingIncluded(true);
        // The huge width lets the line take all its text up to a separator. Narrowing it to the
        // natural width afterwards keeps right-aligned or centred text from being placed far out
        // in that huge width.
        line.setLineWidth(unbounded_width);
        line.setLineWidth(line.naturalTextWidth());
        line.setPosition(QPointF(0, from_64ths(y)));
        // Each line takes whole pixels: an ascent of 11.2 and a descent of 3.1 without leading
        // make 14.3, so the next line starts 15 pixels, or 960 64ths, lower.
        y += 64 * qint64(std::ceil(line.ascent() + line.descent() + line.leading()));
        widest = std::max(widest, to_64ths(line.x() + line.naturalTextWidth()));
    }
    layout->endLayout();
    *width = widest;
    return to_64ths(layout->boundingRect().height());
}

// Builds the tree in one linear pass. Node i holds the sum of the i & -i lines that end with line
// i - 1. Heights 10, 20, 30, 40 give the nodes 10, 30, 30, 100. Needed whenever the lines are
// renumbered, since a change of count shifts what each node covers.
void win_xml_editor_layout::build_sums()
{
    const int count = heights_.size();
    sums_.resize(count + 1);
    sums_[0] = 0;
    total_height_ = 0;
    for (int i = 1; i <= count; ++i) {
        sums_[i] = heights_[i - 1];
        total_height_ += heights_[i - 1];
    }
    for (int i = 1; i <= count; ++i) {
        // A parent has a higher index than its children, so node i is already complete when it is
        // passed on: node 2 gets 10 from node 1 before it gives its 30 to node 4.
        const int parent = i + (i & -i);
        if (parent <= count)
            sums_[parent] += sums_[i];
    }
}

// The change notice of the insertion has to arrive while this object lives, as documentChanged
// reads the flag at that moment. It is one flag, not a count, so the end of one guard clears it
// for others too.
win_xml_editor_layout::appending::appending(win_xml_editor_layout *layout) : layout_(layout)
{
    layout_->appending_ = true;
}

win_xml_editor_layout::appending::~appending()
{
    layout_->appending_ = false;
}

// Extends the tables without touching the nodes of the earlier lines, so a long text added in
// pieces does not rebuild the whole tree for each piece. Expects at least one known line and no
// fewer blocks than old_count.
QRectF win_xml_editor_layout::add_at_end(int old_count)
{
    const QTextDocument *doc = document();
    const int count = doc->blockCount();
    // The old last line took the first of the added text.
    const int changed = old_count - 1;
    const QTextBlock first = doc->findBlockByNumber(changed);
    qint64 width = 0;
    const qint64 height = lay_out(first, &width);
    // Takes one off the count if the line was still waiting. This has to come before its width is
    // overwritten, because the -1 is the mark that is tested.
    not_laid_out_ -= widths_[changed] < 0;
    // The difference needs the old height, so the tree is corrected before heights_ takes the new
    // one.
    add_height(changed, height - heights_[changed]);
    heights_[changed] = height;
    widths_[changed] = width;
    widest_ = std::max(widest_, width);
    const qint64 top = margin() + height_above(changed);
    // The added lines count as high as the first line until laid out.
    heights_.resize(count);
    widths_.resize(count);
    sums_.resize(count + 1);
    std::fill(heights_.begin() + old_count, heights_.end(), heights_[0]);
    std::fill(widths_.begin() + old_count, widths_.end(), qint64(-1));
    // Each new node of the tree sums the lines below it down to its span.
    qint64 prefix = height_above(old_count);
    for (int i = old_count + 1; i <= count; ++i) {
        prefix += heights_[i - 1];
        sums_[i] = prefix - height_above(i - (i & -i));
    }
    total_height_ = prefix;
    not_laid_out_ += count - old_count;
    if (not_laid_out_ > 0 && !more_.isActive())
        more_.start(0, this);
    return QRectF(0, from_64ths(top), qreal(INT_MAX), qreal(INT_MAX));
}

void win_xml_editor_layout::add_height(int number, qint64 change)
{
    total_height_ += change;
    for (int i = number + 1; i < sums_.size(); i += i & -i)
        sums_[i] += change;
}

qint64 win_xml_editor_layout::height_above(int number) const
{
    qint64 sum = 0;
    for (int i = std::min(number, int(sums_.size()) - 1); i > 0; i -= i & -i)
        sum += sums_[i];
    return sum;
}

int win_xml_editor_layout::block_reaching(qint64 y) const
{
    // The smallest count of blocks whose heights reach y below the margin.
    const qint64 target = y - margin();
    if (target <= 0)
        return 0;
    if (target > total_height_)
        return heights_.size();
    const int count = heights_.size();
    int step = 1;
    while (step * 2 <= count)
        step *= 2;
    int reached = 0;
    qint64 left = target;
    for (; step > 0; step /= 2) {
        const int next = reached + step;
        if (next <= count && sums_[next] < left) {
            reached = next;
            left -= sums_[next];
        }
    }
    return reached;  // blocks 0 .. reached-1 end above y
}

// A place is not kept up to date when lines above change, so it has to be set again right before
// the layout's position is used.
bool win_xml_editor_layout::place(const QTextBlock &block) const
{
    if (!current())
        return false;
    const qint64 y = margin() + height_above(block.blockNumber());
    block.layout()->setPosition(QPointF(from_64ths(margin()), from_64ths(y)));
    return true;
}

// Starts afresh: the first line is laid out in any case, since its height stands in for all lines
// not reached in this turn. The timer carries on from there.
void win_xml_editor_layout::lay_out_all()
{
    const QTextDocument *doc = document();
    const int count = doc->blockCount();
    heights_.resize(count);
    widths_.fill(-1, count);
    widest_ = 0;
    QTextBlock block = doc->begin();
    heights_[0] = lay_out(block, &widths_[0]);
    widest_ = widths_[0];
    int number = 1;
    qint64 weight = weight_of(block);
    // The weight is tested before a line is laid out, so one very long line can take a turn past
    // the limit but is never split or skipped.
    for (block = block.next();
         block.isValid() && number < std::min(count, lines_at_a_time) && weight < weight_at_a_time;
         block = block.next(), ++number) {
        heights_[number] = lay_out(block, &widths_[number]);
        widest_ = std::max(widest_, widths_[number]);
        weight += weight_of(block);
    }
    next_to_lay_out_ = number;
    not_laid_out_ = count - number;
    std::fill(heights_.begin() + number, heights_.end(), heights_[0]);
    build_sums();
    // Recorded here alone. A later request for the whole text with an equal key then keeps the
    // heights, including those still waiting for the timer.
    laid_out_whole_ = whole_key_now();
    if (not_laid_out_ > 0)
        more_.start(0, this);
}

// A result of true tells the caller that heights may have moved, so that anything worked out from
// the sums before has to be worked out again.
bool win_xml_editor_layout::lay_out_now(const QTextBlock &block) const
{
    const int number = block.blockNumber();
    // The count is checked first because the width is looked up by block number, which may lie
    // outside the table in the middle of an edit.
    if (!current() || widths_[number] >= 0)
        return false;
    // Const for its callers: the places of the lines follow it.
    auto *self = const_cast<win_xml_editor_layout *>(this);
    const qint64 height = lay_out(block, &self->widths_[number]);
    self->add_height(number, height - heights_[number]);
    self->heights_[number] = height;
    self->widest_ = std::max(widest_, widths_[number]);
    --self->not_laid_out_;
    return true;
}

void win_xml_editor_layout::lay_out_more()
{
    const int count = heights_.size();
    const qint64 total = total_height_;
    int done = 0;
    qint64 weight = 0;
    // Lines may have been removed since the last run, so the remembered number is held within the
    // table.
    QTextBlock block = document()->findBlockByNumber(std::min(next_to_lay_out_, count - 1));
    // From where the last run stopped, round to the first line again.
    for (int seen = 0; not_laid_out_ > 0 && done < lines_at_a_time && weight < weight_at_a_time && seen <= count;
         ++seen) {
        if (!block.isValid())
            block = document()->begin();
        if (lay_out_now(block)) {
            ++done;
            weight += weight_of(block);
        }
        block = block.next();
    }
    next_to_lay_out_ = block.isValid() ? block.blockNumber() : 0;
    if (not_laid_out_ <= 0)
        more_.stop();
    // The size can grow or shrink with each turn as real heights replace the assumed ones, and the
    // signal goes out only on a real change.
    if (size() != reported_) {
        reported_ = size();
        emit documentSizeChanged(reported_);
    }
    // Lines of other heights than the first move the lines below them.
    if (total_height_ != total)
        emit update(QRectF(0, 0, qreal(INT_MAX), qreal(INT_MAX)));
}

void win_xml_editor_layout::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != more_.timerId()) {
        QAbstractTextDocumentLayout::timerEvent(event);
        return;
    }
    // Never in the middle of an edit; the lines go on at the next run.
    if (current())
        lay_out_more();
}

// Takes one of three ways: a text set whole, lines added at the end under an appending guard, or
// an edit, where the touched lines are laid out at once. Each leaves one table entry per block,
// and then the size and the area to repaint are sent out.
void win_xml_editor_layout::documentChanged(int from, int removed, int added)
{
    QTextDocument *doc = document();
    const int count = doc->blockCount();
    // A change at 0 that removes nothing and adds as many characters as the document has stands
    // for the whole text.
    const bool whole = heights_.isEmpty() || (from == 0 && removed == 0 && added == doc->characterCount());
    QRectF changed(0, 0, qreal(INT_MAX), qreal(INT_MAX));
    if (whole) {
        if (!(whole_key_now() == laid_out_whole_))
            lay_out_all();
    } else if (appending_ && count >= heights_.size()
               && from >= doc->findBlockByNumber(heights_.size() - 1).position()) {
        changed = add_at_end(heights_.size());
    } else {
        QTextBlock first = doc->findBlock(from);
        if (!first.isValid())
            first = doc->lastBlock();
        QTextBlock last = doc->findBlock(from + added);
        if (!last.isValid())
            last = doc->lastBlock();
        const int first_number = first.blockNumber();
        const int last_number = last.blockNumber();
        const int grown = count - heights_.size();
        const int last_old = last_number - grown;
        // The notice does not fit the lines known so far, so replacing a range would misplace
        // entries; everything is laid out again instead.
        if (last_old < first_number || last_old >= heights_.size()) {
            lay_out_all();
        } else {
            const qint64 top = margin() + height_above(first_number);
            QVector<qint64> heights(last_number - first_number + 1);
            QVector<qint64> widths(heights.size());
            bool narrower = false;
            qint64 old_height = 0;
            for (int i = first_number; i <= last_old; ++i) {
                old_height += heights_[i];
                // If a replaced line was as wide as the widest, the maximum may fall and has to be
                // searched for anew further down.
                narrower = narrower || widths_[i] == widest_;
                not_laid_out_ -= widths_[i] < 0;
            }
            // Keeps the timer's resume point on the same line: at 1000, an Enter further up moves
            // it to 1001.
            if (next_to_lay_out_ > first_number)
                next_to_lay_out_ = std::max(first_number, next_to_lay_out_ + grown);
            qint64 new_height = 0;
            int i = 0;
            // The results go into separate tables first, because the old heights are still needed
            // for the differences.
            for (QTextBlock block = first; i < heights.size(); block = block.next(), ++i) {
                heights[i] = lay_out(block, &widths[i]);
                new_height += heights[i];
            }
            // With an unchanged count, as in plain typing, each line costs a few tree nodes.
            // Otherwise the entries are exchanged and the sums rebuilt, which is linear but lays
            // out no other line.
            if (grown == 0) {
                for (i = 0; i < heights.size(); ++i) {
                    add_height(first_number + i, heights[i] - heights_[first_number + i]);
                    heights_[first_number + i] = heights[i];
                    widths_[first_number + i] = widths[i];
                }
            } else {
                heights_.remove(first_number, last_old - first_number + 1);
                widths_.remove(first_number, last_old - first_number + 1);
                heights_.insert(first_number, heights.size(), 0);
                widths_.insert(first_number, widths.size(), 0);
                std::copy(heights.cbegin(), heights.cend(), heights_.begin() + first_number);
                std::copy(widths.cbegin(), widths.cend(), widths_.begin() + first_number);
                build_sums();
            }
            if (narrower)
                widest_ = std::max(qint64(0), *std::max_element(widths_.cbegin(), widths_.cend()));
            for (const qint64 width : qAsConst(widths))
                widest_ = std::max(widest_, width);
            // Lines below keep their places unless the changed ones grew or shrank.
            const qint64 bottom = grown == 0 && new_height == old_height ? top + new_height : qint64(INT_MAX) * 64;
            changed = QRectF(0, from_64ths(top), qreal(INT_MAX), from_64ths(bottom - top));
        }
    }
    // While the lines of a text set whole are still being laid out, the
    // size goes out with the next of them (the colours of a page of lines
    // change it line by line), as the toolkit's layout does.
    if (size() != reported_ && (whole || appending_ || !more_.isActive())) {
        reported_ = size();
        emit documentSizeChanged(reported_);
    }
    emit update(changed);
}

// Counts waiting lines at their assumed height and leaves their widths out, so it is provisional
// until laid_out_whole() is true.
QSizeF win_xml_editor_layout::size() const
{
    const qint64 edges = 2 * margin();
    return QSizeF(from_64ths(edges + widest_), from_64ths(edges + total_height_));
}

QSizeF win_xml_editor_layout::documentSize() const
{
    return size();
}

int win_xml_editor_layout::pageCount() const
{
    return 1;
}

QRectF win_xml_editor_layout::frameBoundingRect(QTextFrame *frame) const
{
    if (frame != document()->rootFrame())
        return QRectF();
    return QRectF(QPointF(0, 0), size());
}

// The line is laid out before its rect is read, as a waiting line has no valid rect of its own.
// The rect is then moved from the layout's coordinates to the document's.
QRectF win_xml_editor_layout::blockBoundingRect(const QTextBlock &block) const
{
    if (document()->pageSize().isNull() || !block.isValid() || !block.isVisible())
        return QRectF();
    lay_out_now(block);
    place(block);
    const QTextLayout *layout = block.layout();
    QRectF rect = layout->boundingRect();
    rect.moveTopLeft(layout->position());
    return rect;
}

// Finds the line by the tree, then the character within it. An exact hit gives -1 unless the point
// lies on the text; a fuzzy one gives the nearest position, held within the document.
int win_xml_editor_layout::hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const
{
    const QTextDocument *doc = document();
    const int last_position = doc->rootFrame()->lastPosition();
    if (!current())
        return accuracy == Qt::ExactHit ? -1 : 0;
    // The toolkit's points are in 64ths too.
    const QPointF at(from_64ths(to_64ths(point.x())), from_64ths(to_64ths(point.y())));
    const qint64 y = to_64ths(at.y());
    enum { before, after, inside, exact } hit = before;
    int position = 0;
    QTextLayout *hit_layout = nullptr;
    if (y < 0 || y > to_64ths(size().height())) {
        // The toolkit walks every line from the first: all lie above a
        // point below them, none holds a point above them.
        if (y >= 0) {
            hit = after;
            const QTextBlock last = doc->lastBlock();
            // One past the last valid position on purpose: a last block at 90 of length 11 gives
            // 101, and the clamp at the end brings it to 100.
            position = last.position() + last.length();
        }
    } else {
        // A line laid out only now may be of another height than counted.
        int number = block_reaching(y);
        // Laying out the found line can change its height so that y falls into another one. The
        // search is repeated until it meets a line that was already laid out, which must happen as
        // each pass uses up a waiting line.
        while (number < heights_.size() && lay_out_now(doc->findBlockByNumber(number)))
            number = block_reaching(y);
        if (number >= heights_.size()) {
            const QTextBlock last = doc->lastBlock();
            position = last.position() + last.length();
            hit = after;
        } else {
            const QTextBlock block = doc->findBlockByNumber(number);
            place(block);
            QTextLayout *layout = block.layout();
            QRectF text_rect = layout->boundingRect();
            text_rect.translate(layout->position());
            position = block.position();
            if (at.y() < text_rect.top()) {
                hit = before;
            } else {
                const QPointF inner = at - layout->position();
                hit = inside;
                hit_layout = layout;
                int offset = 0;
                for (int i = 0; i < layout->lineCount(); ++i) {
                    const QTextLine line = layout->lineAt(i);
                    const QRectF line_rect = line.naturalTextRect();
                    // A block holds several lines when its text has line separators. A point
                    // between two of them takes the end of the upper or the start of the lower
                    // instead of a place inside a line.
                    if (line_rect.top() > inner.y()) {
                        offset = std::min(offset, line.textStart());
                    } else if (line_rect.bottom() <= inner.y()) {
                        offset = std::max(offset, line.textStart() + line.textLength());
                    } else {
                        if (line_rect.left() <= inner.x() && line_rect.right() >= inner.x())
                            hit = exact;
                        offset =
                            line.xToCursor(inner.x(), accuracy == Qt::ExactHit ? QTextLine::CursorOnCharacter
                                                                               : QTextLine::CursorBetweenCharacters);
                        break;
                    }
                }
                position += offset;
            }
        }
    }
    if (accuracy == Qt::ExactHit && hit != exact)
        return -1;
    // Text still being composed by an input method is not in the document but has positions in the
    // layout, so the upper bound grows by its length.
    int bound = last_position;
    if (hit_layout && !hit_layout->preeditAreaText().isEmpty())
        bound += hit_layout->preeditAreaText().length();
    return std::clamp(position, 0, std::max(0, bound));
}

void win_xml_editor_layout::draw(QPainter *painter, const PaintContext &context)
{
    if (!current())
        return;
    const QTextDocument *doc = document();
    const QSizeF frame = size();
    // A text narrower than the viewport is still clipped to the full viewport width, so that
    // full-width selections reach its edge.
    const qreal frame_width = viewport_ ? std::max(frame.width(), qreal(viewport_->width())) : frame.width();
    const qreal edge = from_64ths(margin());
    const QRectF frame_clip = QRectF(0, 0, frame_width, frame.height()).adjusted(edge, 0, -edge, 0);
    const bool clipped = context.clip.isValid();
    const QRectF clip = clipped ? (context.clip & frame_clip) : frame_clip;
    const int first = clipped ? block_reaching(to_64ths(context.clip.top())) : 0;
    if (first >= heights_.size())
        return;
    for (QTextBlock block = doc->findBlockByNumber(first); block.isValid(); block = block.next()) {
        // Laying out a line while painting can move the lines below it. Each is placed just after
        // its turn comes, from the sums as they are by then, so no gap or overlap appears.
        lay_out_now(block);
        place(block);
        QTextLayout *layout = block.layout();
        const QRectF rect = layout->boundingRect().translated(layout->position());
        if (clipped && rect.top() > context.clip.bottom())
            break;
        // The first line was chosen by its counted height and may end above the clip once its real
        // height is known.
        if (clipped && rect.bottom() < context.clip.y())
            continue;

        const int block_position = block.position();
        const int block_length = block.length();
        QVector<QTextLayout::FormatRange> selections;
        for (const Selection &range : context.selections) {
            const int start = range.cursor.selectionStart() - block_position;
            const int end = range.cursor.selectionEnd() - block_position;
            // Offsets are relative to the block and may reach beyond it. For a block at 100 of
            // length 11, a selection from 95 to 105 gives -5 to 5 and is kept, while one that ends
            // at 100 gives an end of 0 and is dropped.
            if (start < block_length && end > 0 && end > start) {
                QTextLayout::FormatRange part;
                part.start = start;
                part.length = end - start;
                part.format = range.format;
                selections.append(part);
            } else if (!range.cursor.hasSelection() && range.format.hasProperty(QTextFormat::FullWidthSelection)
                       && block.contains(range.cursor.position())) {
                // A whole line marked by a position in it, its line end included.
                const QTextLine line = layout->lineForTextPosition(range.cursor.position() - block_position);
                QTextLayout::FormatRange part;
                part.start = line.textStart();
                part.length = line.textLength();
                // The block length includes the separator: a line of 10 characters in a block of
                // length 11 is widened to 11. A line followed by another in the same block is not.
                if (part.start + part.length == block_length - 1)
                    ++part.length;
                part.format = range.format;
                selections.append(part);
            }
        }

        const QPen old_pen = painter->pen();
        painter->setPen(context.palette.color(QPalette::Text));
        // The offset is zero because place() has already put the document position into the
        // layout.
        layout->draw(painter, QPointF(), selections, clip);
        const int cursor = context.cursorPosition;
        if ((cursor >= block_position && cursor < block_position + block_length)
            || (cursor < -1 && !layout->preeditAreaText().isEmpty())) {
            // Values below -1 mean a cursor inside the composed text: -2 is its start and -5 is
            // three characters further. A value of -1 draws no cursor.
            const int in_block = cursor < -1 ? layout->preeditAreaPosition() - (cursor + 2) : cursor - block_position;
            layout->drawCursor(painter, QPointF(), in_block, cursor_width_);
        }
        painter->setPen(old_pen);
    }
}
