#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rasmet::sfz
{

// The tokens of one SFZ text: headers, opcodes and the two directives, each with the line and
// column it starts at. Comments and white space are dropped here; defines are applied later by
// the parser, which sees the tokens of every included file in order. Any thread.
struct Token
{
    enum Kind
    {
        header,  // <name>: text = name
        opcode,  // name=value: text = name, value = value (trimmed)
        define,  // #define $name value
        include, // #include "path": value = path
    };

    Kind kind = header;
    std::string text;
    std::string value;
    int line = 1;
    int column = 1;
};

struct TokenizeResult
{
    std::vector<Token> tokens;
    std::string error; // empty on success
    int line = 0, column = 0;
};

TokenizeResult tokenize(std::string_view text);

} // namespace rasmet::sfz
