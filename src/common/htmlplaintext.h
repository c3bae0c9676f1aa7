#pragma once
// The plain text of an HTML page as QTextDocumentFragment::fromHtml(...).toPlainText() gives
// it (paragraphs, line breaks, list items and table cells on lines of their own, white space
// collapsed outside <pre>, head, style and script left out), in one pass over the page. Qt's
// own import builds a node per element and slows down more than linearly with their number: a
// page with a span per character takes minutes.
#include <QString>
#include <QStringView>

#include <atomic>
#include <optional>

namespace pinloft {

// Nothing when the text would be longer than maxLength characters (the conversion stops there),
// or once stop is set.
std::optional<QString> htmlPlainText(QStringView html, qsizetype maxLength, const std::atomic<bool> *stop = nullptr);

} // namespace pinloft
