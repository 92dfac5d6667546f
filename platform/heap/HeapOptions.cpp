// The allocator reads its options from this symbol before the first allocation; it has to be
// defined in the program itself, not in a library the linker may leave out.
//
// thp:always asks for transparent huge pages on every mapping it makes (the kernel grants
// them to memory that asks, which is the default policy); metadata_thp:auto does the same for
// its own bookkeeping once that grows past a page or two.
extern "C" {
extern const char* malloc_conf;
const char* malloc_conf = "thp:always,metadata_thp:auto";
}
