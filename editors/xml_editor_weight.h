#pragma once
// What a line of the XML editor's text costs the toolkit to lay out and
// paint, in bytes of plain text (letters, digits, spaces and markup of one
// script running left to right, each of which weighs its byte). The
// toolkit shapes a line in runs of one script and one direction, so that a
// character that starts a new run costs as much as a short word; it
// attaches each combining mark by looking back over the marks before it, so
// that a run of n marks costs about n * n / 30 characters; tabs and line
// separators end runs too. A line's weight is its bytes and the extra
// weight of these characters; the editor's bounds count weights, so that a
// line of one grapheme cluster of a hundred thousand marks, or one that
// changes its direction at every character, is refused as a long line is.
// The weights are above what the toolkit took for each kind of character
// (about 0.7 microseconds a byte of plain text on one core).

#include <QtGlobal>

class QString;

class xml_editor_weight {
public:
    // A character that starts a run of another script or direction.
    static constexpr int run_weight = 10;
    static constexpr int tab_weight = 3;
    static constexpr int line_separator_weight = 8;
    // The nth combining mark in a row weighs mark_weight + n / mark_run_divisor.
    static constexpr int mark_weight = 1;
    static constexpr int mark_run_divisor = 24;

    // At the start of a line.
    xml_editor_weight();

    // The extra weight of the character c after those given since the line
    // began.
    qint64 extra(char32_t c);
    // True while a character of plain text below 128 other than a tab adds
    // no weight and leaves the state as it is.
    bool plain() const { return plain_; }
    // A new line begins.
    void new_line();

    // The extra weight of the line text (UTF-16, without its line end).
    static qint64 extra_of(const QString &text);

private:
    void update_plain();

    // The direction of the run so far, as it is counted: runs of letters
    // left to right, of letters right to left, of numbers among them.
    enum class direction : quint8 { none, left, right, number };
    direction run_ = direction::left;
    // The last letter ran right to left: digits after it run as a number.
    bool after_right_ = false;
    int script_;  // of the last letter, as QChar::Script
    qint64 marks_ = 0;
    bool plain_ = true;
};
