/*
 * Walks the tokens of an SFZ text in reading order, applies the defines and passes headers and
 * opcodes to the listener. parseFile reads a file and parseTokens goes through it; an include
 * resolves its path and calls parseFile again, so the included tokens arrive in place of the
 * directive. The defines, the stack of open files and the running totals belong to the parser, so
 * they span all nested files. They are not reset, which is why a parser serves for one parse.
 */
#include "SfzParser.h"

#include "SfzPaths.h"
#include "SfzTokens.h"

#include "common/RegularFileRead.h"

#include <algorithm>

namespace rasmet::sfz
{
namespace
{

// Bounds the work for one '$': substitute tries at most this many lengths.
constexpr size_t longestDefineName = 64;

bool isNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

juce::String toText(const std::string& bytes)
{
    if (bytes.empty())
        return {};
    if (juce::CharPointer_UTF8::isValidString(bytes.data(), int(bytes.size())))
        return juce::String::fromUTF8(bytes.data(), int(bytes.size()));
    // Latin-1 code points equal their byte values, so byte 0xE9 becomes U+00E9. Without the cast
    // to unsigned char, a signed char would give a negative number here. Each character takes at
    // most two bytes in UTF-8, hence the doubled size.
    juce::String text;
    text.preallocateBytes(bytes.size() * 2);
    for (const auto c : bytes)
        text += juce::juce_wchar(static_cast<unsigned char>(c));
    return text;
}

juce::String nameInside(const juce::File& file, const juce::File& folder)
{
    return file.getRelativePathFrom(folder).replaceCharacter('\\', '/');
}

Parser::Parser(const juce::File& instrumentFolder, ParserListener& receiver, ParserLimits parserLimits)
    : folder(instrumentFolder), listener(receiver), limits(parserLimits)
{
}

juce::String Parser::parseFile(const juce::File& file)
{
    const auto name = nameInside(file, folder);
    juce::MemoryBlock bytes;
    switch (readRegularFile(file, limits.maxFileBytes, bytes))
    {
    case FileReadOutcome::read:
        break;
    case FileReadOutcome::tooLarge:
        return name + ": larger than " + juce::String(limits.maxFileBytes / (1024 * 1024)) +
               " MB, too large for an instrument file";
    case FileReadOutcome::missing:
        return name + ": no such file";
    case FileReadOutcome::unreadable:
    case FileReadOutcome::incomplete:
    case FileReadOutcome::stopped:
        return name + ": cannot be read";
    }
    // Counts every read, so a file included twice adds its size twice.
    totalBytes += juce::int64(bytes.getSize());
    if (totalBytes > limits.maxTotalBytes)
        return name + ": the instrument's files together are larger than " +
               juce::String(limits.maxTotalBytes / (1024 * 1024)) + " MB";
    // Pushed before the tokens are handled, since include looks here for cycles, and removed
    // afterwards on success and error alike.
    includeStack.add(file.getFullPathName());
    auto error = parseTokens(std::string(static_cast<const char*>(bytes.getData()), bytes.getSize()), name);
    includeStack.remove(includeStack.size() - 1);
    return error;
}

juce::String Parser::parseText(const std::string& text, const juce::String& name)
{
    return parseTokens(text, name);
}

// Replaces each '$' name by its define, writing to out; false if the result passes maxValueBytes.
bool Parser::substitute(const std::string& in, std::string& out) const
{
    out.clear();
    for (size_t i = 0; i < in.size();)
    {
        if (in[i] == '$' && !defines.empty())
        {
            size_t run = 1;
            while (i + run < in.size() && run <= longestDefineName && isNameChar(in[i + run]))
                ++run;
            bool replaced = false;
            // The longest match wins: with $KEY as 60 and $KEYS as 72, "$KEYS" gives 72 and
            // "$KEY1" gives 601. The lookup text includes the '$', so the keys in defines must
            // too.
            for (size_t length = run; length > 1 && !replaced; --length)
            {
                const auto found = defines.find(in.substr(i, length));
                if (found != defines.end())
                {
                    // The inserted text is not scanned again, so a define cannot expand without
                    // end.
                    out += found->second;
                    i += length;
                    replaced = true;
                }
            }
            if (replaced)
            {
                if (out.size() > limits.maxValueBytes)
                    return false;
                continue;
            }
        }
        out += in[i++];
    }
    return out.size() <= limits.maxValueBytes;
}

juce::String Parser::parseTokens(const std::string& text, const juce::String& name)
{
    const auto result = tokenize(text);
    // Tokens before an error still count: the message is about the first fault in reading order.
    for (const auto& token : result.tokens)
    {
        // An empty result here does not mean success: the listener holds its own error.
        if (!listener.wantsMore())
            return {};
        const SourceRange range{name, token.line, token.column};
        switch (token.kind)
        {
        case Token::header:
            listener.onHeader(token.text, range);
            break;
        case Token::opcode:
        {
            std::string opcodeName, value;
            // The message depends on whether the text was too long as written or only grew past
            // the limit through its defines.
            if (!substitute(token.text, opcodeName) || !substitute(token.value, value))
                return range.where() +
                       (std::max(token.text.size(), token.value.size()) > limits.maxValueBytes
                            ? ": this value is longer than "
                            : ": the defines make this value longer than ") +
                       juce::String(int(limits.maxValueBytes / 1024)) + " KB";
            listener.onOpcode(opcodeName, value, range);
            break;
        }
        case Token::define:
        {
            // Giving an existing name a new value is allowed even at the limit.
            if (defines.count(token.text) == 0 && int(defines.size()) >= limits.maxDefines)
                return range.where() + ": more than " + juce::String(limits.maxDefines) + " defines";
            std::string value;
            // Expanded with the defines known so far: if $B is defined as $A while $A is 1, $B
            // stays 1 when $A later becomes 2.
            if (!substitute(token.value, value))
                return range.where() + ": the defines make this value too long";
            defines[token.text] = value;
            break;
        }
        case Token::include:
        {
            std::string path;
            if (!substitute(token.value, path))
                return range.where() + ": the defines make this path too long";
            if (auto error = include(path, range); error.isNotEmpty())
                return error;
            break;
        }
        }
    }
    if (!result.error.empty())
        return name + ":" + juce::String(result.line) + ": " + toText(result.error);
    return {};
}

juce::String Parser::include(const std::string& path, const SourceRange& range)
{
    const auto written = toText(path);
    // The path starts from the instrument's folder, not from the folder of the file with the
    // directive.
    const auto resolved = resolveInside(folder, written);
    if (resolved.error.isNotEmpty())
        return range.where() + ": #include " + resolved.error;
    if (!resolved.file.existsAsFile())
        return range.where() + ": #include \"" + written + "\": no such file";
    // The stack holds only files still open, so the same file may be included twice in a row.
    if (includeStack.contains(resolved.file.getFullPathName()))
        return range.where() + ": #include \"" + written + "\" includes itself (an include cycle)";
    // After parseFile the main file is itself on the stack, so a limit of 16 allows 16 levels of
    // includes below it.
    if (includeStack.size() > limits.maxIncludeDepth)
        return range.where() + ": includes nested deeper than " + juce::String(limits.maxIncludeDepth);
    if (++includedFiles > limits.maxIncludedFiles)
        return range.where() + ": more than " + juce::String(limits.maxIncludedFiles) + " included files";
    return parseFile(resolved.file);
}

} // namespace rasmet::sfz
