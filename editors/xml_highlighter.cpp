// The XML text highlighter.

#include "editors/xml_highlighter.h"

#include <QTextDocument>

Highlighter::Highlighter(QTextDocument *parent) : QSyntaxHighlighter(parent)
{
    QTextCharFormat keyword_format;
    keyword_format.setForeground(QColor(Qt::darkBlue));
    keyword_format.setFontWeight(QFont::Bold);
    static const char *const keywords[] = {"power",
                                           "document",
                                           "value",
                                           "ident",
                                           "ellipse",
                                           "rectangle",
                                           "text",
                                           "polygon",
                                           "polyline",
                                           "wire",
                                           "via",
                                           "pad",
                                           "port",
                                           "pin",
                                           "partpin",
                                           "node",
                                           "footprint",
                                           "symbol",
                                           "object",
                                           "ardvinpcbsymbol",
                                           "ardvinschsymbol",
                                           "ardvinproject"};
    // The word boundaries keep pin from matching inside partpin.
    for (const char *word : keywords) {
        const QRegExp pattern(QStringLiteral("\\b%1\\b").arg(QLatin1String(word)), Qt::CaseSensitive, QRegExp::RegExp);
        rules.append({pattern, keyword_format});
    }
    // This rule comes last, so a keyword inside quotes ends up green and not bold. The character
    // class holds no quotation mark, so a="1" b="2" gives two matches, not one long one.
    QTextCharFormat quotation_format;
    quotation_format.setForeground(QColor(Qt::darkGreen));
    // ".-," is the range from the comma to the full stop: comma, hyphen and full stop.
    rules.append(
        {QRegExp(QStringLiteral("\"[a-zA-Z0-9 .-,]*\""), Qt::CaseSensitive, QRegExp::RegExp), quotation_format});
}

void Highlighter::set_shown_blocks(int first, int last)
{
    first_shown = first;
    last_shown = last;
}

// The toolkit's highlighter follows its document through this slot.
Highlighter::pause::pause(Highlighter *highlighter) : highlighter_(highlighter)
{
    // disconnect returns true only if it removed a connection. A second pause inside the first
    // therefore leaves paused_ false, and only the outer one connects again.
    if (QTextDocument *document = highlighter_->document())
        paused_ = QObject::disconnect(document, SIGNAL(contentsChange(int, int, int)), highlighter_,
                                      SLOT(_q_reformatBlocks(int, int, int)));
}

Highlighter::pause::~pause()
{
    // Connecting without this check could run the slot twice for each change. Changes made during
    // the pause are not replayed, and the highlighter must outlive the pause and keep its
    // document.
    if (paused_)
        QObject::connect(highlighter_->document(), SIGNAL(contentsChange(int, int, int)), highlighter_,
                         SLOT(_q_reformatBlocks(int, int, int)));
}

void Highlighter::highlightBlock(const QString &text)
{
    const int number = currentBlock().blockNumber();
    // The base class begins each call with no formats, so returning here leaves the block plain,
    // even one that was coloured before.
    if (number < first_shown || number > last_shown)
        return;
    for (highlight_rule &rule : rules) {
        int index = rule.pattern.indexIn(text);
        while (index >= 0) {
            // matchedLength belongs to the latest indexIn of this pattern, so it is read before
            // the next search. The search moves on by that length, so a rule that could match
            // empty text would never leave this loop; the shortest match here is a pair of quotes,
            // 2 characters.
            const int length = rule.pattern.matchedLength();
            setFormat(index, length, rule.format);
            index = rule.pattern.indexIn(text, index + length);
        }
    }
}
