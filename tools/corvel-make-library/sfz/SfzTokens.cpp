/*
 * Splits SFZ text into tokens in a single forward pass. The main loop skips white space and
 * comments, then picks a reader by the next character: '<' for a header, '#' for a directive, a
 * name character for an opcode. Each reader notes its start position, consumes its text and
 * appends a token only once it is complete. The first error ends the loop, and the result then
 * holds the tokens read before it together with the message and its place.
 */
#include "SfzTokens.h"

namespace rasmet::sfz
{
namespace
{

// A fixed set of characters: std::isspace would depend on the locale and must not be given a
// negative char.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// A character in a message: itself when it is printable ASCII, else its byte value.
std::string describe(char c)
{
    // Through unsigned char, because a plain char may be negative and would then index outside the
    // digits. Byte 0xC3 gives digits 12 and 3, so "byte 0xC3".
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte < 127)
        return "character '" + std::string(1, c) + "'";
    static const char* digits = "0123456789ABCDEF";
    return std::string("byte 0x") + digits[byte >> 4] + digits[byte & 15];
}

// '$' counts as a name character, so names that use a define are read whole and left for the
// parser to replace.
bool isNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

// Holds the read position and the result for one text. It views the source without copying it, so
// the source must outlive the scan; the tokens own copies of their strings. An instance is good
// for one run, as the result is moved out at the end.
class Scanner
{
public:
    explicit Scanner(std::string_view source) : text(source) {}

    TokenizeResult run()
    {
        while (!done())
        {
            skipSpaceAndComments();
            // Skipping may reach the end of the text or fail on an unclosed comment; either way
            // there is no character left to read at this position.
            if (done() || !result.error.empty())
                break;
            const char c = text[at];
            if (c == '<')
                readHeader();
            else if (c == '#')
                readDirective();
            else if (isNameChar(c))
                readOpcode();
            else
                fail("unexpected " + describe(c));
        }
        return std::move(result);
    }

private:
    std::string_view text;
    size_t at = 0;
    int line = 1;
    size_t lineStart = 0;
    TokenizeResult result;

    bool done() const { return at >= text.size() || !result.error.empty(); }
    // Columns start at 1 and count bytes: a tab is one column, and a character of several UTF-8
    // bytes takes several.
    int column() const { return int(at - lineStart) + 1; }

    // Every step over source text that may hold a line break goes through here, or the line
    // numbers in tokens and errors would drift. The caller makes sure that a character is left.
    // Only '\n' starts a new line, so "\r\n" counts once.
    void advance()
    {
        if (text[at] == '\n')
        {
            ++line;
            lineStart = at + 1;
        }
        ++at;
    }

    void fail(const std::string& message)
    {
        if (!result.error.empty())
            return;
        result.error = message;
        result.line = line;
        result.column = column();
    }

    // Near the end of the text the piece is shorter than `s` and simply compares unequal. The
    // position must not be past the end, where substr would throw.
    bool startsWith(std::string_view s) const { return text.substr(at, s.size()) == s; }

    void skipSpaceAndComments()
    {
        while (at < text.size())
        {
            if (isSpace(text[at]))
                advance();
            else if (startsWith("//"))
                while (at < text.size() && text[at] != '\n')
                    advance();
            else if (startsWith("/*"))
            {
                const int openLine = line, openColumn = column();
                const auto close = text.find("*/", at + 2);
                if (close == std::string_view::npos)
                {
                    result.error = "a comment opened here is never closed";
                    result.line = openLine;
                    result.column = openColumn;
                    // Nothing after the opening can be read as tokens, so the rest is given up.
                    at = text.size();
                    return;
                }
                // Steps through the comment one character at a time instead of jumping, to count
                // the lines inside it.
                while (at < close + 2)
                    advance();
            }
            else
                return;
        }
    }

    // Has to be called before the first character of the token is consumed, since it records the
    // current position.
    Token startToken(Token::Kind kind) const
    {
        Token token;
        token.kind = kind;
        token.line = line;
        token.column = column();
        return token;
    }

    void readHeader()
    {
        auto token = startToken(Token::header);
        advance(); // '<'
        const auto from = at;
        while (at < text.size() && isNameChar(text[at]))
            advance();
        // Refuses an empty name, a name broken by another character and a text that ends before
        // '>'.
        if (at >= text.size() || text[at] != '>' || at == from)
        {
            fail("a header must be a name between '<' and '>'");
            return;
        }
        token.text = std::string(text.substr(from, at - from));
        advance(); // '>'
        result.tokens.push_back(std::move(token));
    }

