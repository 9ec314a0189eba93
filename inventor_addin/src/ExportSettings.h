#pragma once

#include "GeometryFormat.h"

// The add-in's export settings: process-wide, from load to unload, never saved. The Export command
// gives the format to the exporter; the tolerances are the settings dialog's only. The batch export
// takes none of them.
class ExportSettings {
  public:
    static double GetLinearTolerance() { return values().linearTolerance; }
    static void SetLinearTolerance(double value) { values().linearTolerance = value; }
    static double GetAngularTolerance() { return values().angularTolerance; }
    static void SetAngularTolerance(double value) { values().angularTolerance = value; }
    static double GetRelativeTolerance() { return values().relativeTolerance; }
    static void SetRelativeTolerance(double value) { values().relativeTolerance = value; }
    static GeometryFormat GetGeometryFormat() { return values().geometryFormat; }
    static void SetGeometryFormat(GeometryFormat value) { values().geometryFormat = value; }

  private:
    struct Values {
        double linearTolerance = 1e-5;
        double angularTolerance = 1e-5;  // radians
        double relativeTolerance = 1e-12;
        GeometryFormat geometryFormat = GeometryFormat::STEP;
    };
    static Values& values() {
        static Values settings;
        return settings;
    }
};
