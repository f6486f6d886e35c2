#include "platform/files/CompactBytes.h"

#include <QFile>
#include <QResource>

#include <atomic>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

namespace qv {

namespace {

// Where the built files used in place lie: an address in the read-only data
// of the program (or of the library the resources are linked into).
std::atomic<const void*> g_carriedData{nullptr};

// The read-only, not executable segment of the loaded object that holds
// `address`, released as a whole. The writable and the code segments are
// never touched.
int releaseSegmentHolding(dl_phdr_info* info, size_t, void* address)
{
    const auto wanted = reinterpret_cast<quintptr>(address);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD)
            continue;
        const quintptr start = info->dlpi_addr + segment.p_vaddr;
        const quintptr end = start + segment.p_memsz;
        if (wanted < start || wanted >= end)
            continue;
        if (segment.p_flags != PF_R)
            return 1;
        const auto page = quintptr(sysconf(_SC_PAGESIZE));
        // Only whole pages of the segment: a page it shares with a
        // neighbour stays.
        const quintptr from = (start + page - 1) & ~(page - 1);
        const quintptr to = end & ~(page - 1);
        if (to > from)
            madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
        return 1;
    }
    return 0;
}

} // namespace

void releaseCarriedPages()
{
    if (const void* address = g_carriedData.load())
        dl_iterate_phdr(releaseSegmentHolding, const_cast<void*>(address));
}

bool builtFileBytes(const QString& path, QByteArray* bytes, bool* inPlace)
{
    *inPlace = false;
    if (path.startsWith(QLatin1Char(':'))) {
        const QResource resource(path);
        if (resource.isValid() && resource.size() > 0
            && resource.compressionAlgorithm() == QResource::NoCompression && resource.data()) {
            *bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size());
            *inPlace = true;
            g_carriedData.store(resource.data());
            return true;
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    return true;
}

} // namespace qv
