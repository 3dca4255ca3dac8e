#pragma once

namespace quorvalen::platform {

// Lets a process that builds a large account in memory take its fresh memory in large pages: the
// C library's heap grows in big steps instead of one mapping per large block, and the kernel is
// asked to back it with huge pages where it allows that on request. A fresh page costs a fault,
// which on virtual machines costs more than filling the page. Only advice: where the C library
// or the kernel does not take it, nothing changes. Call first thing in main, before threads start.
void preferLargePages();

} // namespace quorvalen::platform
