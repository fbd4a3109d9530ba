#include "design/info_html.h"

#include <QFont>
#include <QImage>
#include <QSet>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFormat>
#include <QTextFrame>
#include <QUrl>
#include <QVector>

#include "design/html_nesting.h"
#include "design/stored_limits.h"
#include "design/text_block_split.h"

namespace {

struct named_resource {
    int type;
    QUrl url;
};

// Parses HTML without loading anything, and records what it asked for.
class recording_document : public QTextDocument {
public:
    QVector<named_resource> asked;

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        if (name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0)
            return QTextDocument::loadResource(type, name);
        asked.append({type, name});
        return QVariant();
    }
};

// An empty stand-in. An image must not be null: for a null one the text
// layout would load the named file itself.
QVariant empty_resource(int type)
{
    if (type == QTextDocument::ImageResource) {
        QImage blank(1, 1, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        return blank;
    }
    return QString();
}

// The depth of the frames (tables among them) under frame, itself counted.
int frame_depth(const QTextFrame *frame)
{
    int deepest = 0;
    for (const QTextFrame *child : frame->childFrames())
        deepest = qMax(deepest, frame_depth(child));
    return deepest + 1;
}

// Enters a stand-in for every resource the stored HTML names into the
// document; answers the HTML to set, flattened where it nests too deep.
QString prepare_info_document(QTextDocument *document, const QString &stored_html)
{
    html_work_limits limits;
    limits.depth_max = info_html_depth_max;
    limits.blocks_max = info_html_blocks_max;
    limits.list_items_max = info_html_list_items_max;
    limits.line_breaks_max = info_html_line_breaks_max;
    limits.others_max = info_html_others_max;
    limits.table_cells_max = info_html_table_cells_max;
    QString html = bound_html_work(stored_html, limits);
    recording_document scratch;
    scratch.setHtml(html);
    // A table takes three levels (table, row, cell). Should its tables
    // still nest deeper than that allows (the parser went its own way),
    // only the text is kept.
    if (frame_depth(scratch.rootFrame()) - 1 > info_html_depth_max / 3) {
        html = html_text_only(html);
        scratch.asked.clear();
        scratch.setHtml(html);
    }
    // Parsing asks for style sheets; images and backgrounds are only asked
    // for when laid out or painted (and then read straight from the file
    // when no resource stands in), so they are taken from the formats. The
    // scratch document is never laid out.
    QVector<named_resource> names = scratch.asked;
    const QVector<QTextFormat> formats = scratch.allFormats();
    for (const QTextFormat &format : formats) {
        if (format.isImageFormat())
            names.append({QTextDocument::ImageResource, QUrl(format.toImageFormat().name())});
        if (format.hasProperty(QTextFormat::BackgroundImageUrl))
            names.append({QTextDocument::ImageResource, QUrl(format.stringProperty(QTextFormat::BackgroundImageUrl))});
    }
    for (const named_resource &r : names) {
        if (r.url.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0)
            continue;
        document->addResource(r.type, r.url, empty_resource(r.type));
        if (r.type != QTextDocument::ImageResource)
            continue;
        // On high-density screens the layout first looks for "name@2x.png"
        // up to "@9x" beside a file image.
        QString file = r.url.scheme() == QLatin1String("file") ? r.url.toLocalFile() : r.url.toString();
        int dot = file.lastIndexOf(QLatin1Char('.'));
        if (dot < 0)
            dot = file.size();
        for (int n = 2; n <= 9; ++n) {
            const QString variant = file.left(dot) + QStringLiteral("@%1x").arg(n) + file.mid(dot);
            document->addResource(r.type, QUrl(variant), empty_resource(r.type));
        }
    }
    return html;
}

}  // namespace

void set_info_html(QTextEdit *editor, const QString &html)
{
    editor->setHtml(prepare_info_document(editor->document(), html));
    split_long_blocks(editor->document(), info_html_block_length_max);
}

QFont info_document_font()
{
    return QFont(QStringLiteral("Arial"), 12, QFont::Normal, false);
}

QString stored_info_html(const QString &html)
{
    QTextDocument document;
    // The editor's font is its document's default font, which the HTML
    // names in its body style.
    document.setDefaultFont(info_document_font());
    document.setHtml(prepare_info_document(&document, html));
    split_long_blocks(&document, info_html_block_length_max);
    return document.toHtml();
}
