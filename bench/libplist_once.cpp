// The peer of load_once: libplist's reader takes the same file in a process of its own. The
// file is read whole into memory and parsed, as libplist's own tools do. The load alone (reading,
// parsing, freeing the tree) is timed inside the process and printed as "load_ns N".
#include <plist/plist.h>

#include <chrono>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    std::FILE *file = std::fopen(argv[1], "rb");
    if (!file)
        return 1;
    std::vector<char> bytes;
    char block[1 << 16];
    for (size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;)
        bytes.insert(bytes.end(), block, block + n);
    std::fclose(file);
    plist_t plist = nullptr;
    plist_from_bin(bytes.data(), uint32_t(bytes.size()), &plist);
    if (!plist)
        return 1;
    plist_free(plist);
    const auto end = std::chrono::steady_clock::now();
    std::printf("load_ns %lld\n", static_cast<long long>(std::chrono::nanoseconds(end - start).count()));
    return 0;
}
