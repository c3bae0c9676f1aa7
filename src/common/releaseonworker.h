#pragma once
// Letting go of a long text's values on a worker thread. The runs of a text of millions of
// characters each hold a character format, and freeing them takes as long as a frame or more:
// the interface thread hands them over instead, and goes on.
#include "platform/task.h"

#include <QTextDocument>

#include <memory>
#include <type_traits>
#include <utility>

namespace pinloft {

// The value is freed on a pool thread; nothing of it may be used here afterwards.
template <typename T>
void releaseOnWorker(T &&value)
{
    // The work ends with the value it holds, on the thread that ran it.
    Task<>::start([held = std::decay_t<T>(std::forward<T>(value))] {});
}

// A document no longer belongs to this thread once handed over, so no event reaches it while
// the worker frees it, and it tells nobody of its end.
inline void releaseDocumentOnWorker(std::unique_ptr<QTextDocument> document)
{
    if (!document)
        return;
    document->disconnect();
    document->moveToThread(nullptr);
    releaseOnWorker(std::move(document));
}

} // namespace pinloft
