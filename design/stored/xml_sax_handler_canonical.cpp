// The file reader's way through a text in the writer's own form: the tags
// are found by canonical_line_scanner and handed, as the XML parser would
// hand them, to the same element handlers. The whole text is looked at
// before anything is handled, so a text that is not canonical reaches the
// parser from its start with nothing built; what that look found of each
// tag is kept (canonical_tags), so the text is scanned once.

#include <QScopedValueRollback>
#include <algorithm>
#include <iterator>
#include <vector>

#include "design/stored/canonical_line_scanner.h"
#include "design/stored/canonical_tags.h"
#include "design/stored/element_attributes.h"
#include "design/stored/project_document_count.h"
#include "design/stored/xml_sax_handler.h"

QT_WARNING_DISABLE_DEPRECATED

namespace {

// Element names as shared texts, each made once per read (a stored text
// uses a few dozen). The entry last found for a name of a size and first
// and last letter is asked first: most names then take one comparison.
class name_texts {
public:
    name_texts() { std::fill(std::begin(last_found), std::end(last_found), -1); }

    const QString &text(const canonical_line_scanner::span &s)
    {
        // A name has at least one character.
        const unsigned slot =
            (unsigned(s.size) * 5u + uchar(s.begin[0]) * 3u + uchar(s.begin[s.size - 1])) % slot_count;
        const int guess = last_found[slot];
        if (guess >= 0 && entries[size_t(guess)].bytes == s)
            return entries[size_t(guess)].text;
        int found = -1;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].bytes == s) {
                found = int(i);
                break;
            }
        }
        if (found < 0) {
            found = int(entries.size());
            entries.push_back({s, QString::fromLatin1(s.begin, s.size)});
        }
        last_found[slot] = found;
        return entries[size_t(found)].text;
    }

private:
    struct entry {
        canonical_line_scanner::span bytes;
        QString text;
    };
    static constexpr unsigned slot_count = 64;
    std::vector<entry> entries;
    int last_found[slot_count];
};

}  // namespace

xml_sax_handler::canonical_read xml_sax_handler::read_canonical_text(stored_text_refusal &refusal)
{
    // The tags' storage is kept from one read to the next (a read within a
    // read has its own).
    static canonical_tags kept;
    static bool kept_in_use = false;
    canonical_tags own;
    canonical_tags &tags = kept_in_use ? own : kept;
    const QScopedValueRollback<bool> in_use(kept_in_use, true);
    if (!tags.record(text_buffer))
        return not_canonical;
    if (!importing && find_documents_beyond_limit(tags, refusal))
        return canonical_refused;
    name_texts names;
    const element_attributes attributes(tags.attributes);
    const QString none;
    while (tags.next()) {
        line_number = tags.line;
        const QString &name = names.text(tags.name);
        bool ok;
        if (tags.start) {
            ok = start_element(name, attributes);
            if (ok && tags.empty_element)
                ok = endElement(none, none, name);
        } else {
            ok = endElement(none, none, name);
        }
        if (!ok) {
            // As the parser stops at a refused element, with its message.
            fatalError(QXmlParseException(errorString()));
            break;
        }
    }
    return canonical_handled;
}
