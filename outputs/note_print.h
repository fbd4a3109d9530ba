#pragma once
// An Info document printed: the pages QTextDocument::print makes, with less
// work. The text document prints a copy of itself laid out for the printer:
// making the copy lays the note itself out for its view to its end, the copy
// is laid out in part for the view's page size before it gets its margins
// and the printer's, and every line is shaped again as it is drawn. Here the
// note is copied without laying it out, the copy gets its paint device,
// margins and page size before its first layout, and keeps the glyphs of
// its layout for the drawing (memory of the order of the note's text a
// few times over, for the print's time): every page is drawn as the text
// document draws it (the margins of 2 cm, the page numbers, the range of
// pages the printer asks for).

class QPrinter;
class QTextDocument;

// Prints the document on the printer as QTextDocument::print prints it; a
// document laid out in pages of its own (a page size of a finite height) is
// printed by QTextDocument::print itself.
void print_text_document(const QTextDocument &document, QPrinter &printer);
