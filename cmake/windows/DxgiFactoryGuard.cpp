// The framework (7.0.5) asks DXGI for the display adapters when its first window opens and uses the
// factory without checking that it was created; it then repaints each window on the vertical blanks
// of the DXGI output showing it. Where DXGI is unavailable (a remote session, a broken driver, a
// busy Wine server) that crashes the host. This definition takes the framework's call: it forwards
// to the system's DXGI and, when that fails or its outputs cannot wait for a blank, hands back a
// factory of its own whose one adapter has an output for each monitor, with blanks timed by the
// monitor's refresh rate, so that windows open and repaint as usual. Linked into the framework's
// library on Windows only; the framework calls it on its message thread and waits for blanks on a
// thread of each output.
#include <dxgi.h>
#include <windows.h>

#include <atomic>
#include <cwchar>
#include <vector>

namespace
{
// What every DXGI object of this file shares: reference counting, the interfaces it answers to, and
// no private data.
template <typename Interface>
class Object : public Interface
{
public:
    virtual ~Object() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        if (IsEqualIID(riid, __uuidof(IUnknown)) || IsEqualIID(riid, __uuidof(IDXGIObject)) ||
            IsEqualIID(riid, __uuidof(Interface)))
        {
            AddRef();
            *object = static_cast<Interface*>(this);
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

private:
    std::atomic<ULONG> references{1};
};

template <typename Pointer>
HRESULT clear(Pointer* pointer, HRESULT result)
{
    if (pointer != nullptr)
        *pointer = nullptr;
    return result;
}

// One monitor, its blanks timed by its refresh rate.
class MonitorOutput final : public Object<IDXGIOutput>
{
public:
    explicit MonitorOutput(HMONITOR handle) : monitor(handle)
    {
        MONITORINFOEXW info{};
        info.cbSize = sizeof info;
        if (GetMonitorInfoW(monitor, &info))
        {
            std::wcsncpy(name, info.szDevice, 31);
            bounds = info.rcMonitor;
            DEVMODEW mode{};
            mode.dmSize = sizeof mode;
            if (EnumDisplaySettingsW(info.szDevice, ENUM_CURRENT_SETTINGS, &mode) &&
                mode.dmDisplayFrequency > 1)
                periodMs = 1000 / mode.dmDisplayFrequency;
        }
        QueryPerformanceFrequency(&ticksPerSecond);
    }

