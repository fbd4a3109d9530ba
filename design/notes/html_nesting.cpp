#include "design/notes/html_nesting.h"

#include <QVector>

#include <algorithm>
#include <vector>

#include "design/notes/html_table_grid.h"
#include "design/notes/html_tag_reader.h"

namespace {

// A piece of the HTML replaced: by a blank, or by a number.
struct html_edit {
    int begin;
    int end;
    int number = -1;  // a blank when negative
};

// A table kept, with its cells' span attributes.
struct table_record {
    html_table_rows rows;
    QVector<QVector<QVector<html_parse::tag_reader::span_attribute>>> attributes;  // by row and cell
};

QString apply_edits(const QString &html, std::vector<html_edit> &edits)
{
    if (edits.empty())
        return html;
    // In the order of the text, but for the spans' numbers added last.
    const auto before = [](const html_edit &a, const html_edit &b) { return a.begin < b.begin; };
    if (!std::is_sorted(edits.begin(), edits.end(), before))
        std::stable_sort(edits.begin(), edits.end(), before);
    QString out;
    out.reserve(html.size());
    int copied = 0;
    for (const html_edit &e : edits) {
        out += html.midRef(copied, e.begin - copied);
        if (e.number < 0)
            out += QLatin1Char(' ');
        else
            out += QString::number(e.number);
        copied = e.end;
    }
    out += html.midRef(copied);
    return out;
}

// The span edits that fit the tables into what is left of the cells;
// false when a table does not fit even with every span 1.
bool fit_tables(QVector<table_record> &tables, qint64 cells_max, std::vector<html_edit> &edits, bool &clamped)
{
    qint64 left = cells_max;
    for (table_record &table : tables) {
        const html_table_rows stored = table.rows;
        if (!fit_table_spans(table.rows, left))
            return false;
        left -= html_table_grid_size(table.rows, left);
        for (int r = 0; r < table.rows.size(); ++r) {
            for (int c = 0; c < table.rows.at(r).size(); ++c) {
                const html_table_cell now = table.rows.at(r).at(c);
                const html_table_cell was = stored.at(r).at(c);
                if (now.colspan == was.colspan && now.rowspan == was.rowspan)
                    continue;
                clamped = true;
                for (const html_parse::tag_reader::span_attribute &a : table.attributes.at(r).at(c))
                    edits.push_back({a.value_begin, a.value_end, a.column ? now.colspan : now.rowspan});
            }
        }
    }
    return true;
}

// The cells of the tables with every span 1: each row as wide as the
// widest of its table.
qint64 cells_without_spans(const QVector<table_record> &tables)
{
    qint64 cells = 0;
    for (const table_record &table : tables) {
        int widest = 0;
        for (const QVector<html_table_cell> &row : table.rows)
            widest = qMax(widest, row.size());
        cells += qint64(widest) * table.rows.size();
    }
    return cells;
}

}  // namespace

namespace {

// One bound's count: what was kept, what the text asks for (kept or not)
// and whether the bound was passed.
struct bound_count {
    qint64 kept = 0;
    qint64 asked = 0;
    bool over = false;

    // One more of these that is taken out once past max: true when it is.
    bool add_one(qint64 max)
    {
        ++asked;
        if (++kept <= max)
            return false;
        over = true;
        return true;
    }

    // n more asked by an element that is kept only when every bound it
    // meets lets it: true when this one does not.
    bool ask(qint64 n, qint64 max)
    {
        asked += n;
        const bool too_many = kept + n > max;
        over = over || too_many;
        return too_many;
    }

    qint64 reported() const { return over ? asked : 0; }
};

// Where the parser puts a start tag: under the open element parent (-1:
// at the top), with implied elements made first (1: a table, 2: a table
// and a row).
struct placement {
    int parent = -1;
    int implied = 0;
};

// One pass of bound_html_work over a text: the elements open as the
// parser has them, the counts against each bound, the tables kept and the
// edits that take out what passes a bound.
class html_work_pass {
public:
    html_work_pass(const QString &html, const html_work_limits &limits) : html(html), limits(limits) {}

    void read_all();
    // False when the tables' cells alone are too many.
    bool fit_tables_in(bool &clamped) { return fit_tables(tables, limits.table_cells_max, edits, clamped); }
    void report_to(html_work_report &report, bool tables_fit, bool clamped) const;
    QString edited() { return apply_edits(html, edits); }

private:
    void take_out(const html_parse::tag_reader::tag &t) { edits.push_back({t.begin, t.end}); }
    void count_block(int begin, int end);
    void settle_line_feed(bool forgiven);
    void bound_text(int from, int to, bool before_tag);
    void end_tag(const html_parse::tag_reader::tag &t);
    void start_tag(const html_parse::tag_reader::tag &t);
    placement place(const html_parse::tag_reader::tag &t) const;
    bool passes_a_bound(const html_parse::tag_reader::tag &t, bool block, int implied);
    void keep(const html_parse::tag_reader::tag &t, const placement &at, bool block, bool parent_of_more);
    void note_table_entry(const html_parse::tag_reader::tag &t, int implied, int table);
    int table_below(int parent) const;
    int new_table();

