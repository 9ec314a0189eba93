#pragma once

#include <vector>

#include "com/DispatchNames.h"
#include "com/IConnectionPointContainer.h"

namespace atl {

constexpr DWORD kNotConnected = 0xFEFEFEFE;

// One row of a class's sink map: which of its sinks, the event's DISPID and the handler.
template <class Owner>
struct SinkEntry {
    int sink;
    DISPID event;
    HRESULT (*handler)(Owner& owner, DISPPARAMS& params);
};

// Event sink number N of `Owner` for one outgoing dispatch interface of a source, routing each
// event through `Owner::sinkMap()`. The sink's IDispatch is a part of the owner that does not
// count references, so an advised sink does not keep its owner alive; events without a row are
// answered S_OK.
template <int N, class Owner>
class IDispEventImpl {
  public:
    explicit IDispEventImpl(const IID& source) : sink_(*this, source) {}
    IDispEventImpl(const IDispEventImpl&) = delete;
    IDispEventImpl& operator=(const IDispEventImpl&) = delete;

    // Advises this sink on the source's connection point; E_FAIL when it is advised already.
    HRESULT DispEventAdvise(IUnknown* source) {
        if (m_dwEventCookie != kNotConnected)
            return E_FAIL;
        IConnectionPoint* point = nullptr;
        HRESULT hr = findPoint(source, &point);
        if (FAILED(hr))
            return hr;
        DWORD cookie = 0;
        hr = point->Advise(&sink_, &cookie);
        point->Release();
        if (SUCCEEDED(hr))
            m_dwEventCookie = cookie;
        return hr;
    }
    // Unadvises it and marks it "not connected", whatever the source answered.
    HRESULT DispEventUnadvise(IUnknown* source) {
        IConnectionPoint* point = nullptr;
        HRESULT hr = findPoint(source, &point);
        if (SUCCEEDED(hr)) {
            hr = point->Unadvise(m_dwEventCookie);
            point->Release();
        }
        m_dwEventCookie = kNotConnected;
        return hr;
    }
    bool isAdvised() const { return m_dwEventCookie != kNotConnected; }
    const IID& sourceInterface() const { return sink_.source; }

    DWORD m_dwEventCookie = kNotConnected;

  private:
    class Sink final : public IDispatch {
      public:
        Sink(IDispEventImpl& owner, const IID& iid) : owner_(owner), source(iid) {}

        HRESULT QueryInterface(REFIID riid, void** object) override {
            if (object == nullptr)
                return E_POINTER;
            *object = nullptr;
            if (riid != IID_IUnknown && riid != IID_IDispatch && riid != source)
                return E_NOINTERFACE;
            *object = static_cast<IDispatch*>(this);
            return S_OK;
        }
        ULONG AddRef() override { return 1; }
        ULONG Release() override { return 1; }
        HRESULT GetTypeInfoCount(UINT* count) override { return com::DispatchNames::typeInfoCount(count); }
        HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
            return com::DispatchNames::noTypeInfo(info);
        }
        HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
        HRESULT Invoke(DISPID dispId, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                       UINT*) override {
            DISPPARAMS none{nullptr, nullptr, 0, 0};
            Owner& target = static_cast<Owner&>(owner_);
            for (const SinkEntry<Owner>& entry : Owner::sinkMap())
                if (entry.sink == N && entry.event == dispId)
                    return entry.handler(target, params != nullptr ? *params : none);
            return S_OK;
        }

      private:
        IDispEventImpl& owner_;

      public:
        IID source;
    };

    HRESULT findPoint(IUnknown* source, IConnectionPoint** point) {
        if (source == nullptr)
            return E_POINTER;
        IConnectionPointContainer* container = nullptr;
        HRESULT hr =
            source->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
        if (FAILED(hr))
            return hr;
        hr = container->FindConnectionPoint(sink_.source, point);
        container->Release();
        return hr;
    }

    Sink sink_;
};

}  // namespace atl
