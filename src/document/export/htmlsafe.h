#pragma once
// What may go into an exported HTML page from a document: every text is escaped, file names
// in links are URL-encoded, and only web and mail addresses (and files the export wrote
// itself) become links; anything else is shown as text.
#include <QString>

namespace pinloft {

// The text with &, <, > and both quotation marks as entities, so it is safe in element
// content and in double-quoted attribute values alike.
QString htmlText(const QString &text);
// The text escaped and every line end (CR, LF or CR LF) as "<BR>".
QString htmlLines(const QString &text);
// A relative link to a file the export wrote: each path segment percent-encoded (UTF-8), the
// slashes between them kept.
QString htmlFileLink(const QString &relativePath);
// True when the address may be a link: http, https or mailto, with something after the
// scheme and no control characters.
bool htmlLinkAllowed(const QString &address);
// An address as a link when it is allowed, with the address as its text; otherwise the
// address as plain text.
QString htmlAddressLink(const QString &address);

} // namespace pinloft
