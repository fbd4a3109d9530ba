#pragma once
// The tags of a text in the writer's own form, found once: the look at the
// whole text that decides whether it is canonical keeps where each tag's
// name is, its line and the sizes of its attributes' names and values, and
// the read then takes the tags from there without scanning the text again.
// A tag handed out is the one canonical_line_scanner::next() gave.

#include <QByteArray>
#include <vector>

#include "design/program/large_page_allocator.h"
#include "design/stored/canonical_line_scanner.h"

class canonical_tags {
public:
    // Scans the whole text and keeps its tags; false when it is not
    // canonical (nothing is then kept).
    bool record(const QByteArray &text);
    // The next tag of the text recorded last, false after the last one.
    bool next();

    // What the record found of the text's shape, before any tag is taken:
    // the number of start tags standing right in the root; the places among
    // the tags of the root's first count children, fewer where the root has
    // fewer before the first start tag of an element nested deeper than
    // depth_max.
    qint64 root_children() const { return root_children_; }
    std::vector<quint32> first_root_children(qint64 count, int depth_max) const;
    canonical_line_scanner::span tag_name(quint32 at) const
    {
        return {text_ + tags_[at].name_at, int(tags_[at].name_size)};
    }
    int tag_line(quint32 at) const { return tags_[at].line; }

    canonical_line_scanner::span name;
    std::vector<canonical_line_scanner::attribute> attributes;
    bool start = false;          // a start tag, else an end tag
    bool empty_element = false;  // a start tag closed by "/>"
    int line = 1;

private:
    struct tag {
        quint32 name_at;  // from the start of the text
        quint32 name_size;
        qint32 line;
        quint32 attribute_count;
        bool start;
        bool empty;
    };
    // The top bit of a value's size: the value holds an entity or a line feed.
    static constexpr quint32 not_as_is = 0x80000000u;
    struct sizes {
        quint32 name;
        quint32 value;
    };
    const char *text_ = nullptr;
    // Tens of megabytes for a large file, written as they grow: in large pages.
    std::vector<tag, large_page_allocator<tag>> tags_;
    std::vector<sizes, large_page_allocator<sizes>> sizes_;
    qint64 root_children_ = 0;
    size_t next_tag_ = 0;
    size_t next_sizes_ = 0;
};
