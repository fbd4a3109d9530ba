#include "design/stored/canonical_tags.h"

bool canonical_tags::record(const QByteArray &text)
{
    // The storage of the last text is kept for the next one.
    tags_.clear();
    sizes_.clear();
    root_children_ = 0;
    next_tag_ = 0;
    next_sizes_ = 0;
    text_ = text.constData();
    canonical_line_scanner scanner(text);
    for (;;) {
        const canonical_line_scanner::token t = scanner.next();
        if (t != canonical_line_scanner::start_tag && t != canonical_line_scanner::end_tag) {
            if (t == canonical_line_scanner::finished) {
                root_children_ = scanner.root_children;
                return true;
            }
            tags_.clear();
            sizes_.clear();
            return false;
        }
        tags_.push_back({quint32(scanner.name.begin - text_), quint32(scanner.name.size), qint32(scanner.line),
                         quint32(scanner.attributes.size()), t == canonical_line_scanner::start_tag,
                         scanner.empty_element});
        for (const canonical_line_scanner::attribute &a : scanner.attributes)
            sizes_.push_back({quint32(a.name.size), quint32(a.value.size) | (a.as_is ? 0u : not_as_is)});
    }
}

bool canonical_tags::next()
{
    if (next_tag_ == tags_.size())
        return false;
    const tag &t = tags_[next_tag_++];
    const char *p = text_ + t.name_at;
    name.begin = p;
    name.size = int(t.name_size);
    p += t.name_size;
    start = t.start;
    empty_element = t.empty;
    line = t.line;
    attributes.resize(t.attribute_count);
    // As the scanner read them: blanks, the name, '=' and a quote, the
    // value, the quote.
    for (canonical_line_scanner::attribute &a : attributes) {
        const sizes &s = sizes_[next_sizes_++];
        // The blanks are a blank or a tab: nothing else below a name's first byte.
        while (uchar(*p) <= ' ')
            ++p;
        a.name.begin = p;
        a.name.size = int(s.name);
        p += s.name + 2;
        a.value.begin = p;
        a.value.size = int(s.value & ~not_as_is);
        a.as_is = !(s.value & not_as_is);
        p += a.value.size + 1;
    }
    return true;
}

std::vector<quint32> canonical_tags::first_root_children(qint64 count, int depth_max) const
{
    // The tags in order, as deep as the elements they stand in.
    std::vector<quint32> children;
    int depth = 0;
    for (size_t at = 0; at < tags_.size() && qint64(children.size()) < count; ++at) {
        const tag &t = tags_[at];
        if (!t.start) {
            --depth;
            continue;
        }
        if (depth >= depth_max)
            break;
        if (depth == 1)
            children.push_back(quint32(at));
        if (!t.empty)
            ++depth;
    }
    return children;
}
