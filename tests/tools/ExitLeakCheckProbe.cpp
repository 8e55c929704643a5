// Ends as a test program does, with the leak check of the sanitized build at exit, after using
// the thread-local data of a library it opened with dlopen.
//   ExitLeakCheckProbe LIBRARY held-in-tls   a heap block kept only in that data: no leak
//   ExitLeakCheckProbe LIBRARY leaked        a heap block lost: the leak is reported
// Prints where the block of thread-local data lies within its page.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    auto block = reinterpret_cast<char* (*)()>(dlsym(library, "DynamicTlsBlock"));
    if (!block)
        return 2;
    char* data = block();
    std::printf("offset=%lu\n", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(data) % 4096));
    // Out before the leak check, which ends the process its own way when it fails.
    std::fflush(stdout);
    void* heap = std::malloc(123);
    if (std::strcmp(argv[2], "held-in-tls") == 0) {
        std::memcpy(data + 8, &heap, sizeof heap);
    } else if (std::strcmp(argv[2], "leaked") == 0) {
        std::memset(&heap, 0, sizeof heap);
    } else {
        return 2;
    }
    return 0;
}
