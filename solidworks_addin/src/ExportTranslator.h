#pragma once

#include <functional>
#include <memory>
#include <string>

#include "GeometryFormat.h"
#include "solidworks/ISldWorks.h"

namespace sldwks2mb {

// What the export driver needs of the translator: three settings and one run, which gives the
// error text (empty when every mate translated) or throws a failure text. Destroying it closes
// the XML file and restores what it changed in SolidWorks.
class ExportTranslator {
  public:
    virtual ~ExportTranslator() = default;
    virtual void SetGeometryFormat(GeometryFormat format) = 0;
    virtual void SetExportFrames(bool exportFrames) = 0;
    virtual void SetFramePrefix(const std::string& prefix) = 0;
    virtual std::string Export() = 0;
};

using TranslatorMaker =
    std::function<std::unique_ptr<ExportTranslator>(ISldWorks* application, const std::string& xmlPath)>;

// The translator of one export: SolidWorks' own unless a test set another maker.
std::unique_ptr<ExportTranslator> MakeTranslator(ISldWorks* application, const std::string& xmlPath);
// For tests: the maker every export uses from now on; an empty one brings the default back.
void SetTranslatorMaker(TranslatorMaker maker);

}  // namespace sldwks2mb
