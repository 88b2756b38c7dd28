// The catalogue of kalvinty-chart's messages: every message in both languages, naming the
// same values, and worded in the locale's charset; a cause after its message; the system's
// errors in Polish where the catalogue knows them.
#include "exporter/messages/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <future>
#include <string>
#include <system_error>

namespace kalvinty::exporter {
namespace {

constexpr TextLocale kEnglish{Language::English, false};
constexpr TextLocale kPolish{Language::Polish, true};
constexpr TextLocale kPolishAscii{Language::Polish, false};

std::size_t Slots(std::string_view sentence) {
    std::size_t slots = 0;
    for (std::size_t at = sentence.find("{}"); at != std::string_view::npos;
         at = sentence.find("{}", at + 2)) {
        ++slots;
    }
    return slots;
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

TEST(Catalogue, HasEveryMessageInBothLanguagesWithTheSameValues) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(MessageId::kCount); ++i) {
        const auto id = static_cast<MessageId>(i);
        if (id == MessageId::SystemError) {
            continue;  // the system's words (WordsTheSystemsErrors)
        }
        // A message without its values is its sentence, each {} left in place.
        const std::string english = TextOf(MessageOf(id), kEnglish);
        const std::string polish = TextOf(MessageOf(id), kPolish);
        SCOPED_TRACE(english);
        EXPECT_FALSE(english.empty());
        EXPECT_FALSE(polish.empty());
        EXPECT_EQ(Slots(polish), Slots(english));
        EXPECT_TRUE(IsAscii(english));
        // A message is one line: the command puts "kalvinty-chart: " before it.
        EXPECT_EQ(english.find('\n'), std::string_view::npos);
        EXPECT_EQ(polish.find('\n'), std::string_view::npos);
        // Only the system's and the option parser's own words are the same in both.
        if (english != "{}") {
            EXPECT_NE(polish, english);
        }
        // Every value is said where the sentence names it, in either language.
        Message message{id, std::vector<std::string>(Slots(english), "VALUE"), {}};
        const std::string filled = TextOf(message, kPolish);
        EXPECT_EQ(Slots(filled), 0u) << filled;
        EXPECT_TRUE(IsAscii(TextOf(message, kPolishAscii)));
        EXPECT_EQ(TextOf(message, kPolishAscii), InCharset(filled, kPolishAscii));
    }
}

TEST(Catalogue, SaysACauseAfterItsMessage) {
    const Message message =
        Because(MessageOf(MessageId::OnLine, {"3"}),
                Because(MessageOf(MessageId::CannotWriteFile, {"żółw.json"}),
                        SystemReason(std::error_code(ENOSPC, std::generic_category()))));
    EXPECT_EQ(TextOf(message, kEnglish), "line 3: cannot write żółw.json: No space left on device");
    EXPECT_EQ(TextOf(message, kPolish),
              "wiersz 3: nie można zapisać żółw.json: Brak miejsca na urządzeniu");
    // The value as given, the sentence in ASCII.
    EXPECT_EQ(TextOf(message, kPolishAscii),
              "wiersz 3: nie mozna zapisac żółw.json: Brak miejsca na urzadzeniu");
}

// The errors of the system's file calls, in either category; one the catalogue does not know
// keeps the system's words, and so does an error of another kind.
TEST(Catalogue, WordsTheSystemsErrors) {
    for (const std::error_category* category :
         {&std::generic_category(), &std::system_category()}) {
        const Message missing = SystemReason(std::error_code(ENOENT, *category));
        EXPECT_EQ(TextOf(missing, kEnglish), "No such file or directory");
        EXPECT_EQ(TextOf(missing, kPolish), "Nie ma takiego pliku ani katalogu");
        EXPECT_EQ(TextOf(SystemReason(std::error_code(EACCES, *category)), kPolishAscii),
                  "Brak dostepu");
    }
    const Message unknown = SystemReason(std::error_code(EDOM, std::generic_category()));
    EXPECT_EQ(TextOf(unknown, kPolish), TextOf(unknown, kEnglish));
    EXPECT_EQ(TextOf(unknown, kEnglish), std::generic_category().message(EDOM));
    const Message other = SystemReason(std::make_error_code(std::future_errc::no_state));
    EXPECT_EQ(TextOf(other, kPolish), std::make_error_code(std::future_errc::no_state).message());
}

}  // namespace
}  // namespace kalvinty::exporter
