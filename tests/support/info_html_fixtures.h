#pragma once
// Info note HTML shared by the tests and the benchmarks: it needs Qt Core
// alone.

#include <QString>

// An Info note's HTML of a bordered table of the rows and columns, each cell
// holding its place ("R2 C3").
QString html_table_of(int rows, int columns);
