// The scan keeps the conventions that the command line has always had, by a table of the
// program's own (the C library's getopt_long takes -o=FILE as the value "=FILE"): a long
// option is --name, its value after '=' or in the next word; a short one is -x, and several
// may share one dash (-hx), the first that takes a value taking the rest of the word (after
// an '=', if one follows) or else the next word. A value is taken whatever it looks like
// (--name -x names "-x"); "--" ends the options, and "-" or a word without a dash is none.
// Each failure is named as the user typed it, and a failure that no message names (a value
// missing after a run of short options) in the words the command line has always used.
#include "exporter/command_line/options.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

namespace kalvinty::exporter {

namespace {

struct OptionEntry {
    Option option;
    const char* name;
    const char* shortName;  // empty: none
    bool takesValue;
};

constexpr OptionEntry kOptions[] = {
    {Option::Help, "help", "h", false},
    {Option::Version, "version", "", false},
    {Option::Birth, "birth", "", true},
    {Option::Hour, "hour", "", true},
    {Option::Date, "date", "", true},
    {Option::Name, "name", "", true},
    {Option::Layout, "layout", "", true},
    {Option::Size, "size", "", true},
    {Option::Dpi, "dpi", "", true},
    {Option::Format, "format", "", true},
    {Option::Output, "output", "o", true},
    {Option::Batch, "batch", "", true},
    {Option::Jobs, "jobs", "", true},
    {Option::Critical, "critical", "", false},
    {Option::From, "from", "", true},
    {Option::To, "to", "", true},
    {Option::Compare, "compare", "", true},
    {Option::Hour2, "hour2", "", true},
};

constexpr std::size_t kOptionCount = std::size(kOptions);
static_assert(kOptionCount == static_cast<std::size_t>(Option::kCount));

// The table is indexed by Option.
static_assert([] {
    for (std::size_t i = 0; i < kOptionCount; ++i) {
        if (kOptions[i].option != static_cast<Option>(i)) {
            return false;
        }
    }
    return true;
}());

const OptionEntry& EntryOf(Option option) {
    return kOptions[static_cast<std::size_t>(option)];
}

// Returns the option of a long name ("birth") or a short one ("o"), if any.
const OptionEntry* Find(std::string_view name) {
    const auto found = std::find_if(std::begin(kOptions), std::end(kOptions), [&](const auto& s) {
        return name == s.name || (*s.shortName != '\0' && name == s.shortName);
    });
    return name.empty() || found == std::end(kOptions) ? nullptr : found;
}

// Returns the option a word names (--name, --name=VALUE, -n or -nVALUE), if any.
const OptionEntry* Named(std::string_view word) {
    if (word.starts_with("--")) {
        return Find(word.substr(2, word.find('=', 2) == std::string_view::npos
                                       ? std::string_view::npos
                                       : word.find('=', 2) - 2));
    }
    if (word.starts_with('-')) {
        return Find(word.substr(1, 1));
    }
    return nullptr;
}

// What one scan of the words found.
struct Found {
    std::array<std::vector<std::string>, kOptionCount> values;  // by Option
    std::array<bool, kOptionCount> given{};                       // by Option
    std::vector<std::string> unknown;  // the unknown names, without their dashes
    std::vector<std::string> positional;
    std::string failure;  // the last failure of a known option, in the scan's own words
    bool failed = false;
};

// Reads the value of a known option named in word (its '=' or the next word), or notes that
// it is missing or not wanted. Returns whether the option was known.
bool ReadValue(Found& found, std::string_view name, std::string_view word,
               std::span<const std::string>::iterator& next,
               std::span<const std::string>::iterator end) {
    const OptionEntry* entry = Find(name);
    if (entry == nullptr) {
        return false;
    }
    const auto index = static_cast<std::size_t>(entry->option);
    const std::size_t assign = word.find('=');
    if (entry->takesValue) {
        if (assign != std::string_view::npos) {
            found.values[index].emplace_back(word.substr(assign + 1));
        } else if (++next == end) {
            found.failure = "Missing value after '" + std::string(word) + "'.";
            found.failed = true;
            --next;
        } else {
            found.values[index].push_back(*next);
        }
    } else if (assign != std::string_view::npos) {
        found.failure = "Unexpected value after '" + std::string(word.substr(0, assign)) + "'.";
        found.failed = true;
    }
    return true;
}

// Notes an option named, known or not. Returns whether it is known.
bool Register(Found& found, std::string_view name) {
    if (const OptionEntry* entry = Find(name)) {
        found.given[static_cast<std::size_t>(entry->option)] = true;
        return true;
    }
    found.unknown.emplace_back(name);
    found.failed = true;
    return false;
}

// Reads a word of short options after its dash.
void ReadShortOptions(Found& found, std::string_view word,
                      std::span<const std::string>::iterator& next,
                      std::span<const std::string>::iterator end) {
    std::string_view name;
    for (std::size_t at = 1; at < word.size(); ++at) {
        name = word.substr(at, 1);
        if (!Register(found, name)) {
            continue;
        }
        if (Find(name)->takesValue) {
            if (at + 1 < word.size()) {
                if (word[at + 1] == '=') {
                    ++at;
                }
                found.values[static_cast<std::size_t>(Find(name)->option)].emplace_back(
                    word.substr(at + 1));
                return;
            }
            break;
        }
        if (at + 1 < word.size() && word[at + 1] == '=') {
            break;
        }
    }
    // The last option named takes its value from what follows, or has none that it wants.
    if (!ReadValue(found, name, word, next, end)) {
        found.failed = true;
    }
}

Found ScanWords(std::span<const std::string> args) {
    Found found;
    bool onlyPositional = false;
    for (auto next = args.begin(); next != args.end(); ++next) {
        const std::string_view word = *next;
        if (onlyPositional || !word.starts_with('-') || word == "-") {
            found.positional.emplace_back(word);
        } else if (word == "--") {
            onlyPositional = true;
        } else if (word.starts_with("--")) {
            const std::string_view name = word.substr(2, word.find('=', 2) == std::string_view::npos
                                                             ? std::string_view::npos
                                                             : word.find('=', 2) - 2);
            if (Register(found, name)) {
                ReadValue(found, name, word, next, args.end());
            }
        } else {
            ReadShortOptions(found, word, next, args.end());
        }
    }
    return found;
}

// Names what is wrong with the words' spelling: an unknown option as the user typed it, an
// option that takes a value at the very end, a flag given a value with '='.
UsageError ScanFailure(const Found& found, std::span<const std::string> words) {
    if (!found.unknown.empty()) {
        const std::string asLong = "--" + found.unknown.front();
        const bool typedLong = std::any_of(words.begin(), words.end(), [&](const std::string& w) {
            return w == asLong || w.starts_with(asLong + '=');
        });
        return ErrorOf(MessageId::UnknownOption, {typedLong ? asLong : "-" + found.unknown.front()});
    }
    if (const OptionEntry* last = words.empty() ? nullptr : Named(words.back());
        last != nullptr && last->takesValue && words.back().find('=') == std::string::npos) {
        return ErrorOf(MessageId::MissingValue, {words.back()});
    }
    for (const std::string& word : words) {
        if (const OptionEntry* flag = Named(word);
            flag != nullptr && !flag->takesValue && word.find('=') != std::string::npos) {
            return ErrorOf(MessageId::TakesNoValue, {LongName(flag->option)});
        }
    }
    return ErrorOf(MessageId::ParserFailure, {found.failure});
}

}  // namespace

std::string_view OptionName(Option option) {
    return EntryOf(option).name;
}

std::string LongName(Option option) {
    return "--" + std::string(OptionName(option));
}

std::variant<Arguments, UsageError> OptionScanner::Scan(std::span<const std::string> args) const {
    const Found found = ScanWords(args);
    if (found.failed) {
        return ScanFailure(found, args);
    }
    if (!found.positional.empty()) {
        return ErrorOf(MessageId::UnexpectedArgument, {found.positional.front()});
    }
    Arguments parsed;
    for (std::size_t i = 0; i < kOptionCount; ++i) {
        const OptionEntry& entry = kOptions[i];
        if (!entry.takesValue) {
            if (found.given[i]) {
                parsed.values[i] = std::string();
            }
            continue;
        }
        if (found.values[i].size() > 1) {
            return ErrorOf(MessageId::DuplicateOption, {LongName(entry.option)});
        }
        if (found.values[i].size() == 1) {
            parsed.values[i] = found.values[i].front();
        }
    }
    return parsed;
}

}  // namespace kalvinty::exporter
