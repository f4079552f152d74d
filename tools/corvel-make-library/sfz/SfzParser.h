#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <unordered_map>

namespace rasmet::sfz
{

// Where a header or an opcode was written: the file (relative to the instrument's folder), line
// and column. Messages about the instrument name it as "file:line".
struct SourceRange
{
    juce::String file;
    int line = 0;
    int column = 0;

    juce::String where() const { return file + ":" + juce::String(line); }
};

// Receives an SFZ instrument's headers and opcodes in the order they are written, with every
// include expanded and every define applied.
class ParserListener
{
public:
    virtual ~ParserListener() = default;
    virtual void onHeader(const std::string& name, const SourceRange& range) = 0;
    virtual void onOpcode(const std::string& name, const std::string& value, const SourceRange& range) = 0;
    // False once the listener has found a fault of its own: the parser then stops reading.
    virtual bool wantsMore() const { return true; }
};

// Limits on what an instrument's text may make the parser do: every file is outside bytes.
struct ParserLimits
{
    juce::int64 maxFileBytes = 8 * 1024 * 1024;
    juce::int64 maxTotalBytes = 64 * 1024 * 1024; // all included files together
    int maxIncludeDepth = 16;
    int maxIncludedFiles = 1024;
    int maxDefines = 4096;
    size_t maxValueBytes = 64 * 1024; // an opcode's value after the defines are applied
};

// Reads an SFZ file and the files it includes, all resolved inside `folder` (the instrument's
// folder), and hands the tokens to the listener. Stops at the first error and returns it as one
// message naming file and line; empty on success. Any thread, one parse per parser.
class Parser
{
public:
    Parser(const juce::File& folder, ParserListener& listener, ParserLimits limits = {});

    juce::String parseFile(const juce::File& file);
    // The same for text already in memory, named `name` in messages; includes are read from disk.
    juce::String parseText(const std::string& text, const juce::String& name);

private:
    juce::File folder;
    ParserListener& listener;
    ParserLimits limits;
    juce::StringArray includeStack;
    std::unordered_map<std::string, std::string> defines;
    juce::int64 totalBytes = 0;
    int includedFiles = 0;

    juce::String parseTokens(const std::string& text, const juce::String& name);
    juce::String include(const std::string& path, const SourceRange& range);
    bool substitute(const std::string& in, std::string& out) const;
};

// Instrument text as a string: UTF-8 where it is valid UTF-8, else read as Latin-1 (older
// instruments' file names).
juce::String toText(const std::string& bytes);

// The instrument's folder-relative name of a file inside it, '/'-separated.
juce::String nameInside(const juce::File& file, const juce::File& folder);

} // namespace rasmet::sfz
