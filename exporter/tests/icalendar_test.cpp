// The iCalendar file of --critical as RFC 5545 writes it: escaped text, CRLF line ends,
// lines folded at 75 octets between characters, and events whose UIDs stay the same from
// one export to the next. A real parser reads the program's files in calendar_test.py.
#include "exporter/formats/icalendar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "exporter/formats/event_uid.h"
#include "exporter/run.h"

namespace kalvinty::exporter {
namespace {

// The clock is passed in as a number so that the time stamps can be compared as fixed text:
// 983795696 is 11386 days of 86400 seconds and 45296 seconds more, which the tests expect as
// 20010305T123456Z.
constexpr std::int64_t kNow = 983795696;  // 5 March 2001, 12:34:56 UTC
constexpr TextLocale kEnglish{Language::English, false};

// The comma, the semicolon and the backslash get a backslash before them and the line feed becomes
// a backslash and an n, so that it cannot end the content line. The double quotes come out
// unchanged.
TEST(EscapedText, EscapesWhatTextValuesMayNotHold) {
    EXPECT_EQ(EscapedText("Anna, Maria; \\ \"Z\"\n"), "Anna\\, Maria\\; \\\\ \"Z\"\\n");
    EXPECT_EQ(EscapedText("Łucja:"), "Łucja:") << "colons and letters stand as they are";
}

// The expected lengths count the blank that opens a continuation: 76 letters give 75 and then 2,
// the blank and the last letter.
struct FoldCase {
    std::string name;
    std::string line;
    std::vector<std::size_t> octets;  // of each physical line, without CRLF
};

// GoogleTest finds this function by its name and prints the case with it when a check fails.
void PrintTo(const FoldCase& c, std::ostream* os) {
    *os << c.name;
}

class Folding : public testing::TestWithParam<FoldCase> {};

TEST_P(Folding, KeepsLinesWithin75OctetsAndCharactersWhole) {
    const FoldCase& c = GetParam();
    std::string out;
    AppendContentLine(out, c.line);
    // The loop below counts a line when it meets its CRLF, so text after the last one would go
    // unseen without this check.
    ASSERT_TRUE(out.ends_with("\r\n"));
    std::vector<std::size_t> octets;
    std::string unfolded;
    std::size_t start = 0;
    for (std::size_t end = out.find("\r\n"); end != std::string::npos;
         start = end + 2, end = out.find("\r\n", start)) {
        const std::string physical = out.substr(start, end - start);
        octets.push_back(physical.size());
        // The line at offset 0 is the first; a later one is a continuation, whose leading blank
        // belongs to the fold and not to the text.
        if (start > 0) {
            ASSERT_EQ(physical[0], ' ') << "a continuation starts with one blank";
            // A continuation never starts within a character.
            EXPECT_NE(static_cast<unsigned char>(physical[1]) & 0xC0, 0x80);
        }
        // Exactly one character is dropped, so that a blank of the text itself that happens to
        // follow the fold is kept.
        unfolded += start > 0 ? physical.substr(1) : physical;
    }
    EXPECT_EQ(octets, c.octets);
    EXPECT_EQ(unfolded, c.line) << "unfolding gives the line back";
}

std::string Repeated(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// Worked sizes: 159 letters fill 75, then a blank and 74, then a blank and 10. "S" and 40
// two-octet letters are 81 octets: 1 + 74 on the first line, then a blank and the last 6. The
// function at the end makes the names of the cases part of the test names, so they must be unique
// and hold no blanks.
INSTANTIATE_TEST_SUITE_P(
    Lines, Folding,
    testing::Values(
        FoldCase{"Short", "BEGIN:VEVENT", {12}}, FoldCase{"Exactly75", std::string(75, 'a'), {75}},
        FoldCase{"Just76", std::string(76, 'a'), {75, 2}},
        FoldCase{"ThreeLines", std::string(75 + 74 + 10, 'a'), {75, 75, 11}},
        // "ł" takes two octets: 37 of them after one letter fill 75 exactly; after two
        // letters the 37th would end at octet 76, so the fold comes before it.
        FoldCase{"TwoOctetCharactersFillingTheLine", "S" + Repeated("ł", 40), {75, 7}},
        FoldCase{"TwoOctetCharacterAcrossTheLimit", "SS" + Repeated("ł", 40), {74, 9}},
        // Four octets each: 16 after the name end at octet 72, and a continuation holds 18.
        FoldCase{"FourOctetCharacters", "SUMMARY:" + Repeated("😀", 40), {72, 73, 25}}),
    [](const testing::TestParamInfo<FoldCase>& param) { return param.param.name; });

// The window runs from 9 November to 18 December 2000, and the tests below count on its eight
// critical days: index 3 is the double one of 29 November, index 4 the intellectual one after it.
// Another birth or target moves those indexes.
ChartRequest Request(std::string name) {
    ChartRequest request;
    request.person.birth.date = {7, 5, 1975};
    request.target = {19, 11, 2000};  // lifeDays 9329: a double critical day on 29 November
    request.person.name = std::move(name);
    request.critical = true;
    return request;
}

// The content lines of a calendar, unfolded.
std::vector<std::string> ContentLines(const std::string& calendar) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = calendar.find("\r\n"); end != std::string::npos;
         start = end + 2, end = calendar.find("\r\n", start)) {
        const std::string physical = calendar.substr(start, end - start);
        // A blank at the start marks a continuation of the line before. The calendar must not
        // begin with one, because back() needs a line to append to. Text after the last CRLF is
        // not returned.
        if (physical.starts_with(' ')) {
            lines.back() += physical.substr(1);
        } else {
            lines.push_back(physical);
        }
    }
    return lines;
}

// Returns the values of one property in the order of the lines. The colon or semicolon after the
// name keeps longer names with the same start out, and parameters are cut off:
// DTSTART;VALUE=DATE:20001129 gives 20001129. The n-th values of two properties belong to one
// event as long as each event holds both once.
std::vector<std::string> Named(const std::vector<std::string>& lines, const std::string& name) {
    std::vector<std::string> values;
    for (const std::string& line : lines) {
        if (line.starts_with(name + ":") || line.starts_with(name + ";")) {
            values.push_back(line.substr(line.find(':') + 1));
        }
    }
    return values;
}

TEST(CriticalCalendar, HoldsOneAllDayEventACriticalDay) {
    const CriticalList list = CriticalListOf(Request("Anna, \"Ania\""));
    const std::string calendar = CriticalCalendar(list, kEnglish, kNow);
    EXPECT_EQ(std::count(calendar.begin(), calendar.end(), '\n'),
              std::count(calendar.begin(), calendar.end(), '\r'))
        << "every line ends with CRLF";
    const std::vector<std::string> lines = ContentLines(calendar);
    // The slice below takes five lines and back() looks at a further one, so the test stops here
    // if there are fewer.
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(
        std::vector<std::string>(lines.begin(), lines.begin() + 5),
        (std::vector<std::string>{"BEGIN:VCALENDAR", "VERSION:2.0",
                                  "PRODID:-//Kalvinty//kalvinty-chart " KALVINTY_VERSION "//EN",
                                  "CALSCALE:GREGORIAN", "METHOD:PUBLISH"}));
    EXPECT_EQ(lines.back(), "END:VCALENDAR");
    // The calendar has a BEGIN line of its own, hence the one beyond the events.
    EXPECT_EQ(Named(lines, "BEGIN").size(), 1 + list.critical.size());
    EXPECT_EQ(Named(lines, "DTSTAMP"),
              std::vector<std::string>(list.critical.size(), "20010305T123456Z"));
    const std::vector<std::string> starts = Named(lines, "DTSTART");
    // A wrong count stops the test, since the indexes 3 and 4 below rely on it.
    ASSERT_EQ(starts.size(), 8u);
    EXPECT_EQ(starts[3], "20001129");
    // The end date of an all-day event is the first day after it, so an event of one day on the
    // 29th ends on the 30th.
    EXPECT_EQ(Named(lines, "DTEND")[3], "20001130");
    EXPECT_EQ(Named(lines, "SUMMARY")[3],
              "Anna\\, \"Ania\": Double critical day (physical\\, psychic)");
    EXPECT_EQ(Named(lines, "SUMMARY")[4], "Anna\\, \"Ania\": Critical day (intellectual)");
    // Day 9339 is 9338 days after the birth, which is 406 physical periods of 23 days and 333 and
    // a half psychic ones of 28, so both cycles cross zero.
    EXPECT_EQ(Named(lines, "DESCRIPTION")[3], "Day 9339 of life");
    EXPECT_EQ(Named(lines, "TRANSP"), std::vector<std::string>(8, "TRANSPARENT"));
}

// A calendar file is UTF-8, so its Polish has its letters whatever the terminal's charset.
TEST(CriticalCalendar, SpeaksTheLocalesLanguage) {
    for (const bool utf8 : {true, false}) {
        const std::vector<std::string> lines = ContentLines(
            CriticalCalendar(CriticalListOf(Request("Łucja")), {Language::Polish, utf8}, kNow));
        EXPECT_EQ(Named(lines, "SUMMARY")[3],
                  "Łucja: Podwójny dzień krytyczny (fizyczny\\, psychiczny)");
        EXPECT_EQ(Named(lines, "SUMMARY")[4], "Łucja: Dzień krytyczny (intelektualny)");
        EXPECT_EQ(Named(lines, "DESCRIPTION")[3], "Dzień życia 9339");
    }
}

TEST(CriticalCalendar, GivesAnEventTheSameUidInEveryExport) {
    const auto uids = [](const ChartRequest& request, std::int64_t now) {
        return Named(ContentLines(CriticalCalendar(CriticalListOf(request), kEnglish, now)), "UID");
    };
    const std::vector<std::string> anna = uids(Request("Anna"), kNow);
    ASSERT_EQ(anna.size(), 8u);
    EXPECT_EQ(uids(Request("Anna"), kNow + 86400), anna) << "a later export";
    // A set drops duplicates, so equal sizes mean that no two events share a UID.
    EXPECT_EQ(std::set<std::string>(anna.begin(), anna.end()).size(), anna.size());
    for (const std::string& uid : anna) {
        EXPECT_EQ(uid.size(), 36u) << uid;
        // Index 14 opens the third group of the 8-4-4-4-12 digits, where a UUID holds its version.
        EXPECT_EQ(uid[14], '5') << "a name-based UUID: " << uid;
    }
    // Twins with names of their own.
    const std::vector<std::string> maria = uids(Request("Maria"), kNow);
    EXPECT_TRUE(std::none_of(maria.begin(), maria.end(), [&](const std::string& uid) {
        return std::find(anna.begin(), anna.end(), uid) != anna.end();
    }));
    // A window 20 days later shares the days of the last 20 columns, and their UIDs.
    ChartRequest later = Request("Anna");
    // This window opens on 29 November, so it overlaps the first one up to 18 December.
    later.target = {9, 12, 2000};
    const auto uidsByDay = [](const ChartRequest& request) {
        const std::vector<std::string> lines =
            ContentLines(CriticalCalendar(CriticalListOf(request), kEnglish, kNow));
        const std::vector<std::string> starts = Named(lines, "DTSTART");
        const std::vector<std::string> ids = Named(lines, "UID");
        std::map<std::string, std::string> byDay;
        for (std::size_t i = 0; i < starts.size(); ++i) {
            // Pairs the n-th start with the n-th UID, which needs both properties once in each
            // event.
            byDay[starts[i]] = ids[i];
        }
        return byDay;
    };
    const auto before = uidsByDay(Request("Anna"));
    const auto after = uidsByDay(later);
    int shared = 0;
    for (const auto& [day, uid] : after) {
        if (const auto found = before.find(day); found != before.end()) {
            EXPECT_EQ(uid, found->second) << day;
            ++shared;
        } else {
            EXPECT_EQ(std::count_if(before.begin(), before.end(),
                                    [&](const auto& entry) { return entry.second == uid; }),
                      0);
        }
    }
    // Without a lower bound the loop would also pass if the two windows had no day in common.
    EXPECT_GE(shared, 3);
}

TEST(CriticalCalendar, HasNoEventForADayPastTheCalendar) {
    ChartRequest request = Request("");
    request.person.birth.date = {1, 1, 100};
    request.target = {5, 1, 100};  // the window starts 26 December 99
    const std::vector<std::string> lines =
        ContentLines(CriticalCalendar(CriticalListOf(request), kEnglish, kNow));
    const std::vector<std::string> starts = Named(lines, "DTSTART");
    ASSERT_FALSE(starts.empty());
    EXPECT_EQ(starts.front(), "01000101") << "the day of birth, treble; none before it";

    // The last day of the calendar has no day after it to end on.
    request.person.birth.date = {31, 12, 9999};
    request.target = {31, 12, 9999};
    const std::vector<std::string> last =
        ContentLines(CriticalCalendar(CriticalListOf(request), kEnglish, kNow));
    // The birth is the one critical day here: the ten days before it hold no crossing, and the
    // days after it lie past the calendar.
    EXPECT_EQ(Named(last, "DTSTART"), std::vector<std::string>{"99991231"});
    EXPECT_TRUE(Named(last, "DTEND").empty());
    EXPECT_EQ(Named(last, "DURATION"), std::vector<std::string>{"P1D"}) << "it lasts its day";
    // Every other event ends on the next day, and none has a duration.
    request.target = {20, 12, 9999};
    const std::vector<std::string> before =
        ContentLines(CriticalCalendar(CriticalListOf(request), kEnglish, kNow));
    // The birth stays on 31 December 9999 while the window now opens on 10 December, so there are
    // critical days before the birth too. The last event is the one without an end date, hence the
    // one added.
    EXPECT_EQ(Named(before, "DTEND").size() + 1, Named(before, "DTSTART").size());
    EXPECT_EQ(Named(before, "DURATION"), std::vector<std::string>{"P1D"});
    EXPECT_TRUE(Named(ContentLines(CriticalCalendar(CriticalListOf(Request("")), kEnglish, kNow)),
                      "DURATION")
                    .empty());
}

TEST(NameBasedUuid, IsVersionFiveOfItsText) {
    EXPECT_EQ(NameBasedUuid("a"), NameBasedUuid("a"));
    EXPECT_NE(NameBasedUuid("a"), NameBasedUuid("b"));
    const std::string uuid = NameBasedUuid("critical-day");
    EXPECT_EQ(uuid.size(), 36u);
    EXPECT_EQ(uuid[8], '-');
    EXPECT_EQ(uuid[14], '5');
    EXPECT_NE(std::string("89ab").find(uuid[19]), std::string::npos) << "the RFC 4122 variant";
    // The identifiers every export has given, as any RFC 4122 implementation computes them
    // (Python's uuid.uuid5 in Kalvinty's namespace).
    EXPECT_EQ(NameBasedUuid("a"), "a4e8b863-ac70-5dc4-b10b-df489bf14461");
    EXPECT_EQ(uuid, "2c33780e-969e-5697-bdb1-09c0b4d567dd");
    EXPECT_EQ(NameBasedUuid(""), "ec3587d0-1344-56a3-8c33-fe786d9944e2");
    // The two escaped bytes are one letter in UTF-8, so this pins the hash to the bytes of the
    // text as they stand.
    EXPECT_EQ(NameBasedUuid("Zofia \xc5\x9b"), "433bcdb4-b2b6-5889-bede-ca2b3a253216");
}

}  // namespace
}  // namespace kalvinty::exporter
