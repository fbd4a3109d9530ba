#pragma once
// Colours a stored file's XML text block by block (one line each): the
// element names of the stored formats in dark blue bold, quoted values of
// letters, digits, blanks, commas, hyphens and full stops in dark green.
// Only the blocks of the shown range are coloured (all of them until a range
// is set): colouring a text of millions of lines at once takes longer than
// the rest of its loading, for lines nobody looks at.

#include <QRegExp>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QVector>

#include <climits>

class QTextDocument;

class Highlighter : public QSyntaxHighlighter {
    Q_OBJECT

public:
    explicit Highlighter(QTextDocument *parent);

    struct highlight_rule {
        QRegExp pattern;
        QTextCharFormat format;
    };
    // Applied in this order, a later rule's format replacing an earlier one's.
    QVector<highlight_rule> rules;

    // Colours only the blocks first to last (block numbers) from now on.
    // The blocks already coloured keep their colours; the caller colours
    // the ones that come into the range (rehighlightBlock).
    void set_shown_blocks(int first, int last);

    // While one exists, changes of the document pass the highlighter by: a
    // text set whole makes blocks that need no colours, and the toolkit's
    // highlighter would otherwise give every one of them a layout of its
    // own (about 260 bytes a line, over 100 MiB for a text of 400,000
    // lines) only to find nothing to colour.
    class pause {
    public:
        explicit pause(Highlighter *highlighter);
        ~pause();
        pause(const pause &) = delete;
        pause &operator=(const pause &) = delete;

    private:
        Highlighter *highlighter_;
        bool paused_ = false;
    };

protected:
    void highlightBlock(const QString &text) override;

private:
    int first_shown = 0;
    int last_shown = INT_MAX;
};
