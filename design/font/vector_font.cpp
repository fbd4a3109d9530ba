/*
 * Fills the shared glyph table from a folder, taking each glyph's key from its file name.
 */
#include "design/font/vector_font.h"

#include <QDir>
#include <QFileInfo>

#include "design/font/glyph_file.h"
#include "design/program/program_state.h"

QHash<qint32, char_symbol> vector_font;

void load_vector_font()
{
    const QFileInfoList files = QDir(vector_font_dir).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &info : files) {
        char_symbol glyph;
        // "0041.chr" gives 65; "41.chr" sorts after it and would replace it.
        glyph.code = static_cast<qint32>(info.completeBaseName().toInt(nullptr, 16));
        if (read_glyph_file(nullptr, info.filePath(), glyph, 0))
            vector_font.insert(glyph.code, glyph);
    }
}
