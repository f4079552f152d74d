// The framework (7.0.5) asks DXGI for the display adapters when its first window opens and uses the
// factory without checking that it was created. Where DXGI is unavailable (a remote session, a
// broken driver, a busy Wine server) that crashes the host. This definition takes the framework's
// call: it forwards to the system's DXGI and, when that fails, hands back a factory that lists no
// adapters, so windows still open and paint on their own messages. Linked into the framework's
// library on Windows only; any thread the framework calls it on.
#include <dxgi.h>
#include <windows.h>

#include <atomic>

namespace
{
class AdapterlessFactory final : public IDXGIFactory
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        if (IsEqualIID(riid, __uuidof(IUnknown)) || IsEqualIID(riid, __uuidof(IDXGIObject)) ||
            IsEqualIID(riid, __uuidof(IDXGIFactory)))
        {
            AddRef();
            *object = this;
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const auto left = --references;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID, UINT, const void*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetPrivateDataInterface(REFGUID, const IUnknown*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID, UINT*, void*) override { return DXGI_ERROR_NOT_FOUND; }
    HRESULT STDMETHODCALLTYPE GetParent(REFIID, void** parent) override
    {
        if (parent != nullptr)
            *parent = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE EnumAdapters(UINT, IDXGIAdapter** adapter) override
    {
        if (adapter != nullptr)
            *adapter = nullptr;
        return DXGI_ERROR_NOT_FOUND;
    }
    HRESULT STDMETHODCALLTYPE MakeWindowAssociation(HWND, UINT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetWindowAssociation(HWND* window) override
    {
        if (window != nullptr)
            *window = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE CreateSwapChain(IUnknown*, DXGI_SWAP_CHAIN_DESC*,
                                              IDXGISwapChain** chain) override
    {
        if (chain != nullptr)
            *chain = nullptr;
        return DXGI_ERROR_UNSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE CreateSoftwareAdapter(HMODULE, IDXGIAdapter** adapter) override
    {
        if (adapter != nullptr)
            *adapter = nullptr;
        return DXGI_ERROR_UNSUPPORTED;
    }

private:
    std::atomic<ULONG> references{1};
};

using CreateFactory = HRESULT(WINAPI*)(REFIID, void**);

CreateFactory systemCreateFactory()
{
    static const auto function = []() -> CreateFactory
    {
        const auto dxgi = LoadLibraryExW(L"dxgi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (dxgi == nullptr)
            return nullptr;
        return reinterpret_cast<CreateFactory>(
            reinterpret_cast<void*>(GetProcAddress(dxgi, "CreateDXGIFactory")));
    }();
    return function;
}
} // namespace

extern "C" HRESULT WINAPI CreateDXGIFactory(REFIID riid, void** factory)
{
    if (factory == nullptr)
        return E_POINTER;
    *factory = nullptr;
    if (const auto create = systemCreateFactory())
        if (SUCCEEDED(create(riid, factory)) && *factory != nullptr)
            return S_OK;
    if (!IsEqualIID(riid, __uuidof(IDXGIFactory)) && !IsEqualIID(riid, __uuidof(IUnknown)))
        return E_NOINTERFACE;
    *factory = new AdapterlessFactory();
    return S_OK;
}
