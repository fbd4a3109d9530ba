/*
 * Scores the characters of a line in order and returns what each adds beyond its bytes, from state
 * carried along the line: the current direction and script, and the length of the current row of
 * marks. The caller starts each line with new_line(), or the state of the last one leaks into it.
 * plain() says when ASCII text can be skipped unseen, which extra_of() uses to pass over ordinary
 * text quickly.
 */
#include "editors/xml_editor_weight.h"

#include <QChar>
#include <QString>

xml_editor_weight::xml_editor_weight()
{
    new_line();
}

void xml_editor_weight::new_line()
{
    // A line of XML text starts with its markup: Latin, left to right.
    run_ = direction::left;
    after_right_ = false;
    script_ = QChar::Script_Latin;
    marks_ = 0;
    plain_ = true;
}

void xml_editor_weight::update_plain()
{
    // Each part must be back at its line-start value: after a Greek letter, for example, a Latin
    // one still costs a run, so it may not be skipped.
    plain_ = run_ == direction::left && !after_right_ && script_ == QChar::Script_Latin && marks_ == 0;
}

qint64 xml_editor_weight::extra(char32_t c)
{
    const uint u = uint(c);
    if (QChar::isMark(u)) {
        // Marks belong to the run of the character they are set on.
        ++marks_;
        plain_ = false;
        // The first 23 marks in a row weigh 1 each, the 24th weighs 2 and the 48th weighs 3.
        return mark_weight + marks_ / mark_run_divisor;
    }
    marks_ = 0;
    qint64 weight = 0;
    if (c == '\t')
        weight += tab_weight;
    else if (c == QChar::LineSeparator)
        weight += line_separator_weight;

    bool new_run = false;
    direction now = direction::none;
    switch (QChar::direction(u)) {
    case QChar::DirL:
        now = direction::left;
        after_right_ = false;
        break;
    case QChar::DirR:
    case QChar::DirAL:
        now = direction::right;
        after_right_ = true;
        break;
    case QChar::DirEN:
        now = after_right_ ? direction::number : direction::left;
        break;
    case QChar::DirAN:
        now = direction::number;
        break;
    case QChar::DirLRE:
    case QChar::DirRLE:
    case QChar::DirLRO:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI:
        // An embedding, override or isolate ends the run, and what follows
        // starts one of its own.
        new_run = true;
        // With no run open, the next letter pays again: a control and the Latin letter after it
        // add 10 each.
        run_ = direction::none;
        break;
    default:
        // Spaces, punctuation and the like run on with their neighbours.
        break;
    }
    if (now != direction::none && now != run_) {
        new_run = true;
        run_ = now;
    }
    const int script = QChar::script(u);
    if (script != QChar::Script_Common && script != QChar::Script_Inherited && script != QChar::Script_Unknown
        && script != script_) {
        new_run = true;
        script_ = script;
    }
    // Charged once even when both change: the first Hebrew letter after Latin text adds 10, not
    // 20.
    if (new_run)
        weight += run_weight;
    update_plain();
    return weight;
}

qint64 xml_editor_weight::extra_of(const QString &text)
{
    xml_editor_weight weight;
    qint64 extra = 0;
    const QChar *at = text.constData();
    const QChar *const end = at + text.size();
    for (; at < end; ++at) {
        if (weight.plain()) {
            while (at < end && at->unicode() > '\r' && at->unicode() < 0x80)
                ++at;
            if (at == end)
                break;
        }
        const ushort unit = at->unicode();
        if (unit < 0x80 && unit != '\t' && weight.plain())
            continue;
        char32_t c = unit;
        if (at->isHighSurrogate() && at + 1 < end && at[1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(*at, at[1]);
            ++at;
        }
        extra += weight.extra(c);
    }
    return extra;
}
