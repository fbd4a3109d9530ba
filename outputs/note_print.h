#pragma once
// An Info document printed: the pages QTextDocument::print makes, made with
// one layout of the document. The text document prints a copy of itself,
// laid out for the printer; before it takes the printer's page size it
// lays the copy out for the screen's page size, and again when it gets its
// margins, the whole note each time. Here the copy gets its paint device,
// margins and page size before its first layout, so it is laid out once,
// as the last of those layouts lays it out: every page is drawn as the
// text document draws it (the margins of 2 cm, the page numbers, the range
// of pages the printer asks for).

class QPrinter;
class QTextDocument;

// Prints the document on the printer as QTextDocument::print prints it; a
// document laid out in pages of its own (a page size of a finite height) is
// printed by QTextDocument::print itself.
void print_text_document(const QTextDocument &document, QPrinter &printer);
