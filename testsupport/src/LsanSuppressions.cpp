// Open CASCADE keeps its STEP interface settings in process-wide tables built once and never freed.
// Built into every test program of a sanitizer build (see vyr_add_gtest), so a run needs no
// suppression file from the environment; only leaks whose allocation stack passes through those
// libraries are left out.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libTKernel.so\n"
           "leak:libTKXSBase.so\n"
           "leak:libTKSTEP.so\n";
}
