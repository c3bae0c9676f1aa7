#pragma once
// Reading whole text files of unknown encoding, and line ends.
#include <QString>

namespace pinloft {

enum class TextReadStatus {
    Ok,
    FileNotExists,       // "File not Exists."
    TextInputStreamError, // "Text Input Stream Error.": the file exists but cannot be read
};

// The message that stands for a status in traces and boxes; empty for Ok.
QString gTextReadStatusMessage(TextReadStatus status);

struct TextFileText {
    TextReadStatus status = TextReadStatus::Ok;
    QString text; // empty unless status is Ok
};

// Reads a whole file, deciding its encoding from an XML declaration on the first line
// ("tag"), else a byte-order mark ("BOM"), else by an estimate between UTF-8 and "Shift-JIS"
// ("estimate"). encodingName becomes "UTF-8", "UTF-16", "UTF-16LE" or "Shift-JIS" and
// methodName the way it was found. With useGiven, a file with neither declaration nor mark is
// read in the caller's encodingName when that is not empty, and methodName stays as it was.
// On failure both names stay as the caller passed them. Line ends stay as in the file.
TextFileText ggOpenText(const QString &path, QString &encodingName, QString &methodName, bool useGiven);
// Reads a whole file in a named encoding; "UTF-16LE" is understood here too.
TextFileText ggOpenTextReadAll(const QString &path, const QString &encodingName);

// A whole file as text with LF line ends, in the encoding of its byte-order mark, else UTF-8
// when it is valid UTF-8, else "Shift-JIS".
TextFileText gFileReadAll(const QString &path);
// "UTF-8", "UTF-16" or "UTF-16LE" from the file's byte-order mark; empty when it has none or
// cannot be read.
QString gFileReadAllBOM(const QString &path);

// Replaces CR+LF pairs and then lone CRs by LF. Returns 0 when the text holds no CR, 3 when
// only pairs were replaced, 4 when lone CRs were.
int gUnifyCRLF(const QString &text, QString &output);
QString gUnifyCRLF1(const QString &text);
// The line end the text uses: CR, LF, CR+LF (as many CRs as LFs), else the platform's.
QString gEstimateCR(const QString &text);

} // namespace pinloft
