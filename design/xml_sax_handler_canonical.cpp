// The file reader's way through a text in the writer's own form: the tags
// are found by canonical_line_scanner and handed, as the XML parser would
// hand them, to the same element handlers. The whole text is looked at
// before anything is handled, so a text that is not canonical reaches the
// parser from its start with nothing built.

#include <vector>

#include "design/canonical_line_scanner.h"
#include "design/element_attributes.h"
#include "design/xml_sax_handler.h"

QT_WARNING_DISABLE_DEPRECATED

namespace {

// Element names as shared texts, each made once per read (a stored text
// uses a few dozen).
class name_texts {
public:
    const QString &text(const canonical_line_scanner::span &s)
    {
        for (const entry &e : entries) {
            if (e.bytes == s)
                return e.text;
        }
        entries.push_back({s, QString::fromLatin1(s.begin, s.size)});
        return entries.back().text;
    }

private:
    struct entry {
        canonical_line_scanner::span bytes;
        QString text;
    };
    std::vector<entry> entries;
};

}  // namespace

bool xml_sax_handler::read_canonical_text()
{
    if (!canonical_line_scanner::whole_text_canonical(text_buffer))
        return false;
    canonical_line_scanner scanner(text_buffer);
    name_texts names;
    const element_attributes attributes(scanner.attributes);
    const QString none;
    for (;;) {
        const canonical_line_scanner::token token = scanner.next();
        if (token != canonical_line_scanner::start_tag && token != canonical_line_scanner::end_tag)
            break;
        line_number = scanner.line;
        const QString &name = names.text(scanner.name);
        bool ok;
        if (token == canonical_line_scanner::start_tag) {
            ok = start_element(name, attributes);
            if (ok && scanner.empty_element)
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
    return true;
}
