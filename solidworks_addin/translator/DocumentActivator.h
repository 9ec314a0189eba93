#pragma once

#include <string>

#include "com/ComPtr.h"
#include "solidworks/IModelDoc2.h"
#include "solidworks/ISldWorks.h"

// Makes a document other than the root the active one for the time of a bracket, silently, so
// SolidWorks answers for it; afterwards closes it again when it was not shown before and gives the
// root document back its place. Nothing happens for the root document itself.
class DocumentActivator {
  public:
    DocumentActivator(ISldWorks* application, IModelDoc2* document, IModelDoc2* rootDocument);
    ~DocumentActivator();
    DocumentActivator(const DocumentActivator&) = delete;
    DocumentActivator& operator=(const DocumentActivator&) = delete;

    // The document was activated by this bracket.
    bool IsActive() const { return active; }

  private:
    ISldWorks* application;
    IModelDoc2* rootDocument;
    std::string path;
    bool wasVisible = true;
    bool active = false;
};
