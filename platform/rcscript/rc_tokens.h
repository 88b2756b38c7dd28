// Inside the resource-script reader: the tokens that the scanner makes of a script and the
// files it includes, the cursor that the parser and the #define lines read them with, and
// the expressions of numbers and style flags.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rcscript/rc_script.h"

namespace plat::rc {

using Defines = std::map<std::string, std::int64_t>;

enum class TokenKind { Name, Number, String, Punct, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;  // a name, a decoded string or one punctuation character
    std::int64_t number = 0;
    std::size_t file = 0;  // index into the list of file names
    int line = 0;
};

class Cursor {
public:
    Cursor(const std::vector<Token>& tokens, const std::vector<std::string>& files)
        : tokens_(tokens), files_(files) {}

    const Token& Peek() const { return tokens_[pos_]; }
    const Token& Next() {
        const Token& token = tokens_[pos_];
        if (token.kind != TokenKind::End) {
            ++pos_;
        }
        return token;
    }
    bool AtName(std::string_view name) const {
        return Peek().kind == TokenKind::Name && Peek().text == name;
    }
    bool AtPunct(char c) const {
        return Peek().kind == TokenKind::Punct && Peek().text.front() == c;
    }
    bool Accept(char c) {
        if (!AtPunct(c)) {
            return false;
        }
        Next();
        return true;
    }
    void Expect(char c) {
        if (!Accept(c)) {
            Fail(Peek(), std::string("expected '") + c + "' before " + Describe(Peek()));
        }
    }
    std::string ExpectString() {
        if (Peek().kind != TokenKind::String) {
            Fail(Peek(), "expected a string before " + Describe(Peek()));
        }
        return Next().text;
    }
    [[noreturn]] void Fail(const Token& at, const std::string& message) const {
        throw ParseError(files_[at.file], at.line, message);
    }
    static std::string Describe(const Token& token) {
        switch (token.kind) {
            case TokenKind::Name:
                return "'" + token.text + "'";
            case TokenKind::Number:
                return "number " + std::to_string(token.number);
            case TokenKind::String:
                return "string \"" + token.text + "\"";
            case TokenKind::Punct:
                return "'" + token.text + "'";
            case TokenKind::End:
                return "the end of the file";
        }
        return {};
    }

private:
    const std::vector<Token>& tokens_;
    const std::vector<std::string>& files_;
    std::size_t pos_ = 0;
};

// Returns the value of the expression at the cursor: flags := term { '|' term }, term :=
// [NOT] unary, unary := '-' unary | '(' flags ')' | number | name, where NOT clears bits of
// start or of the terms before it. Names are the #defines first, then the system's
// constants that a script may use.
std::int64_t Flags(Cursor& in, const Defines& defines, std::int64_t start);

// The tokens of a script and of the files it includes, in order, each with its file and line.
struct ScannedScript {
    std::vector<Token> tokens;  // ends with an End token on the script's last line
    std::vector<std::string> files;
};

// Returns the tokens of the script, carrying out its preprocessor lines: #include reads a
// file through readInclude, #define adds to defines, #pragma code_page(65001) lets strings
// hold UTF-8. Throws ParseError naming the file and line of the first error.
ScannedScript Scan(std::string_view text, std::string_view fileName,
                   const IncludeReader& readInclude, Defines& defines);

}  // namespace plat::rc