    HRESULT STDMETHODCALLTYPE GetDesc(DXGI_OUTPUT_DESC* desc) override
    {
        if (desc == nullptr)
            return E_INVALIDARG;
        *desc = {};
        std::wcsncpy(desc->DeviceName, name, 31);
        desc->DesktopCoordinates = bounds;
        desc->AttachedToDesktop = TRUE;
        desc->Rotation = DXGI_MODE_ROTATION_IDENTITY;
        desc->Monitor = monitor;
        return S_OK;
    }
    // Sleeps to the next multiple of the period, so that blanks keep their rate however late each
    // wait begins.
    HRESULT STDMETHODCALLTYPE WaitForVBlank() override
    {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        const auto elapsedMs = static_cast<unsigned long long>(now.QuadPart * 1000 / ticksPerSecond.QuadPart);
        Sleep(static_cast<DWORD>(periodMs - elapsedMs % periodMs));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDisplayModeList(DXGI_FORMAT, UINT, UINT* count, DXGI_MODE_DESC*) override
    {
        if (count != nullptr)
            *count = 0;
        return DXGI_ERROR_NOT_CURRENTLY_AVAILABLE;
    }
    HRESULT STDMETHODCALLTYPE FindClosestMatchingMode(const DXGI_MODE_DESC*, DXGI_MODE_DESC*,
                                                      IUnknown*) override
    {
        return DXGI_ERROR_NOT_CURRENTLY_AVAILABLE;
    }
    HRESULT STDMETHODCALLTYPE TakeOwnership(IUnknown*, BOOL) override { return DXGI_ERROR_UNSUPPORTED; }
    void STDMETHODCALLTYPE ReleaseOwnership() override {}
    HRESULT STDMETHODCALLTYPE GetGammaControlCapabilities(DXGI_GAMMA_CONTROL_CAPABILITIES*) override
    {
        return DXGI_ERROR_UNSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE SetGammaControl(const DXGI_GAMMA_CONTROL*) override
    {
        return DXGI_ERROR_UNSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE GetGammaControl(DXGI_GAMMA_CONTROL*) override { return DXGI_ERROR_UNSUPPORTED; }
    HRESULT STDMETHODCALLTYPE SetDisplaySurface(IDXGISurface*) override { return DXGI_ERROR_UNSUPPORTED; }
    HRESULT STDMETHODCALLTYPE GetDisplaySurfaceData(IDXGISurface*) override { return DXGI_ERROR_UNSUPPORTED; }
    HRESULT STDMETHODCALLTYPE GetFrameStatistics(DXGI_FRAME_STATISTICS*) override
    {
        return DXGI_ERROR_UNSUPPORTED;
    }

private:
    HMONITOR monitor;
    WCHAR name[32] = {};
    RECT bounds = {};
    unsigned long long periodMs = 16;
    LARGE_INTEGER ticksPerSecond{};
};

// The desktop's monitors as they are when the adapter is made: the framework asks again whenever
// the displays change.
class DesktopAdapter final : public Object<IDXGIAdapter>
{
public:
    DesktopAdapter()
    {
        EnumDisplayMonitors(
            nullptr, nullptr,
            [](HMONITOR monitor, HDC, LPRECT, LPARAM list) -> BOOL
            {
                reinterpret_cast<std::vector<HMONITOR>*>(list)->push_back(monitor);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&monitors));
    }

    HRESULT STDMETHODCALLTYPE EnumOutputs(UINT index, IDXGIOutput** output) override
    {
        if (output == nullptr)
            return E_INVALIDARG;
        if (index >= monitors.size())
            return clear(output, DXGI_ERROR_NOT_FOUND);
        *output = new MonitorOutput(monitors[index]);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDesc(DXGI_ADAPTER_DESC* desc) override
    {
        if (desc == nullptr)
            return E_INVALIDARG;
        *desc = {};
        std::wcsncpy(desc->Description, L"Desktop monitors", 127);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE CheckInterfaceSupport(REFGUID, LARGE_INTEGER*) override
    {
        return DXGI_ERROR_UNSUPPORTED;
    }

private:
    std::vector<HMONITOR> monitors;
};

class DesktopFactory final : public Object<IDXGIFactory>
{
public:
    HRESULT STDMETHODCALLTYPE EnumAdapters(UINT index, IDXGIAdapter** adapter) override
    {
        if (adapter == nullptr)
            return E_INVALIDARG;
        if (index > 0)
            return clear(adapter, DXGI_ERROR_NOT_FOUND);
        *adapter = new DesktopAdapter();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE MakeWindowAssociation(HWND, UINT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetWindowAssociation(HWND* window) override { return clear(window, S_OK); }
    HRESULT STDMETHODCALLTYPE CreateSwapChain(IUnknown*, DXGI_SWAP_CHAIN_DESC*,
                                              IDXGISwapChain** chain) override
    {
        return clear(chain, DXGI_ERROR_UNSUPPORTED);
    }
    HRESULT STDMETHODCALLTYPE CreateSoftwareAdapter(HMODULE, IDXGIAdapter** adapter) override
    {
        return clear(adapter, DXGI_ERROR_UNSUPPORTED);
    }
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

// Whether the first output on the desktop reports its blanks. The framework repaints only on them
// and, when a wait fails, tries again forever without painting: Wine's outputs (E_NOTIMPL) and
// sessions whose driver cannot wait leave every window as it first painted. Costs one blank.
bool blanksArrive(IDXGIFactory& factory)
{
    IDXGIAdapter* adapter = nullptr;
    for (UINT a = 0; factory.EnumAdapters(a, &adapter) == S_OK; ++a)
    {
        IDXGIOutput* output = nullptr;
        for (UINT o = 0; adapter->EnumOutputs(o, &output) == S_OK; ++o)
        {
            DXGI_OUTPUT_DESC desc{};
            const bool shown = SUCCEEDED(output->GetDesc(&desc)) && desc.AttachedToDesktop;
            const bool blanks = shown && output->WaitForVBlank() == S_OK;
            output->Release();
            if (shown)
            {
                adapter->Release();
                return blanks;
            }
        }
        adapter->Release();
    }
    return false;
}
} // namespace

extern "C" HRESULT WINAPI CreateDXGIFactory(REFIID riid, void** factory)
{
    if (factory == nullptr)
        return E_POINTER;
    *factory = nullptr;
    if (const auto create = systemCreateFactory())
        if (SUCCEEDED(create(riid, factory)) && *factory != nullptr)
        {
            if (!IsEqualIID(riid, __uuidof(IDXGIFactory)) ||
                blanksArrive(*static_cast<IDXGIFactory*>(*factory)))
                return S_OK;
            static_cast<IDXGIFactory*>(*factory)->Release();
            *factory = nullptr;
        }
    if (!IsEqualIID(riid, __uuidof(IDXGIFactory)) && !IsEqualIID(riid, __uuidof(IUnknown)))
        return E_NOINTERFACE;
    *factory = static_cast<IDXGIFactory*>(new DesktopFactory());
    return S_OK;
}
