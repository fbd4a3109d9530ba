#pragma once
// A project's documents counted before any of them is made: a project that
// holds more than it may (project_documents_max) is refused at once, with
// the message and line the reader gives at the first document beyond,
// instead of after thousands of documents have been built and closed again.

#include <QByteArray>
#include <QString>

#include "design/stored/stored_text_check.h"

class canonical_tags;

// The message of a project that holds too many documents.
QString too_many_documents_message();

// True when text is a project of more documents than it may hold; refusal
// then names the line of the first document beyond the limit, as the reader
// counts lines. A text that is not a project, or that the parser or the
// reader's first look refuses before that document, is left to the reader,
// which tells why. A text of no more "<document" than the limit is looked
// at only for those.
bool find_documents_beyond_limit(const QByteArray &text, stored_text_refusal &refusal);
// The same answer for a text in the writer's own form from its tags, as
// recorded, without another look at the text.
bool find_documents_beyond_limit(const canonical_tags &tags, stored_text_refusal &refusal);
