/*
 * Splits a text at its semicolons and joins the parts two by two; an empty text yields no pairs.
 */
#include "design/records/text_pairs.h"

#include <QStringList>

QList<QPair<QString, QString>> split_text_pairs(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(';'), Qt::KeepEmptyParts);
    QList<QPair<QString, QString>> pairs;
    // For example, "a;b;;c;d" gives (a, b), (empty, c) and (d, empty).
    for (int i = 0; i < parts.size(); i += 2) {
        const QString second = i + 1 < parts.size() ? parts.at(i + 1) : QString();
        if (parts.at(i).isEmpty() && second.isEmpty())
            continue;
        pairs.append(qMakePair(parts.at(i), second));
    }
    return pairs;
}
