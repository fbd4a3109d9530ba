#include "outputs/bom_rows.h"

#include <QFile>
#include <QHash>
#include <QPair>
#include <QSet>

#include "design/records/my_component.h"
#include "design/stored/file_commit.h"

namespace {

// The component a record belongs to: the parts of one multi-part component
// share its idstamp and its ident.
using component_key = QPair<qint32, QString>;

}  // namespace

QList<bom_row> bom_rows(const QList<bom_sheet> &sheets, bool grouped)
{
    QList<bom_row> rows;
    QSet<component_key> counted;
    QHash<QString, int> group_of_value;
    QList<int> quantities;
    for (const bom_sheet &sheet : sheets) {
        for (const myComponent *component : sheet.components) {
            if (!component)
                continue;
            if (component->idstamp != 0) {
                const component_key key(component->idstamp, component->ident);
                if (counted.contains(key))
                    continue;
                counted.insert(key);
            }
            if (!grouped) {
                bom_row row;
                row.cells[0] = component->ident;
                row.cells[1] = component->value;
                row.cells[2] = sheet.name;
                rows.append(row);
                continue;
            }
            const auto found = group_of_value.constFind(component->value);
            if (found == group_of_value.constEnd()) {
                group_of_value.insert(component->value, rows.size());
                quantities.append(1);
                bom_row row;
                row.cells[0] = QStringLiteral("1");
                row.cells[1] = component->ident;
                row.cells[2] = component->value;
                rows.append(row);
                continue;
            }
            const int index = found.value();
            bom_row &row = rows[index];
            row.cells[0] = QString::number(++quantities[index]);
            row.cells[1] += QStringLiteral(", ") + component->ident;
        }
    }
    return rows;
}

QString bom_cell_text(const QString &cell)
{
    QString text = cell;
    for (QChar &c : text) {
        switch (c.unicode()) {
        case '\t':
        case '\n':
        case '\v':
        case '\f':
        case '\r':
        case 0x85:    // next line
        case 0x2028:  // line separator
        case 0x2029:  // paragraph separator
            c = QLatin1Char(' ');
            break;
        default:
            break;
        }
    }
    // A spreadsheet reads a cell whose first character (blanks trimmed, as
    // many do) is one of these as a formula; the apostrophe makes it text.
    // A double quote that opens a cell is the cell's quoting, not its text:
    // what follows it is what the spreadsheet reads, so quotes are looked
    // past as blanks are. The cell is looked at as it is written, its breaks
    // made blanks; one that began with a tab or a carriage return keeps its
    // apostrophe too.
    int first = 0;
    while (first < text.size() && (text.at(first).isSpace() || text.at(first) == QLatin1Char('"')))
        ++first;
    bool formula = !cell.isEmpty() && (cell.at(0) == QLatin1Char('\t') || cell.at(0) == QLatin1Char('\r'));
    if (first < text.size()) {
        switch (text.at(first).unicode()) {
        case '=':
        case '+':
        case '-':
        case '@':
            formula = true;
            break;
        default:
            break;
        }
    }
    if (formula)
        text.prepend(QLatin1Char('\''));
    return text;
}

QString bom_text(const QList<QStringList> &rows)
{
    QString text;
    for (const QStringList &row : rows) {
        for (int i = 0; i < row.size(); ++i) {
            if (i > 0)
                text += QLatin1Char('\t');
            text += bom_cell_text(row.at(i));
        }
        text += QLatin1Char('\n');
    }
    return text;
}

bool write_bom_file(const QString &path, const QString &text, QString &reason)
{
    const QByteArray bytes = text.toUtf8();
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text;
    if (!writable_target(path, reason))
        return false;
    replacing_file file(path);
    if (!file.open(mode)) {
        reason = file.errorString();
        return false;
    }
    return write_and_commit_file(file, bytes, reason);
}
