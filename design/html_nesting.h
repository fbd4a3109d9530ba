#pragma once
// Bounds on the nesting of HTML before it reaches a QTextDocument, whose
// layout of nested tables doubles in time with each level. The tags are
// read the way the text document's own HTML parser reads them, with its
// rules for elements that close others (a cell closes the cell before it, a
// paragraph does not hold a paragraph, ...), so that the depth counted here
// is the depth the document is built with.

#include <QString>

// The HTML with every block element (table, row, cell, division, list,
// list item, quotation, paragraph, heading ...) that would stand deeper
// than depth_max block elements taken out, start and end tag alike, each
// tag replaced by a blank: its text stays where it was, in the innermost
// block that is kept. Everything else is left as it stands. Past a few
// hundred open elements of any kind every further tag is taken out.
QString flatten_html_nesting(const QString &html, int depth_max);

// The HTML with every tag replaced by a blank: only its text is left.
QString html_text_only(const QString &html);
