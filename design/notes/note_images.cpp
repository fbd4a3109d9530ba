#include "design/notes/note_images.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>
#include <QVector>

#include "design/stored/stored_limits.h"

namespace {

// The payload of a "data:" URL, decoded as the text document decodes it:
// everything after the first comma, percent-decoded, and base64-decoded
// where the part before the comma ends in ";base64". False for any other
// URL.
bool data_url_payload(const QUrl &url, QByteArray &payload)
{
    if (url.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) != 0 || !url.host().isEmpty())
        return false;
    const QByteArray text = QByteArray::fromPercentEncoding(url.toEncoded(QUrl::RemoveScheme));
    const int comma = text.indexOf(',');
    if (comma < 0) {
        payload.clear();
        return true;
    }
    payload = text.mid(comma + 1);
    if (text.left(comma).trimmed().toLower().endsWith(";base64"))
        payload = QByteArray::fromBase64(payload);
    return true;
}

// What a document's bounds have decided so far: a child of the document.
class image_bounds : public QObject {
public:
    explicit image_bounds(QTextDocument *document) : QObject(document)
    {
        setObjectName(QStringLiteral("note_image_bounds"));
    }
    QHash<QUrl, bool> decided;  // true: shown as a placeholder
    qint64 allowed = 0;
};

image_bounds *bounds_of(const QTextDocument *document)
{
    return document->findChild<image_bounds *>(QStringLiteral("note_image_bounds"), Qt::FindDirectChildrenOnly);
}

// Decides the image of the URL once for the document; true when it is
// shown as a placeholder, which is then entered.
bool decide(QTextDocument *document, const QUrl &url)
{
    image_bounds *bounds = bounds_of(document);
    if (!bounds)
        bounds = new image_bounds(document);
    const auto found = bounds->decided.constFind(url);
    if (found != bounds->decided.constEnd())
        return found.value();
    QByteArray payload;
    data_url_payload(url, payload);
    QBuffer buffer(&payload);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    bool held = false;
    QSize size;
    // What no reader can read is never decoded: the document shows its
    // stand-in for a broken image.
    if (reader.canRead()) {
        size = reader.size();
        const qint64 pixels = size.isValid() ? qint64(size.width()) * size.height() : -1;
        held = pixels < 0 || pixels > info_image_pixels_max || bounds->allowed + pixels > info_images_pixels_max;
        if (!held)
            bounds->allowed += pixels;
    }
    bounds->decided.insert(url, held);
    if (held)
        document->addResource(QTextDocument::ImageResource, url, note_image_placeholder(size));
    return held;
}

// The "data:" images the document's formats name.
QVector<QUrl> data_images(const QTextDocument *document)
{
    QVector<QUrl> urls;
    const auto add = [&urls](const QString &name) {
        const QUrl url(name);
        if (url.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0)
            urls.append(url);
    };
    const QVector<QTextFormat> formats = document->allFormats();
    for (const QTextFormat &format : formats) {
        if (format.isImageFormat())
            add(format.toImageFormat().name());
        if (format.hasProperty(QTextFormat::BackgroundImageUrl))
            add(format.stringProperty(QTextFormat::BackgroundImageUrl));
    }
    return urls;
}

}  // namespace

QSize note_image_size(const QUrl &url)
{
    QByteArray payload;
    if (!data_url_payload(url, payload))
        return QSize();
    QBuffer buffer(&payload);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.size();
}

int bound_note_images(QTextDocument *document, const QTextDocument *named_by)
{
    int entered = 0;
    const image_bounds *bounds = bounds_of(document);
    for (const QUrl &url : data_images(named_by ? named_by : document)) {
        if (bounds && bounds->decided.contains(url))
            continue;
        entered += decide(document, url) ? 1 : 0;
        bounds = bounds_of(document);
    }
    return entered;
}

QVariant bound_note_image(QTextDocument *document, int type, const QUrl &url)
{
    if (type != QTextDocument::ImageResource || url.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) != 0)
        return QVariant();
    if (!decide(document, url))
        return QVariant();
    return document->resource(type, url);
}

QImage note_image_placeholder(const QSize &size)
{
    const QString text =
        size.isValid() ? QObject::tr("Image of %1 x %2 pixels: too large to show").arg(size.width()).arg(size.height())
                       : QObject::tr("Image of a size that cannot be read: not shown");
    QFont font(QStringLiteral("Arial"), 9);
    const QFontMetrics metrics(font);
    const int margin = 8;
    QImage image(metrics.horizontalAdvance(text) + 2 * margin, metrics.height() + 2 * margin, QImage::Format_ARGB32);
    image.fill(QColor(235, 235, 235));
    QPainter painter(&image);
    painter.setPen(QColor(120, 120, 120));
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

qint64 note_image_pixels_allowed(const QTextDocument *document)
{
    const image_bounds *bounds = bounds_of(document);
    return bounds ? bounds->allowed : 0;
}
