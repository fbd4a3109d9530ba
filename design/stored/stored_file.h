#pragma once
// The byte framing shared by project (".tvn"), symbol (".ssf") and footprint
// (".pff") files. The UTF-8 XML text T is compressed with qCompress at zlib's
// default level into the block B (4-byte big-endian length of T, then the
// zlib stream, so bytes 4 and 5 are 0x78 0x9C), and the file holds B as a
// UTF-8 text with one character per byte of B (code = the byte's value).

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class QFile;
class QFileDevice;
class QIODevice;
class QWidget;

// Largest text a stored file may inflate to; a bigger one is refused before
// anything is allocated for it.
constexpr quint32 stored_text_limit = 256u * 1024u * 1024u;

// B := qCompress (T) at the default level.
QByteArray compress_stored_text(const QByteArray &text);
// File bytes of a block: each byte of B one UTF-8 character.
QByteArray encode_stored_block(const QByteArray &block);
// The block held by file bytes: each UTF-8 character one byte; a character
// whose code is above 255 (or an invalid sequence) gives the byte 0. Bytes
// that are not sound UTF-8 are decoded a piece of about that many bytes at
// a time, so that no copy of the whole file as characters is made.
QByteArray decode_stored_block(const QByteArray &file_bytes, int piece = 1 << 20);
// At least 6 bytes, and bytes 4 and 5 are 0x78 0x9C.
bool stored_block_header_ok(const QByteArray &block);
// T from a block whose header is right. False, with text emptied, for a
// corrupt or truncated stream, a stream that inflates to nothing, a claim
// over stored_text_limit and a text longer than its block claims (found as
// soon as the stream passes the claim, so the work is bounded by it).
bool inflate_stored_block(const QByteArray &block, QByteArray &text);

// The whole file, both ways.
QByteArray pack_stored_text(const QByteArray &text);
bool unpack_stored_bytes(const QByteArray &file_bytes, QByteArray &text);
// The same for the file bytes the device reads from where it stands to its
// end, read a piece at a time and each piece decoded and inflated as it
// comes: a stream that does not inflate is refused after its first piece
// (64 KiB), and reading stops once the stream and its checksum are in. No
// copy of the file or its block is made: the memory is that of the text.
bool unpack_stored_device(QIODevice &device, QByteArray &text);

// The largest file that can hold the block of a text within
// stored_text_limit; a larger one is refused before it is read.
qint64 stored_file_size_limit();

// Reading a stored file whose name is set on file: opens it read-only
// (binary), checks the header on its first bytes, then reads and unpacks it
// a piece at a time (unpack_stored_device). On stored_ok the file stays open
// and text holds T; on stored_cannot_open reason says why: the system's
// words when the open fails, or a name that is no regular file (a folder,
// pipe, device or socket, refused before it is opened) or a file larger
// than stored_file_size_limit (refused before it is read).
enum stored_read_result { stored_ok, stored_cannot_open, stored_not_ardvin };
stored_read_result read_stored_file(QFile &file, QByteArray &text, QString &reason);
// The same, with the readers' "Error" boxes: always for a file that cannot
// be opened, and for one that is not an Ardvin file when asked. True on success.
bool read_stored_file_reporting(QFile &file, QByteArray &text, bool report_not_ardvin);

// The texts of the container's message boxes.
QString cannot_read_message(const QString &file_name, const QString &reason);
// One box for many files that cannot be read, each given with its reason:
// the text of cannot_read_message for one file; for more, the number of
// them, the first unreadable_files_listed with their reasons, and how many
// more there are.
constexpr int unreadable_files_listed = 10;
QString cannot_read_files_message(const QList<QPair<QString, QString>> &files);
QString not_ardvin_message(const QString &file_name);
QString cannot_write_message(const QString &file_name, const QString &reason);

// A warning box with one OK button, parented to the main window; while a
// file_warning_deferral exists the box is held back until it ends.
void show_file_warning(const QString &title, const QString &text);

// Holds back the file boxes while the current document is switched to
// another one (the library preview), so that no modal loop paints the user's
// documents with the wrong document current; the destructor shows them.
class file_warning_deferral {
public:
    file_warning_deferral();
    ~file_warning_deferral();
    file_warning_deferral(const file_warning_deferral &) = delete;
    file_warning_deferral &operator=(const file_warning_deferral &) = delete;
    // Shows the boxes held so far (call it once the current document is back).
    void release();

private:
    file_warning_deferral *outer;
    QList<QPair<QString, QString>> held;
    friend void show_file_warning(const QString &, const QString &);
};

// Writes a stored file so that a failure never loses the old one: the file
// is written to a temporary file beside it and renamed over it only when
// every byte is out. A target that exists and is not a regular file (a
// folder, pipe, device or socket) is refused before anything is opened.
// open() happens before the text is built, write_and_close() after.
class stored_file_output {
public:
    stored_file_output();
    ~stored_file_output();
    stored_file_output(const stored_file_output &) = delete;
    stored_file_output &operator=(const stored_file_output &) = delete;

    // False with error_string() set when the file cannot be opened.
    bool open(const QString &path);
    // Packs text, writes it and commits. False, with the old file left as it
    // was, when anything fails.
    bool write_and_close(const QByteArray &text);
    // The same with the text already compressed into its block.
    bool write_block_and_close(const QByteArray &block);
    // The same with the block already in the file's bytes.
    bool write_file_bytes_and_close(const QByteArray &bytes);
    QString error_string() const { return error; }

private:
    QFileDevice *device = nullptr;
    QString error;
};
