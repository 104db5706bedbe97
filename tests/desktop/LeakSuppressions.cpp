// LeakSanitizer's suppressions for this test program: fontconfig 2.14 loses a few
// hundred bytes while it parses its configuration (Pango starts it on a thread of its
// own). Nothing of ours is hidden: only allocations made inside libfontconfig match.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