    const QString &html;
    const html_work_limits &limits;
    html_parse::open_elements open;
    std::vector<html_edit> edits;
    QVector<table_record> tables;
    bound_count blocks, list_items, line_breaks, others;
    int deepest = 0;
    // Too many elements open at once: every tag from here on is taken out.
    bool strip = false;
    // A line feed right before a tag, as writers put one before each
    // paragraph, row and cell, is forgiven when that tag is an element
    // counted here (each element forgives one); before anything else it
    // counts as a block. Its place while the tag after it is read.
    int free_line_feed = -1;
};

void html_work_pass::read_all()
{
    html_parse::tag_reader reader(html);
    int pos = 0;
    int text_from = 0;
    html_parse::tag_reader::tag t;
    while (reader.next(pos, t)) {
        bound_text(text_from, t.begin, true);
        text_from = t.end;
        if (t.type == html_parse::tag_reader::other_markup || t.type == html_parse::tag_reader::end_tag || strip)
            settle_line_feed(false);
        if (t.type == html_parse::tag_reader::other_markup)
            continue;
        if (strip)
            take_out(t);
        else if (t.type == html_parse::tag_reader::end_tag)
            end_tag(t);
        else
            start_tag(t);
    }
    bound_text(text_from, html.size(), false);
}

void html_work_pass::count_block(int begin, int end)
{
    if (blocks.add_one(limits.blocks_max))
        edits.push_back({begin, end});
}

void html_work_pass::settle_line_feed(bool forgiven)
{
    if (free_line_feed >= 0 && !forgiven)
        count_block(free_line_feed, free_line_feed + 1);
    free_line_feed = -1;
}

// Characters of the text that end a line or may start a block: line feeds
// and paragraph separators (a block each in preformatted text), numeric
// references (which may stand for either), line separators.
void html_work_pass::bound_text(int from, int to, bool before_tag)
{
    for (int i = from; i < to; ++i) {
        const QChar c = html.at(i);
        if (c == QLatin1Char('\n') && before_tag && i == to - 1) {
            free_line_feed = i;
        } else if (c == QLatin1Char('\n') || c.unicode() == 0x2029) {
            count_block(i, i + 1);
        } else if (c.unicode() == 0x2028) {
            if (line_breaks.add_one(limits.line_breaks_max))
                edits.push_back({i, i + 1});
        } else if (c == QLatin1Char('&') && i + 1 < to && html.at(i + 1) == QLatin1Char('#')) {
            if (blocks.add_one(limits.blocks_max)) {
                const int semicolon = html.indexOf(QLatin1Char(';'), i);
                const int end = semicolon >= 0 && semicolon < to && semicolon - i <= 12 ? semicolon + 1 : i + 1;
                edits.push_back({i, end});
                i = end - 1;
            }
        }
    }
}

void html_work_pass::end_tag(const html_parse::tag_reader::tag &t)
{
    if (t.name.isEmpty() || html_parse::is_empty_element(t.name))
        return;
    const int i = open.nearest(t.name);
    if (i < 0)
        return;  // the parser passes over it
    if (open.list.at(i).dropped) {
        open.list.remove(i);
        take_out(t);
    } else {
        open.list.resize(i);
    }
}

void html_work_pass::start_tag(const html_parse::tag_reader::tag &t)
{
    const placement at = place(t);
    const bool block = html_parse::is_block(t.name);
    const bool parent_of_more = !t.closed && !html_parse::is_empty_element(t.name);
    const int depth = (at.parent >= 0 ? open.kept_blocks(at.parent) : 0) + at.implied + (block ? 1 : 0);
    const bool too_deep = block && depth > limits.depth_max;
    if (too_deep)
        deepest = qMax(deepest, open.all_blocks() + at.implied + 1);
    const bool over = passes_a_bound(t, block, at.implied);
    const bool kept = !(too_deep || over);
    settle_line_feed(kept);
    if (!kept) {
        take_out(t);
        if (parent_of_more)
            open.list.append({t.name, block, true});
    } else {
        keep(t, at, block, parent_of_more);
    }
    if (open.list.size() > html_open_elements_max)
        strip = true;
}

// Implied table and row for a cell or row outside any table, the parent's
// parent for a paragraph or list item in its own kind, then up to a parent
// that may hold it.
placement html_work_pass::place(const html_parse::tag_reader::tag &t) const
{
    placement at;
    at.parent = open.top_kept(open.list.size());
    if (t.name == QLatin1String("td") && !open.has_kept("table", at.parent))
        at.implied = 2;
    else if (t.name == QLatin1String("tr") && !open.has_kept("table", at.parent))
        at.implied = 1;
    if (at.implied)
        return at;
    if ((t.name == QLatin1String("p") || t.name == QLatin1String("li")) && at.parent >= 0
        && open.list.at(at.parent).tag == t.name)
        at.parent = open.top_kept(at.parent);
    while (at.parent >= 0 && !html_parse::allowed_in(t.name, open.list.at(at.parent).tag))
        at.parent = open.top_kept(at.parent);
    return at;
}

// What the element costs the document, beside its depth: true when that
// passes a bound.
bool html_work_pass::passes_a_bound(const html_parse::tag_reader::tag &t, bool block, int implied)
{
    bool over = false;
    if (block || t.name == QLatin1String("hr"))
        over = blocks.ask(1 + implied, limits.blocks_max);
    else if (t.name == QLatin1String("br"))
        over = line_breaks.ask(1, limits.line_breaks_max);
    else
        over = others.ask(1, limits.others_max);
    if (t.name == QLatin1String("li"))
        over = list_items.ask(1, limits.list_items_max) || over;
    return over;
}

void html_work_pass::keep(const html_parse::tag_reader::tag &t, const placement &at, bool block, bool parent_of_more)
{
    if (block || t.name == QLatin1String("hr"))
        blocks.kept += 1 + at.implied;
    else if (t.name == QLatin1String("br"))
        ++line_breaks.kept;
    else
        ++others.kept;
    list_items.kept += t.name == QLatin1String("li");
    int table = table_below(at.parent);
    open.list.resize(at.parent + 1);
    if (at.implied >= 1) {
        table = new_table();
        open.list.append({QStringLiteral("table"), true, false, table});
    }
    if (at.implied == 2)
        open.list.append({QStringLiteral("tr"), true, false});
    if (t.name == QLatin1String("table"))
        table = new_table();
    note_table_entry(t, at.implied, table);
    if (parent_of_more)
        open.list.append({t.name, block, false, t.name == QLatin1String("table") ? table : -1});
}

// A row (also one implied by a cell) or a cell kept in the table.
void html_work_pass::note_table_entry(const html_parse::tag_reader::tag &t, int implied, int table)
{
    if (table < 0)
        return;
    if (t.name == QLatin1String("tr") || implied == 2) {
        tables[table].rows.append(QVector<html_table_cell>());
        tables[table].attributes.append(QVector<QVector<html_parse::tag_reader::span_attribute>>());
    }
    if (html_parse::is_cell(t.name) && !tables.at(table).rows.isEmpty()) {
        html_table_cell cell;
        for (const html_parse::tag_reader::span_attribute &a : t.spans)
            (a.column ? cell.colspan : cell.rowspan) = a.value;
        tables[table].rows.last().append(cell);
        tables[table].attributes.last().append(t.spans);
    }
}

// The table a row or cell placed under parent belongs to: the nearest
// table kept at or below it.
int html_work_pass::table_below(int parent) const
{
    for (int i = parent; i >= 0; --i) {
        if (!open.list.at(i).dropped && open.list.at(i).table >= 0)
            return open.list.at(i).table;
    }
    return -1;
}

int html_work_pass::new_table()
{
    tables.append(table_record());
    return tables.size() - 1;
}

void html_work_pass::report_to(html_work_report &report, bool tables_fit, bool clamped) const
{
    report.depth = qMax(report.depth, deepest);
    report.blocks = qMax(report.blocks, blocks.reported());
    report.list_items = qMax(report.list_items, list_items.reported());
    report.line_breaks = qMax(report.line_breaks, line_breaks.reported());
    report.others = qMax(report.others, others.reported());
    report.too_many_open = report.too_many_open || strip;
    if (tables_fit) {
        report.spans_clamped = report.spans_clamped || clamped;
    } else {
        report.table_cells = cells_without_spans(tables);
        report.tables = tables.size();
    }
}

}  // namespace

QString bound_html_work(const QString &html, const html_work_limits &limits, html_work_report *report)
{
    html_work_pass pass(html, limits);
    pass.read_all();
    bool clamped = false;
    const bool tables_fit = pass.fit_tables_in(clamped);
    if (report)
        pass.report_to(*report, tables_fit, clamped);
    if (!tables_fit) {
        // The tables' cells alone are too many: only the text is kept.
        return bound_html_work(html_text_only(html), limits, report);
    }
    return pass.edited();
}

QString flatten_html_nesting(const QString &html, int depth_max)
{
    html_work_limits limits;
    limits.depth_max = depth_max;
    return bound_html_work(html, limits);
}

QString html_text_only(const QString &html)
{
    html_parse::tag_reader reader(html);
    QString out;
    int copied = 0;
    int pos = 0;
    html_parse::tag_reader::tag t;
    while (reader.next(pos, t)) {
        out += html.midRef(copied, t.begin - copied);
        out += QLatin1Char(' ');
        copied = t.end;
    }
    out += html.midRef(copied);
    return out;
}
