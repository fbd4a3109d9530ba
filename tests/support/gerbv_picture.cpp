/*
 * Runs gerbv as a child process on one file, waits for it and loads the PNG it wrote.
 */
#include "gerbv_picture.h"

#include <QProcess>

gerbv_result gerbv_render(const QString &file, const QString &png, const QRect &area, int dpi)
{
    // There are 100000 internal units to the inch, so 250000 becomes "2.50000".
    const auto inch = [](qint64 value) { return QString::number(double(value) / 100000.0, 'f', 5); };
    QProcess process;
    // The origin is the lower left corner with y up, so the area's bottom edge is negated: top
    // 100000 and height 50000 give -1.50000. The sum is made in 64 bits to keep it from
    // overflowing.
    process.start(QStringLiteral("gerbv"),
                  {QStringLiteral("-x"), QStringLiteral("png"), QStringLiteral("-D"), QString::number(dpi),
                   QStringLiteral("-B"), QStringLiteral("0"), QStringLiteral("-O"),
                   inch(area.left()) + QLatin1Char('x') + inch(-qint64(area.top()) - area.height()),
                   QStringLiteral("-W"), inch(area.width()) + QLatin1Char('x') + inch(area.height()),
                   QStringLiteral("-b"), QStringLiteral("#000000"), QStringLiteral("-f"), QStringLiteral("#FFFFFFFF"),
                   QStringLiteral("-o"), png, file});
    gerbv_result result;
    // Also false when gerbv could not be started; the result then keeps ran false and a null
    // image.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.ran = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    result.complaint = QString::fromUtf8(process.readAllStandardError());
    result.image = QImage(png);
    return result;
}
