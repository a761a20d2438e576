// Linked into every fuzz target.
//
// The address sanitizer keeps freed blocks out of use in a quarantine of 256 MB
// to catch late uses. The loaders allocate and free their sets (some of them
// 100 KB apiece) for every input, so with the full quarantine every input ran
// on cold, freshly mapped memory: page faults and fills took a third to half
// of several targets' time. A use of a block soon after it is freed, which is
// what a loader's fault looks like, is still caught with 16 MB. ASAN_OPTIONS
// set by hand still override this.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }
