/*
 * Gives the export driver its translator behind an abstract interface. MakeTranslator asks a
 * replaceable maker first; with none set it wraps SwXMLTranslator, provided
 * SLDWKS2MB_HAS_TRANSLATOR is defined, and otherwise throws. The maker is shared by the whole
 * process, so one that is set stays in force until it is replaced.
 */
#include "ExportTranslator.h"

#ifdef SLDWKS2MB_HAS_TRANSLATOR
#include "Messages.h"
#include "SwXMLTranslator.h"
#endif

namespace sldwks2mb {

namespace {

#ifdef SLDWKS2MB_HAS_TRANSLATOR
// SolidWorks' translator behind the driver's view of it.
class DocumentTranslator final : public ExportTranslator {
  public:
    DocumentTranslator(ISldWorks* application, const std::string& xmlPath)
        : translator_(application, xmlPath) {}
    void SetGeometryFormat(GeometryFormat format) override { translator_.SetGeometryFormat(format); }
    void SetExportFrames(bool exportFrames) override { translator_.SetExportFrames(exportFrames); }
    void SetFramePrefix(const std::string& prefix) override { translator_.SetFramePrefix(prefix); }
    std::string Export() override { return translator_.Export(); }

  private:
    // Held by value, so destroying the wrapper through its base class also destroys the
    // translator.
    SwXMLTranslator translator_;
};
#endif

// The maker starts empty and is built on first use, so it does not depend on the initialisation
// order of other files.
TranslatorMaker& maker() {
    static TranslatorMaker current;
    return current;
}

}  // namespace

std::unique_ptr<ExportTranslator> MakeTranslator(ISldWorks* application, const std::string& xmlPath) {
    if (maker())
        return maker()(application, xmlPath);
#ifdef SLDWKS2MB_HAS_TRANSLATOR
    return std::make_unique<DocumentTranslator>(application, xmlPath);
#else
    (void)application;
    (void)xmlPath;
    // The failure is thrown as a std::string, which a catch for std::exception does not see.
    throw std::string("  SwXMLTranslator is not built");
#endif
}

void SetTranslatorMaker(TranslatorMaker made) {
    maker() = std::move(made);
}

}  // namespace sldwks2mb
