#include "pdf_probe.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

bool poppler_installed()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

pdf_info read_pdf_info(const QString &path)
{
    pdf_info info;
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return info;
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    const QRegularExpression size_line(QStringLiteral("^Page size:\\s*(.+)$"), QRegularExpression::MultilineOption);
    const QRegularExpression pages_line(QStringLiteral("^Pages:\\s*(\\d+)$"), QRegularExpression::MultilineOption);
    const auto size = size_line.match(text);
    const auto pages = pages_line.match(text);
    info.page_size = size.hasMatch() ? size.captured(1).trimmed() : QString();
    info.pages = pages.hasMatch() ? pages.captured(1).toInt() : 0;
    info.read = true;
    return info;
}

QImage render_pdf_page(const QString &path, int dpi)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("page"));
    QProcess process;
    process.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-singlefile"),
                   QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), path, root});
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QImage();
    return QImage(root + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
}

int dark_pixels(const QImage &gray, const QRect &area, int threshold)
{
    int count = 0;
    const QRect r = area.intersected(gray.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const uchar *line = gray.constScanLine(y);
        for (int x = r.left(); x <= r.right(); ++x)
            count += line[x] < threshold;
    }
    return count;
}
