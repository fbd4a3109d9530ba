#pragma once
// Colours a stored file's XML text block by block (one line each): the
// element names of the stored formats in dark blue bold, quoted values of
// letters, digits, blanks, commas, hyphens and full stops in dark green.

#include <QRegExp>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QVector>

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

protected:
    void highlightBlock(const QString &text) override;
};
