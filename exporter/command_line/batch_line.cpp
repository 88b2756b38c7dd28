// The words of a batch line are split here by hand, because the libraries at hand split
// otherwise: QProcess::splitCommand knows double quotes only, and POSIX wordexp also expands
// variables and file patterns.
#include "exporter/command_line/batch_line.h"

#include <utility>

namespace kalvinty::exporter {

BatchReader::BatchReader(RequestContext context)
    : context_(std::move(context)) {}

BatchReader::~BatchReader() = default;

BatchLine BatchReader::Read(std::string_view line) {
    auto words = SplitBatchLine(line);
    if (const auto* error = std::get_if<UsageError>(&words)) {
        return *error;
    }
    auto scanned = scanner_.Scan(std::get<std::vector<std::string>>(words));
    if (const auto* error = std::get_if<UsageError>(&scanned)) {
        return *error;
    }
    const Arguments& args = std::get<Arguments>(scanned);
    // These options concern the whole run, so a line that holds one is refused. The first one in
    // this list is named, whatever their order on the line: for --jobs 2 --help the message names
    // --help.
    for (const Option option : {Option::Help, Option::Version, Option::Batch, Option::Jobs}) {
        if (args.Has(option)) {
            return ErrorOf(MessageId::NotOnABatchLine, {LongName(option)});
        }
    }
    // Has is asked first, since an option that was not given has no value to compare; "-" counts
    // as no file.
    if (!args.Has(Option::Output) || *args[Option::Output] == "-") {
        return ErrorOf(MessageId::BatchLineNeedsOutput);
    }
    return RequestOf(args, context_);
}

BatchLine ParseBatchLine(std::string_view line, const RequestContext& context) {
    return BatchReader(context).Read(line);
}

std::variant<std::vector<std::string>, UsageError> SplitBatchLine(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Tested before the backslash below, because between single quotes a backslash is an
        // ordinary character: 'a\b' gives a\b.
        if (quote == '\'') {
            if (c == '\'') {
                quote = 0;
            } else {
                word += c;
            }
            continue;
        }
        if (c == '\\') {
            if (i + 1 == line.size()) {
                return ErrorOf(MessageId::BackslashEndsLine);
            }
            word += line[++i];
            inWord = true;
        } else if (quote == '"') {
            if (c == '"') {
                quote = 0;
            } else {
                word += c;
            }
        } else if (c == '\'' || c == '"') {
            quote = c;
            // Set at the quote itself, so that '' makes an empty word. A closing quote does not
            // end the word: a"b c"d is the one word ab cd.
            inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord) {
                words.push_back(std::move(word));
                // A moved-from string holds an unspecified value, so it is emptied before the next
                // word is gathered.
                word.clear();
                inWord = false;
            }
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quote != 0) {
        return ErrorOf(MessageId::UnterminatedQuote, {std::string(1, quote)});
    }
    if (inWord) {
        words.push_back(std::move(word));
    }
    return words;
}

// A # counts only as the first character after the blanks. SplitBatchLine gives it no meaning, so
// this has to be asked before a line is split: "# x" would become the words # and x.
bool IsBlankBatchLine(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t\r");
    return first == std::string_view::npos || line[first] == '#';
}

}  // namespace kalvinty::exporter
