#pragma once
// The two printers of the run, one for paper and one for PDF files, made
// in high resolution the first time a print needs them and kept, so that
// paper format, orientation and printer choice carry over from one print to
// the next. They go when the application object goes.

class QPrinter;

QPrinter *paper_printer();
QPrinter *pdf_printer();
