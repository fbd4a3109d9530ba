#include "hostile_kinds.h"

namespace hostile {

const QByteArray project_head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ardvinproject>\n"
                                "<ardvinproject version=\"1.4.5\">\n";
const QByteArray project_tail = "</ardvinproject>\n";

QByteArray sheet_head(const QByteArray &name)
{
    return "  <document name=\"" + name
           + "\" type=\"sch\" pagewidth=\"1169289\" pageheight=\"826770\" organization=\"\" title=\"\" "
             "docnum=\"\" rev=\"\" date=\"\">\n";
}

QByteArray repeated(const QByteArray &piece, int count)
{
    QByteArray text;
    text.reserve(piece.size() * count);
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

const QByteArray board_head = "  <document name=\"Board 1\" type=\"pcb\" origin=\"0,0\">\n";

const QList<kind> &kinds()
{
    static const QList<kind> table = info_kinds() + parts_kinds() + copper_kinds() + file_kinds();
    return table;
}

const kind *find_kind(const QString &name)
{
    for (const kind &k : kinds())
        if (name == QLatin1String(k.name))
            return &k;
    return nullptr;
}

}  // namespace hostile
