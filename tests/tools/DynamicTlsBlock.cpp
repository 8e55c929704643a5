// A library with thread-local data of its own, opened with dlopen as Qt's plug-ins open the
// Firebird client: the C library allocates its block through malloc on first use. 40 bytes, as
// the Firebird client's own, which malloc now and then puts 16 bytes into a page.
thread_local char dynamicTlsBlock[40];

extern "C" __attribute__((visibility("default"))) char* DynamicTlsBlock() {
    return dynamicTlsBlock;
}
