#pragma once
// Whether a file is a document of a format this version reads, decided from as little as
// possible: its Mac codes, whether it is a folder, and the header at the start of its data.
// A refusal is told to the user here (some silently, as the formats require), so the opener
// only has to stop.
#include "document/page/documentfile.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace pinloft {

// Chooses the check for a document file or bundle folder by its kind; true when it may be
// opened.
bool DocOpenHeadDoc(const DocumentFile &file);
bool DocOpenHeadDoc(const QString &item);
// A document in the older single-file container ("Pnl2", or the data file of a ".pnld").
bool DocOpenHeadDocNew(const QString &item);
// The oldest single-file document ("Panl").
bool DocOpenHeadDocOld(const QString &item);
// A bundle folder: the check of its data file.
bool DocOpenHeadDocDir(const DocumentFile &folder);
// The data file of a ".pnlds" bundle: its keyed archive's format tag is "ver1" or "ver2".
bool DocOpenHeadDocSerial(const QString &dataFile);

// The entry "header" of a container file, or nothing when it cannot be read. The container
// layer installs this; without one, container documents are refused as unreadable here.
using ContainerHeaderReader = std::function<std::optional<QByteArray>(const QString &item)>;
void setContainerHeaderReader(ContainerHeaderReader reader);

// The header text of a scrambled counted header at the start of the stream: the fields
// split at ":", or nothing when the bytes are no such header.
std::optional<QStringList> readScrambledHeader(const QByteArray &stream, qint64 *consumed = nullptr);

} // namespace pinloft
