/*
 * Draws render progress over one terminal line, with frame counts shown as seconds.
 */
#include "corvel-render/ProgressBar.h"

namespace rasmet::render
{

ProgressBar::ProgressBar(std::FILE* stream, double rate) : out(stream), sampleRate(rate) {}

ProgressBar::~ProgressBar()
{
    if (drawn)
    {
        // Returns to the line's start and erases to its end; skipped when nothing was drawn, so
        // the stream stays untouched.
        std::fputs("\r\033[K", out); // clear the bar so the summary line stands alone
        std::fflush(out);
    }
}

void ProgressBar::update(juce::int64 done, juce::int64 total)
{
    const double now = juce::Time::getMillisecondCounterHiRes();
    // Skips redraws within 100 ms of the last, except for the final one, so the bar is seen to
    // reach 100%.
    if (now - lastDrawMs < 100.0 && done < total)
        return;
    lastDrawMs = now;
    draw(done, total);
}

void ProgressBar::draw(juce::int64 done, juce::int64 total)
{
    constexpr int width = 40;
    // A total of 0 counts as complete, which also avoids dividing by zero. Half done gives 20 of
    // the 40 marks.
    const double fraction = total > 0 ? juce::jlimit(0.0, 1.0, static_cast<double>(done) / total) : 1.0;
    const int filled = static_cast<int>(fraction * width);
    juce::String bar = "\r[" + juce::String::repeatedString("#", filled) +
                       juce::String::repeatedString(".", width - filled) + "] " +
                       juce::String(juce::roundToInt(fraction * 100.0)).paddedLeft(' ', 3) + "%  " +
                       juce::String(static_cast<double>(done) / sampleRate, 1) + " / " +
                       juce::String(static_cast<double>(total) / sampleRate, 1) + " s";
    std::fputs(bar.toRawUTF8(), out);
    std::fflush(out);
    drawn = true;
}

} // namespace rasmet::render
