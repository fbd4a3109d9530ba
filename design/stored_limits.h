#pragma once
// The values a stored file may hold where the program later divides by them,
// loops over them or adds them to coordinates. The reader refuses a file
// outside these ranges; the writer refuses to save a document that holds
// such a value, so that it never writes a file it cannot read back.

#include <QtGlobal>

// Coordinates and sizes: every point, width, height, drill, pen width and
// spacing, so that sums of two stay within 32 bits.
constexpr qint64 stored_coordinate_limit = qint64(1) << 30;
constexpr bool coordinate_in_range(qint64 v)
{
    return v >= -stored_coordinate_limit && v <= stored_coordinate_limit;
}

// Text heights as the font input offers them.
constexpr int text_height_min = 2;
constexpr int text_height_max = 100;
// Page width and height as the page input offers them.
constexpr qint32 page_size_min = 1000;
constexpr qint32 page_size_max = 10000000;
// Ground-plane hatch grid (10 to 50 thou), spacing and style as the object
// dialog offers them.
constexpr qint32 plane_grid_min = 1000;
constexpr qint32 plane_grid_max = 5000;
constexpr qint32 plane_spacing_max = 1000000;
constexpr int plane_style_max = 2;
// Parts of a schematic symbol.
constexpr int part_count_min = 1;
constexpr int part_count_max = 16;
