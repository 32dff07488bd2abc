// Under LeakSanitizer: fontconfig, which Qt uses to find fonts, keeps caches for the life of
// the process. They are not leaks of Tarvelo.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
