#include "platform/mappedfile.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/mman.h>
#include <unistd.h>

namespace pinloft {

namespace {

// The mappings the fault handler answers for. A slot is claimed through used, then its range
// is published; the handler reads begin first and takes the range only when begin is set.
struct Guard {
    std::atomic<bool> used{false};
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> shortened{false};
};
constexpr int kGuards = 32;
std::array<Guard, kGuards> g_guards;
std::uintptr_t g_pageSize = 4096;
struct sigaction g_previous {};

void passOn(int signal, siginfo_t *info, void *context)
{
    if ((g_previous.sa_flags & SA_SIGINFO) && g_previous.sa_sigaction) {
        g_previous.sa_sigaction(signal, info, context);
    } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(signal);
    } else {
        // Returning faults again, now with the default action: the program ends as it would have.
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        sigaction(signal, &fallback, nullptr);
    }
}

// Only async-signal-safe work: atomics and one mmap system call.
void onBusError(int signal, siginfo_t *info, void *context)
{
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (Guard &g : g_guards) {
        const std::uintptr_t begin = g.begin.load(std::memory_order_acquire);
        const std::uintptr_t end = g.end.load(std::memory_order_acquire);
        if (begin == 0 || address < begin || address >= end)
            continue;
        // Everything from the missing page on lies beyond the new end: zeros in its place.
        const std::uintptr_t page = address & ~(g_pageSize - 1);
        void *zeros = mmap(reinterpret_cast<void *>(page), end - page, PROT_READ,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (zeros == MAP_FAILED)
            break;
        g.shortened.store(true, std::memory_order_release);
        return;
    }
    passOn(signal, info, context);
}

bool installHandler()
{
    static const bool installed = [] {
        g_pageSize = std::uintptr_t(sysconf(_SC_PAGESIZE));
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
        sigemptyset(&action.sa_mask);
        return sigaction(SIGBUS, &action, &g_previous) == 0;
    }();
    return installed;
}

int claimGuard(const void *data, size_t size)
{
    if (!installHandler())
        return -1;
    for (int i = 0; i < kGuards; ++i) {
        bool expected = false;
        if (!g_guards[i].used.compare_exchange_strong(expected, true))
            continue;
        const auto begin = reinterpret_cast<std::uintptr_t>(data);
        g_guards[i].shortened.store(false);
        g_guards[i].end.store(begin + size, std::memory_order_release);
        g_guards[i].begin.store(begin, std::memory_order_release);
        return i;
    }
    return -1;
}

void releaseGuard(int i)
{
    g_guards[i].begin.store(0, std::memory_order_release);
    g_guards[i].end.store(0, std::memory_order_release);
    g_guards[i].used.store(false, std::memory_order_release);
}

} // namespace

MappedFile::Opened MappedFile::open(const QString &path, qint64 maxBytes)
{
    Opened opened;
    QFile file;
    opened.status = regularfile::open(file, path, maxBytes, &opened.code);
    if (!opened.ok())
        return opened;
    std::shared_ptr<MappedFile> mapped(new MappedFile);
    const qint64 size = file.size();
    if (size > 0) {
        // Populated at once: one system call instead of a fault per few pages.
        void *map = mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, file.handle(), 0);
        if (map != MAP_FAILED) {
            mapped->m_map = map;
            mapped->m_mapSize = size_t(size);
            mapped->m_guard = claimGuard(map, size_t(size));
        }
        if (mapped->m_guard >= 0)
            mapped->m_fd = fcntl(file.handle(), F_DUPFD_CLOEXEC, 0);
        if (mapped->m_guard >= 0 && mapped->m_fd >= 0) {
            mapped->m_bytes = QByteArray::fromRawData(static_cast<const char *>(map), qsizetype(size));
        } else {
            // No mapping that a shortened file cannot crash: the bytes are copied.
            if (mapped->m_guard >= 0)
                releaseGuard(mapped->m_guard);
            mapped->m_guard = -1;
            if (map != MAP_FAILED)
                munmap(map, size_t(size));
            mapped->m_map = nullptr;
            file.close();
            const regularfile::Result read = regularfile::read(path, maxBytes);
            opened.status = read.status;
            opened.code = read.code;
            if (!read.ok())
                return opened;
            mapped->m_bytes = read.bytes;
        }
    }
    opened.file = std::move(mapped);
    return opened;
}

MappedFile::~MappedFile()
{
    m_bytes.clear();
    // Nothing reads the bytes any more; the guard goes first, as the range may be mapped
    // again by another file once it is unmapped.
    if (m_guard >= 0)
        releaseGuard(m_guard);
    if (m_map)
        munmap(m_map, m_mapSize);
    if (m_fd >= 0)
        ::close(m_fd);
}

bool MappedFile::faulted() const
{
    return m_guard >= 0 && g_guards[size_t(m_guard)].shortened.load(std::memory_order_acquire);
}

void MappedFile::release(qsizetype begin, qsizetype end) const
{
    if (!m_map || begin < 0 || end <= begin)
        return;
    // Only whole pages: those that the ends fall in may still be read. The mapping is read
    // only, so nothing is lost by dropping its pages.
    const std::uintptr_t page = g_pageSize;
    const std::uintptr_t first = (std::uintptr_t(begin) + page - 1) & ~(page - 1);
    const std::uintptr_t last = std::min(std::uintptr_t(end), std::uintptr_t(m_mapSize)) & ~(page - 1);
    if (last > first)
        madvise(static_cast<char *>(m_map) + first, last - first, MADV_DONTNEED);
}

bool MappedFile::shortened() const
{
    if (faulted())
        return true;
    struct stat now {};
    return m_fd >= 0 && (::fstat(m_fd, &now) != 0 || quint64(now.st_size) < m_mapSize);
}

} // namespace pinloft
