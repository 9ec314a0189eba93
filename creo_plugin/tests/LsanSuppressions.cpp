// Open CASCADE keeps its STEP interface settings in process-wide tables built once and never freed.
// Built into the test program, so a sanitizer run needs no suppression file from the environment;
// the leak checker asks for this function only when it is linked in.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libTKernel.so\n"
           "leak:libTKXSBase.so\n"
           "leak:libTKSTEP.so\n";
}
