#pragma once

#include "platform/Visibility.h"

namespace mfc {

// The application object of a library (one static instance); the add-ins give it no behaviour.
class VYR_VISIBLE CWinApp {
  public:
    explicit CWinApp(const wchar_t* appName = nullptr) : m_pszAppName(appName) {}
    virtual ~CWinApp() = default;
    virtual bool InitInstance() { return true; }

    const wchar_t* m_pszAppName;
};

}  // namespace mfc
