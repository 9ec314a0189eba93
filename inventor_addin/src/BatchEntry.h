#pragma once

#include <string>

// One line of the batch data file: the assembly to export, where its XML goes and the tolerances.
struct BatchEntry {
    std::string modelFile;
    std::string xmlFile;  // may stay empty
    double linearTolerance = 1e-5;
    double angularTolerance = 1e-5;
    double relativeTolerance = 1e-12;
};
