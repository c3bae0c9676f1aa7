/*
 * Maps a file read through QFile and keeps a SIGBUS in the mapping from ending the process. Each
 * mapping claims one of a fixed set of process-wide slots and publishes its address range there;
 * the signal handler searches the slots for the failing address, patches the page and sets the
 * slot's mark. unchanged() later combines that mark with a fresh fstat of the still open file.
 * Views from bytes() hold only until the object is mapped again or destroyed.
 */
#include "platform/mappedfile.h"

#include "platform/regularfile.h"

#include <array>
#include <atomic>
#include <cstdint>

#include <signal.h>
#include <sys/stat.h>
#include <sys/mman.h>
#include <unistd.h>

namespace pinloft {

namespace {

// The mappings the handler stands in for. A signal handler may only touch lock-free atomics,
// so the slots are fixed; a mapping that finds none free is not made.
struct Guard {
    // Claims the slot for one MappedFile. The handler does not look at it: a slot with begin and
    // end both 0 matches no address.
    std::atomic<bool> taken{false};
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> cut{false};
};
constexpr size_t kGuards = 16;
std::array<Guard, kGuards> guards;

struct sigaction previousAction;
std::uintptr_t pageSize = 4096;

void onBusError(int signal, siginfo_t *info, void *context)
{
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (Guard &g : guards) {
        if (address < g.begin.load(std::memory_order_acquire) || address >= g.end.load(std::memory_order_acquire))
            continue;
        // A private page of zeros in the lost page's place; the access is then made again.
        void *page = reinterpret_cast<void *>(address & ~(pageSize - 1));
        // MAP_FIXED replaces just the page holding the address: with 4096-byte pages, a fault at
        // 0x5234 replaces 0x5000 to 0x5fff. Returning then repeats the access, which now succeeds.
        if (::mmap(page, pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED)
            break;
        g.cut.store(true, std::memory_order_release);
        return;
    }
    // Not ours: whatever was there before deals with it, the default by ending the process
    // when the access is made again.
    if (previousAction.sa_flags & SA_SIGINFO) {
        if (previousAction.sa_sigaction) {
            previousAction.sa_sigaction(signal, info, context);
            return;
        }
    } else if (previousAction.sa_handler != SIG_DFL && previousAction.sa_handler != SIG_IGN) {
        previousAction.sa_handler(signal);
        return;
    }
    ::sigaction(SIGBUS, &previousAction, nullptr);
}

bool installHandler()
{
    // The static runs this once per process, even with several threads mapping at once. A second
    // installation would store onBusError as its own previousAction, and a foreign fault would
    // then call it without end. The page size is set first because the handler uses it.
    static const bool installed = [] {
        pageSize = std::uintptr_t(::sysconf(_SC_PAGESIZE));
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO | SA_RESTART | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        return ::sigaction(SIGBUS, &action, &previousAction) == 0;
    }();
    return installed;
}

bool statOf(const QFile &file, struct stat &st)
{
    return ::fstat(file.handle(), &st) == 0;
}

} // namespace

MappedFile::~MappedFile()
{
    unmap();
}

bool MappedFile::map(const QString &path, qint64 maxBytes)
{
    unmap();
    if (!installHandler() || regularfile::open(m_file, path, maxBytes) != regularfile::Status::Ok)
        return false;
    // Taken from the open descriptor, not the path, so size and time belong to the very file being
    // mapped.
    struct stat opened {};
    if (!statOf(m_file, opened)) {
        unmap();
        return false;
    }
    const qint64 size = opened.st_size;
    m_modified = opened.st_mtim;
    // The exchange returns the old value, so only the caller that turned false into true owns the
    // slot. An empty file claims none and ends in the failure branch below.
    for (size_t i = 0; i < kGuards && m_guard < 0 && size > 0; ++i) {
        if (!guards[i].taken.exchange(true, std::memory_order_acquire))
            m_guard = int(i);
    }
    if (m_guard >= 0)
        m_data = m_file.map(0, size, QFileDevice::MapPrivateOption);
    if (!m_data) {
        unmap();
        return false;
    }
    m_size = qsizetype(size);
    Guard &g = guards[size_t(m_guard)];
    // A reused slot may still carry the mark of an earlier mapping, so it is cleared before the
    // new range is published.
    g.cut.store(false, std::memory_order_relaxed);
    g.end.store(reinterpret_cast<std::uintptr_t>(m_data) + std::uintptr_t(size), std::memory_order_release);
    g.begin.store(reinterpret_cast<std::uintptr_t>(m_data), std::memory_order_release);
    return true;
}

// Asks the open descriptor, so another file renamed onto the path does not count as a change; the
// mapping still shows the old one. With nothing mapped the answer is true.
bool MappedFile::unchanged() const
{
    if (m_guard < 0)
        return true;
    struct stat now {};
    return !guards[size_t(m_guard)].cut.load(std::memory_order_acquire) && statOf(m_file, now)
           && now.st_size == m_size && now.st_mtim.tv_sec == m_modified.tv_sec
           && now.st_mtim.tv_nsec == m_modified.tv_nsec;
}

void MappedFile::letGo(qsizetype from, qsizetype to)
{
    if (!m_data)
        return;
    // Rounds inward after clamping to the file: with 4096-byte pages, 100 to 10000 lets go only
    // bytes 4096 to 8191. A partly filled last page therefore stays.
    const auto start = (reinterpret_cast<std::uintptr_t>(m_data) + std::uintptr_t(std::max<qsizetype>(from, 0))
                        + pageSize - 1)
                       & ~(pageSize - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(m_data) + std::uintptr_t(std::min(to, m_size)))
                     & ~(pageSize - 1);
    if (end > start)
        ::madvise(reinterpret_cast<void *>(start), end - start, MADV_DONTNEED); // only memory is at stake
}

// Also clears up after a map() that failed halfway, so each step copes with a missing slot or
// mapping. The range is withdrawn before the memory goes, since the system may reuse those
// addresses for something the handler must not patch. The slot is given up last, when nothing here
// touches it any more.
void MappedFile::unmap()
{
    if (m_guard >= 0) {
        Guard &g = guards[size_t(m_guard)];
        g.begin.store(0, std::memory_order_release);
        g.end.store(0, std::memory_order_release);
    }
    if (m_data)
        m_file.unmap(m_data);
    m_file.close();
    if (m_guard >= 0)
        guards[size_t(m_guard)].taken.store(false, std::memory_order_release);
    m_data = nullptr;
    m_size = 0;
    m_guard = -1;
}

} // namespace pinloft
