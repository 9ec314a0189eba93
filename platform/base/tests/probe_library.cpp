// A tiny library that the loader tests open by its Windows name.
extern "C" __attribute__((visibility("default"))) int probe_answer() {
    return 42;
}
