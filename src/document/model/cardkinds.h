#pragma once
// The kinds of the objects of a document, as records, clip sets and the older formats name
// them under "kind". Every list of kinds is made from these.
#include <QLatin1StringView>
#include <QStringView>

#include <array>

namespace pinloft {

namespace cardkind {
inline const QLatin1StringView Text("text");
inline const QLatin1StringView Text2("text2");
inline const QLatin1StringView Pict("pict");
inline const QLatin1StringView TextFile("textFile");
inline const QLatin1StringView PictFile("pictFile");
inline const QLatin1StringView TbloFile("tbloFile");
inline const QLatin1StringView Child("child");
inline const QLatin1StringView Binder("binder");
inline const QLatin1StringView WebFile("webFile");
inline const QLatin1StringView MailFile("mailFile");
inline const QLatin1StringView Deleted("del"); // a deleted object's slot

// Every card kind, the deleted slot last.
inline const std::array<QLatin1StringView, 11> All{Text,   Text2,  Pict,    TextFile, PictFile, TbloFile,
                                                   Child,  Binder, WebFile, MailFile, Deleted};
// The seven link kinds: cards that stand for a file, a folder or a location.
inline const std::array<QLatin1StringView, 7> Links{TextFile, PictFile, TbloFile, Child, Binder, WebFile, MailFile};

bool isLink(QStringView kind, Qt::CaseSensitivity cs = Qt::CaseSensitive);
} // namespace cardkind

namespace figurekind {
inline const QLatin1StringView Line("line");
inline const QLatin1StringView LineTE("lineTE");
inline const QLatin1StringView LineTB("lineTB");
inline const QLatin1StringView Rect("rect");
inline const QLatin1StringView Oval("oval");
inline const QLatin1StringView Deleted("del");
} // namespace figurekind

} // namespace pinloft
