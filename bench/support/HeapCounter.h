#pragma once

// Counts the heap that operator new hands out and gets back, so a benchmark can report the peak a
// piece of work takes beyond what was live before it. Linking this library replaces the global
// operator new and delete of the program.
class HeapCounter {
  public:
    static long long live();
    // Starts a new peak at what is live now.
    static void resetPeak();
    static long long peak();
};
