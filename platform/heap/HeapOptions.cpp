// The allocator reads its options from this symbol before the first allocation; it has to be
// defined in the program itself, not in a library the linker may leave out.
//
// thp:always asks for transparent huge pages on every mapping it makes (the kernel grants
// them to memory that asks, which is the default policy); metadata_thp:auto does the same for
// its own bookkeeping once that grows past a page or two.
//
// dirty_decay_ms:100 and muzzy_decay_ms:0 hand freed pages back within a tenth of a
// second: a restart frees a whole horde and builds the next one over the following second,
// so a longer delay lets the new horde land beside the old one's pages, and that overlap
// was the run's resident peak (a one-second delay added 7 to 15 MB to a 5,000-enemy run).
// No delay at all costs the frames instead: buffers freed and made again every frame were
// handed back and faulted in each time (25 page returns a frame in a 5,000 horde).
//
// retain:false unmaps the stretches it hands back instead of keeping them mapped for reuse:
// a stretch kept on a huge page went on counting whole in the resident set (a 5,000-enemy
// run peaked 6 MB lower without them, at the same frame times).
extern "C" {
extern const char* malloc_conf;
const char* malloc_conf = "thp:always,metadata_thp:auto,dirty_decay_ms:100,muzzy_decay_ms:0,retain:false";
}
