#pragma once

#include <memory>
#include <functional>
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

// An occurrence as seen from the top of `path` (its last element); a proxy when nested.
IDispatch* occurrence(const Session& session, const OccurrencePath& path);
// The placement of the path's last occurrence in the coordinates of the path's first one's owner.
Matrix4 pathTransform(const OccurrencePath& path);
std::string pathKey(const OccurrencePath& path);
IDispatch* definitionOf(const Session& session, const std::shared_ptr<DocumentData>& document);
IDispatch* documents(const Session& session);
IDispatch* massProperties(const Session& session, const std::shared_ptr<DocumentData>& part);
IDispatch* renderStyle(const Session& session, const StyleData& style);
IDispatch* material(const Session& session, const std::shared_ptr<DocumentData>& part);
// A part's solid as seen through `transform` (an occurrence's), with its faces, edges and vertices.
IDispatch* surfaceBody(const Session& session, const std::shared_ptr<DocumentData>& part,
                       const OccurrencePath& path);

// An entity of `owner` (its own when `path` is empty, else the proxy in the occurrence at the end of
// `path`, whose geometry is in the coordinates of the path's top).
IDispatch* entity(const Session& session, const std::shared_ptr<DocumentData>& owner,
                  const EntityData& entity, const OccurrencePath& path);
// The entity a reference names, seen from the assembly that holds the reference; null when unknown.
IDispatch* referencedEntity(const Session& session, const std::shared_ptr<DocumentData>& assembly,
                            const EntityReference& reference);
IDispatch* constraint(const Session& session, const std::shared_ptr<DocumentData>& assembly,
                      std::size_t index);
IDispatch* joint(const Session& session, const std::shared_ptr<DocumentData>& assembly, std::size_t index);

IDispatch* transientObjects(const Session& session);
IDispatch* applicationAddIns(const Session& session);

IDispatch* commandManager(const Session& session);
IDispatch* userInterfaceManager(const Session& session);

// The state of a stand-in object of kind T behind `object`; null for another kind or object.
template <class T>
std::shared_ptr<T> stateOf(IDispatch* object) {
    DispatchObject* found = DispatchObject::from(object);
    return found != nullptr ? found->held<T>() : nullptr;
}

// Transient geometry; each call makes a new object with its own values.
IDispatch* matrix(const Session& session, const Matrix4& value);
IDispatch* point(const Session& session, const Vector3& value);
IDispatch* vector(const Session& session, const Vector3& value);
IDispatch* unitVector(const Session& session, const Vector3& value);
IDispatch* line(const Session& session, const Vector3& root, const Vector3& direction);
IDispatch* plane(const Session& session, const Vector3& root, const Vector3& normal);
IDispatch* transientGeometry(const Session& session);

// A 1-based collection over a live source: `count` and `item` are asked at each call, so the
// collection re-indexes when its source changes. `item` gets an index from 1 and gives null when
// there is none; `byName` (optional) answers Item with a text argument.
using ItemMaker = std::function<IDispatch*(std::size_t index)>;
using NameLookup = std::function<IDispatch*(const std::wstring& name)>;
DispatchObject* collection(const Session& session, const std::string& className, const std::string& key,
                           std::function<std::size_t()> count, ItemMaker item, NameLookup byName = {});

}  // namespace inventor::objects
