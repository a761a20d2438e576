// Linked into every fuzz target.
//
// The address sanitizer keeps freed blocks out of use in a quarantine of 256 MB
// to catch late uses. The loaders allocate and free their sets (some of them
// 100 KB apiece) for every input, so with the full quarantine every input ran
// on cold, freshly mapped memory: page faults and fills took a third to half
// of several targets' time. A use of a block soon after it is freed, which is
// what a loader's fault looks like, is still caught with 16 MB.
//
// It also hands the free memory of each block size back to the system every
// five seconds, and later inputs fault it in again. In the movie target, whose
// decoders allocate and free about 140 KB per input, those calls (each flushes
// the page tables of every core) took 4 to 5 % of the samples of a profile; kept,
// 20,000 inputs make 12 of them instead of 665. A target's memory is bounded by
// the quarantine and its largest input either way.
//
// ASAN_OPTIONS set by hand still override both.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=16:allocator_release_to_os_interval_ms=-1";
}
