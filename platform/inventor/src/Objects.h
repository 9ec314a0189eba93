#pragma once

#include <memory>
#include <string>
#include <vector>

#include "com/IDispatch.h"
#include "inventor/DispatchObject.h"
#include "inventor/SessionData.h"

// Makers of the stand-in's COM objects. Each gives a new object holding one reference for the caller.
namespace inventor::objects {

using Session = std::shared_ptr<SessionData>;
using OccurrencePath = std::vector<std::shared_ptr<OccurrenceData>>;

DispatchObject* make(const Session& session, const std::string& className, const std::string& key);
std::string narrow(const std::wstring& text);

IDispatch* application(const Session& session);
// An object with one connection point for `outgoing`; it holds no reference to the session.
DispatchObject* eventSource(const Session& session, const std::string& className, REFIID outgoing);
IDispatch* addInSite(const Session& session);
IDispatch* document(const Session& session, const std::shared_ptr<DocumentData>& document);
// Takes a document out of the open ones; another visible one becomes active when it was.
void closeDocument(const Session& session, const std::shared_ptr<DocumentData>& document);
IDispatch* referenceKeyManager(const Session& session);
IDispatch* assemblyDefinition(const Session& session, const std::shared_ptr<DocumentData>& document);
IDispatch* partDefinition(const Session& session, const std::shared_ptr<DocumentData>& document);

}  // namespace inventor::objects
