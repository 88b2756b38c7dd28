#include "exporter/command_line/options.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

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

// Words reach the parser byte for byte, one byte a character (Latin-1), and come back the
// same way: option names are ASCII, and a value (a file name, a name in any encoding) is
// returned exactly as given, to be checked by the rules of its option.
QString ToParser(std::string_view word) {
    return QString::fromLatin1(word.data(), static_cast<qsizetype>(word.size()));
}

std::string FromParser(const QString& word) {
    const QByteArray bytes = word.toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Returns the option a word names (--name, --name=VALUE, -n or -nVALUE), if any.
const OptionEntry* Named(const QString& word) {
    QString name;
    if (word.startsWith(QLatin1String("--"))) {
        name = word.mid(2).section(QLatin1Char('='), 0, 0);
    } else if (word.startsWith(QLatin1Char('-'))) {
        name = word.mid(1, 1);
    }
    const auto found = std::find_if(std::begin(kOptions), std::end(kOptions), [&](const auto& s) {
        return name == QLatin1String(s.name) ||
               (*s.shortName && name == QLatin1String(s.shortName));
    });
    return name.isEmpty() || found == std::end(kOptions) ? nullptr : found;
}

// The parser reports its failures in prose of its own; the command's messages name the
// option as the user typed it. The parser fails on an unknown option, on an option that
// takes a value at the very end, and on a flag given a value with '='.
UsageError ParseFailure(const QCommandLineParser& parser, const QStringList& words) {
    if (const QStringList unknown = parser.unknownOptionNames(); !unknown.isEmpty()) {
        const QString asLong = QLatin1String("--") + unknown.first();
        const bool typedLong = std::any_of(words.begin(), words.end(), [&](const QString& w) {
            return w == asLong || w.startsWith(asLong + QLatin1Char('='));
        });
        return ErrorOf(MessageId::UnknownOption,
                       {FromParser(typedLong ? asLong : QLatin1Char('-') + unknown.first())});
    }
    if (const OptionEntry* last = words.isEmpty() ? nullptr : Named(words.last());
        last != nullptr && last->takesValue && !words.last().contains(QLatin1Char('='))) {
        return ErrorOf(MessageId::MissingValue, {FromParser(words.last())});
    }
    for (const QString& word : words) {
        if (const OptionEntry* flag = Named(word);
            flag != nullptr && !flag->takesValue && word.contains(QLatin1Char('='))) {
            return ErrorOf(MessageId::TakesNoValue, {LongName(flag->option)});
        }
    }
    return ErrorOf(MessageId::ParserFailure, {parser.errorText().toStdString()});
}

}  // namespace

std::string_view OptionName(Option option) {
    return EntryOf(option).name;
}

std::string LongName(Option option) {
    return "--" + std::string(OptionName(option));
}

struct OptionScanner::Parser {
    QCommandLineParser parser;
    std::vector<QCommandLineOption> options;  // by Option
};

OptionScanner::OptionScanner() : parser_(std::make_unique<Parser>()) {
    for (const OptionEntry& entry : kOptions) {
        QStringList names;
        if (*entry.shortName) {
            names << QLatin1String(entry.shortName);
        }
        names << QLatin1String(entry.name);
        // The descriptions are --help's; an option that takes a value needs a value name.
        parser_->options.emplace_back(names, QString(),
                                      entry.takesValue ? QStringLiteral("value") : QString());
        parser_->parser.addOption(parser_->options.back());
    }
}

OptionScanner::~OptionScanner() = default;

std::variant<Arguments, UsageError> OptionScanner::Scan(std::span<const std::string> args) {
    QCommandLineParser& parser = parser_->parser;
    QStringList words;
    for (const std::string& arg : args) {
        words << ToParser(arg);
    }
    // The parser skips the first word as the program's name.
    if (!parser.parse(QStringList(QStringLiteral("kalvinty-chart")) + words)) {
        return ParseFailure(parser, words);
    }
    if (const QStringList stray = parser.positionalArguments(); !stray.isEmpty()) {
        return ErrorOf(MessageId::UnexpectedArgument, {FromParser(stray.first())});
    }
    Arguments parsed;
    for (std::size_t i = 0; i < kOptionCount; ++i) {
        const OptionEntry& entry = kOptions[i];
        const QCommandLineOption& option = parser_->options[i];
        if (!entry.takesValue) {
            if (parser.isSet(option)) {
                parsed.values[i] = std::string();
            }
            continue;
        }
        const QStringList values = parser.values(option);
        if (values.size() > 1) {
            return ErrorOf(MessageId::DuplicateOption, {LongName(entry.option)});
        }
        if (values.size() == 1) {
            parsed.values[i] = FromParser(values.first());
        }
    }
    return parsed;
}

}  // namespace kalvinty::exporter
