// Open CASCADE keeps its STEP interface settings in process-wide tables built once and never freed.
// vyr_add_gtest builds this into every test program, so a sanitizer run needs no suppression file
// from the environment; the leak checker looks for it in the program itself, and a build without
// the sanitizers never calls it.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libTKernel.so\n"
           "leak:libTKXSBase.so\n"
           "leak:libTKSTEP.so\n";
}
