// The editor on Windows with and without the system's DXGI: the framework's display code always
// gets a factory whose outputs blank, and windows repaint on those blanks. Under Wine the suite runs this
// once more with DXGI disabled (tests/CMakeLists.txt), which takes the substitute factory's path.
#include "ViewFixture.h"
#include "WindowInput.h"

#if JUCE_WINDOWS
#include <dxgi.h>
#include <windows.h>

#include <atomic>

namespace rasmet::test
{
namespace
{
bool systemHasDxgi()
{
    const auto dxgi = LoadLibraryExW(L"dxgi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (dxgi == nullptr)
        return false;
    FreeLibrary(dxgi);
    return true;
}

template <typename Interface>
struct Released
{
    Interface* pointer = nullptr;
    ~Released()
    {
        if (pointer != nullptr)
            pointer->Release();
    }
    void** address() { return reinterpret_cast<void**>(&pointer); }
};

// Counts its paints, as the window delivers them.
struct PaintCounter : juce::Component
{
    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colours::black);
        ++paints;
    }
    std::atomic<int> paints{0};
};
} // namespace

struct DxgiFactoryGuard : ViewFixture
{
};

TEST_F(DxgiFactoryGuard, TheEditorOpensAndRepaintsWithOrWithoutTheSystemsDxgi)
{
    const bool dxgi = systemHasDxgi();
    if (juce::SystemStats::getEnvironmentVariable("CORVEL_EXPECT_NO_DXGI", {}).isNotEmpty())
    {
        ASSERT_FALSE(dxgi) << "this run was to have the system's DXGI disabled";
    }

    Released<IDXGIFactory> factory;
    ASSERT_EQ(CreateDXGIFactory(__uuidof(IDXGIFactory), factory.address()), S_OK);
    ASSERT_NE(factory.pointer, nullptr);
    if (!dxgi)
    {
        // The substitute: one adapter with an output for each monitor, blanking at its refresh rate.
        Released<IDXGIAdapter> adapter, none;
        ASSERT_EQ(factory.pointer->EnumAdapters(0, &adapter.pointer), S_OK);
        EXPECT_EQ(factory.pointer->EnumAdapters(1, &none.pointer), DXGI_ERROR_NOT_FOUND);
        EXPECT_EQ(none.pointer, nullptr);
        Released<IDXGIOutput> output;
        ASSERT_EQ(adapter.pointer->EnumOutputs(0, &output.pointer), S_OK);
        DXGI_OUTPUT_DESC desc{};
        ASSERT_EQ(output.pointer->GetDesc(&desc), S_OK);
        EXPECT_TRUE(desc.AttachedToDesktop);
        EXPECT_EQ(desc.Monitor, MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY));
    }

    // Whichever factory it is, the first output on the desktop waits for its blanks: the framework
    // repaints on nothing else (Wine's own outputs cannot wait, so there the substitute serves).
    Released<IDXGIAdapter> adapter;
    ASSERT_EQ(factory.pointer->EnumAdapters(0, &adapter.pointer), S_OK);
    Released<IDXGIOutput> output;
    ASSERT_EQ(adapter.pointer->EnumOutputs(0, &output.pointer), S_OK);
    const auto before = juce::Time::getMillisecondCounterHiRes();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(output.pointer->WaitForVBlank(), S_OK);
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - before;
    EXPECT_GT(elapsed, 3 * 4.0) << "four blanks of a monitor of at most 250 Hz";
    EXPECT_LT(elapsed, 4 * 1000.0) << "four blanks of a monitor of at least 1 Hz";

    // The editor in a window: it paints when shown, and again when its own content asks.
    PaintCounter counter;
    counter.setBounds(0, 0, 40, 40);
    editor->addAndMakeVisible(counter);
    editor->setSize(1100, 708);
    TestWindow window(*editor);
    ASSERT_NE(editor->getPeer(), nullptr);
    EXPECT_TRUE(pumpMessagesUntil([&] { return counter.paints > 0; }, patienceMs))
        << "the window never painted";
    for (int i = 0; i < 3; ++i)
    {
        const int painted = counter.paints;
        counter.repaint();
        EXPECT_TRUE(pumpMessagesUntil([&] { return counter.paints > painted; }, patienceMs))
            << "a repaint the component asked for never reached the window";
    }
    editor->removeChildComponent(&counter);
}

} // namespace rasmet::test
#endif