    // The rest of the line, up to a comment.
    std::string_view restOfLine()
    {
        const auto from = at;
        while (at < text.size() && text[at] != '\n' && text[at] != '\r' && !startsWith("//"))
            advance();
        return text.substr(from, at - from);
    }

    // Returns a copy without white space at either end; a string of nothing but white space gives
    // an empty one.
    static std::string trimmed(std::string_view s)
    {
        size_t a = 0, b = s.size();
        while (a < b && isSpace(s[a]))
            ++a;
        while (b > a && isSpace(s[b - 1]))
            --b;
        return std::string(s.substr(a, b - a));
    }

    void readDirective()
    {
        // Starts as a define and is changed below if the word turns out to be "include".
        auto token = startToken(Token::define);
        advance(); // '#'
        const auto from = at;
        while (at < text.size() && isNameChar(text[at]))
            advance();
        const auto word = text.substr(from, at - from);
        if (word == "define")
        {
            while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
                advance();
            const auto nameFrom = at;
            if (at >= text.size() || text[at] != '$')
            {
                fail("#define needs a name starting with '$'");
                return;
            }
            while (at < text.size() && isNameChar(text[at]))
                advance();
            // The '$' stays in the name: "#define $KEY 60" gives text "$KEY" and value "60". A
            // lone '$' has size 1 and is refused below, but an empty value is accepted.
            token.text = std::string(text.substr(nameFrom, at - nameFrom));
            if (token.text.size() < 2)
            {
                fail("#define needs a name starting with '$'");
                return;
            }
            token.value = trimmed(restOfLine());
        }
        else if (word == "include")
        {
            token.kind = Token::include;
            const auto rest = trimmed(restOfLine());
            // The size test comes first: front() and back() need a character, and a single quote
            // mark would otherwise serve as both the opening and the closing one.
            if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"')
            {
                fail("#include needs a file name in double quotes");
                return;
            }
            token.value = rest.substr(1, rest.size() - 2);
        }
        else
        {
            fail("unknown directive #" + std::string(word));
            return;
        }
        result.tokens.push_back(std::move(token));
    }

    // Whether an opcode starts at `p`: a name, then '='.
    bool opcodeStartsAt(size_t p) const
    {
        // Looks ahead without moving the scanner. An '=' with no name before it does not count as
        // an opcode.
        const auto from = p;
        while (p < text.size() && isNameChar(text[p]))
            ++p;
        return p > from && p < text.size() && text[p] == '=';
    }

    void readOpcode()
    {
        auto token = startToken(Token::opcode);
        const auto from = at;
        while (at < text.size() && isNameChar(text[at]))
            advance();
        if (at >= text.size() || text[at] != '=')
        {
            fail("expected '=' after \"" + std::string(text.substr(from, at - from)) + "\"");
            return;
        }
        token.text = std::string(text.substr(from, at - from));
        advance(); // '='
        // A value runs to the end of the line, a comment, a header or the next opcode, so that file
        // names may hold spaces.
        const auto valueFrom = at;
        // Marks the end of the last non-space character seen, so spaces before a comment or the
        // next opcode are not part of the value.
        auto valueTo = at;
        while (at < text.size())
        {
            const char c = text[at];
            if (c == '\n' || c == '\r' || c == '<' || startsWith("//") || startsWith("/*"))
                break;
            // In "sample=My Guitar.wav key=60" the space before "Guitar" does not end the value,
            // since '.' and not '=' follows the name; the space before "key=" does. In "a= b=1"
            // the value of "a" is empty for the same reason.
            if (isSpace(c) && opcodeStartsAtAfterSpace())
                break;
            advance();
            if (!isSpace(c))
                valueTo = at;
        }
        token.value = trimmed(text.substr(valueFrom, valueTo - valueFrom));
        result.tokens.push_back(std::move(token));
    }

    bool opcodeStartsAtAfterSpace() const
    {
        // Skips the whole run of spaces and tabs, so the value ends at the first of several blanks
        // before an opcode.
        auto p = at;
        while (p < text.size() && (text[p] == ' ' || text[p] == '\t'))
            ++p;
        return p < text.size() && opcodeStartsAt(p);
    }
};

} // namespace

TokenizeResult tokenize(std::string_view text)
{
    return Scanner(text).run();
}

} // namespace rasmet::sfz
