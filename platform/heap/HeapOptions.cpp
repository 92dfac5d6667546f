// The allocator reads its options from this symbol before the first allocation; it has to be
// defined in the program itself, not in a library the linker may leave out.
//
// thp:always asks for transparent huge pages on every mapping it makes (the kernel grants
// them to memory that asks, which is the default policy); metadata_thp:auto does the same for
// its own bookkeeping once that grows past a page or two.
//
// dirty_decay_ms:1000 and muzzy_decay_ms:0 hand freed pages back within a second instead of
// ten: a restart frees a whole horde at once, and with the default delay the next level's
// horde was allocated while the last one's pages were still held (about 7 MB more at the
// peak of a 5,000-enemy run), for no measurable gain in frame time.
extern "C" {
extern const char* malloc_conf;
const char* malloc_conf = "thp:always,metadata_thp:auto,dirty_decay_ms:1000,muzzy_decay_ms:0";
}
