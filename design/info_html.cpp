#include "design/info_html.h"

#include <QImage>
#include <QSet>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFormat>
#include <QUrl>
#include <QVector>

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

}  // namespace

void set_info_html(QTextEdit *editor, const QString &html)
{
    recording_document scratch;
    scratch.setHtml(html);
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
            names.append({QTextDocument::ImageResource,
                          QUrl(format.stringProperty(QTextFormat::BackgroundImageUrl))});
    }
    QTextDocument *document = editor->document();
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
    editor->setHtml(html);
}
