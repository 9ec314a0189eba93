// The export writes STEP files through Open CASCADE, which keeps its interface settings in
// process-wide tables built once and never freed; the leak checker asks for this function when it
// is linked into the test program.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libTKernel.so\n"
           "leak:libTKXSBase.so\n"
           "leak:libTKSTEP.so\n";
}
