#pragma once
// Text dragged out of the board's in-place editor: plain text for any program, with a mark
// naming the program that started the drag, so that the board it is dropped on can tell the
// editor's own text (moved out of its card) from text of elsewhere (copied).
#include <QByteArray>
#include <QCoreApplication>
#include <QMimeData>
#include <QString>

namespace pinloft {

inline constexpr char kEditorDragMimeType[] = "application/x-pinloft-editor-text";

// The mark of this program: its process number.
inline QByteArray editorDragMark()
{
    return QByteArray::number(QCoreApplication::applicationPid());
}

inline bool isOwnEditorDrag(const QMimeData &data)
{
    return data.data(QString::fromLatin1(kEditorDragMimeType)) == editorDragMark();
}

} // namespace pinloft
