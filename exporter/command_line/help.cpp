// The manual page is made from the English --help (help2man), so the help keeps help2man's
// layout in both languages: the usage lines, then indented option lines, then paragraphs
// under headings that end with a colon; "Exit status:" and "Environment:" become sections of
// their own (packaging/). Every line fits 80 columns once its limits are filled in; the last
// one points to the manual page.
#include "exporter/command_line/help.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "exporter/command_line/batch_line.h"
#include "exporter/command_line/request.h"
#include "exporter/command_line/values.h"
#include "exporter/reports/layout.h"
#include "model/calendar.h"
#include "model/window.h"

#ifndef KALVINTY_VERSION
#error "KALVINTY_VERSION must name the version of the project"
#endif

namespace kalvinty::exporter {

namespace {

// The help, with each limit and default as a {name} that Filled replaces.
constexpr std::string_view kEnglishHelp = R"(Usage: kalvinty-chart --birth DATE [options] [-o FILE]
  or:  kalvinty-chart --birth DATE --critical [--from DATE --to DATE] [options]
  or:  kalvinty-chart --birth DATE --compare DATE [--hour2 H] [options]
  or:  kalvinty-chart --batch FILE [--jobs N]
  or:  kalvinty-chart --help | --version

Draws the Kalvinty biorhythm chart into a file, or gives its numbers, without a
window: on standard output a table of the chart's {days} days to read. A DATE is
D.M.YYYY (7.5.1975) or YYYY-MM-DD (1975-05-07), in the years {first_year} to {last_year}.

Options:
  --birth DATE          birth date (required)
  --hour H              birth hour, 0 to {last_hour} (default 0); after 12 the count is a
                        day less
  --date DATE           target date (default today)
  --name TEXT           first name, for the page's header line, the text and the
                        calendar (default none); at most {name_characters} characters, and
                        no control characters or noncharacters (U+FFFE, U+FFFF
                        and the like)
  --layout screen|page  the dialog's chart (default) or the printed page of
                        "Wydrukuj"
  --size WxH|dialog     screen: the chart's width and height, each 1 to {max_side}
                        (default {default_width}x{default_height}), or dialog: the size of the dialog's
                        own chart as this machine lays the dialog out (its font
                        decides); the picture is W by H + {legend_strip} pixels, the strip
                        below the chart holding the day labels and the legend
  --dpi N               page: the printer's resolution, 1 to {max_dpi} (default {default_dpi}).
                        PDF is an A4 page; PNG and SVG hold the printed content
                        only, W + 2L by {page_units} units of 0.4 inch ({page_width} x {page_height}
                        pixels at {default_dpi} dpi)
  --critical            the critical days instead of the chart: those of the
                        chart's {days} days, or of the days from --from to --to
  --from DATE           with --critical: the first day of the list (replaces
                        --date)
  --to DATE             with --critical: the last day, at most {span_days} days
                        after --from, so that a list holds up to {span_list_days} days
                        ({span_years} years)
  --compare DATE        a second person's birth date: the compatibility of the
                        two
  --hour2 H             the second person's birth hour, 0 to {last_hour} (default 0)
  --format F            png, svg, pdf, json, csv, text or ics (default: the
                        extension of -o, .txt for text; text on standard output)
  -o, --output FILE     the file to write; - or none is standard output, which
                        takes pictures too, unless it is a terminal
  --batch FILE          one request a line, with the options above and -o FILE
                        on each (relative to the current directory), at most {line_kib}
                        KiB a line; blank lines and lines starting with # are
                        skipped, quotes group words; - reads standard input.
                        Every line is checked first: a bad line writes nothing.
                        An input that is no regular file (-, a pipe) is kept
                        meanwhile in a temporary file in $TMPDIR (or /tmp).
  --jobs N              with --batch: the lines made at once, 1 to {max_jobs}
                        (default: one for each processor the program may use);
                        the files and the messages are the same whatever N,
                        the messages in the order of the lines
  -h, --help            show this text
  --version             show the program's version

An option takes its value as the next word, or after '=' (--output=FILE,
-o=FILE), and a short one also directly (-oFILE). A PNG holds at most {million_pixels}
million pixels. A file is replaced whole or not at all where its folder allows,
keeping its mode and owner, and written in place where it does not (or it has a
second name), its room reserved first where the file system can, so that a full
disk leaves it as it was; a symbolic link is written through; a FIFO or a device
is written directly; a write-protected file is left alone (exit 1).

Text:
  Standard output gets text unless --format names another format, whether it is
  a terminal or a pipe; a script asks for --format json or csv. The table gives
  one line a day: the date, the day of life, each cycle's value as a signed
  percentage, 100 times the sine rounded half away from zero (-100 to +100), a
  mark * after each cycle that crosses zero that day, and the day's marks and
  multiplicity; the target day is marked with > (a triangle in UTF-8). Every
  line fits 80 columns: a longer one, as a long name makes, is wrapped at its
  blanks.

Numbers:
  JSON gives lifeDays, the dates, the frame, the day labels, the {days} points of
  each curve exactly as the chart draws them (column, date, day n, the sine
  value, x, y) and the critical days; CSV gives one row a day with the same
  numbers.

Critical days:
  A cycle's critical day is the day on which it crosses zero: its value is zero
  on that day, or it has one sign on that day and the other on the next. A
  crossing that falls between two days' samples therefore belongs to the
  earlier day, the last one before the sign changes. Two or three cycles
  crossing on one day make a double or treble critical day. JSON lists each
  critical day once, with its multiplicity (single, double or treble) and its
  cycles; CSV gives the same two in its columns critical and critical_cycles,
  empty on the other days. With --critical, text, JSON and CSV list only the
  critical days, and ics (iCalendar) holds one all-day event for each, its
  summary naming the cycles and, on a double or treble critical day, that
  multiplicity; an event keeps its UID in every export, so that importing the
  file again updates the events.

Compatibility:
  With --compare, each cycle's compatibility is 100 x (1 - d / (P / 2)) percent,
  where P is the cycle's period and d the difference of the two life-day counts
  modulo P, folded into 0 to P/2: 100 for the same phase, 0 for opposite phases.
  It is the same on every date, and the average is the mean of the three. JSON
  gives them under compare and CSV in its last four columns, unrounded; the text
  table gives them below the days in whole percents: each one rounded, and the
  average the mean of the three unrounded ones, rounded.

Exit status:
  0  done
  1  a file or standard output could not be written
  2  bad usage or input; nothing is written

Environment:
  LC_ALL, LC_MESSAGES, LANG
                        the language of the messages, of --help and of the
                        texts: Polish when the first of them that is set names
                        pl (pl_PL, pl_PL.UTF-8), English otherwise
  LC_ALL, LC_CTYPE, LANG
                        the charset: UTF-8 when the first of them that is set
                        names it (pl_PL.UTF-8, C.UTF-8), otherwise plain ASCII,
                        the Polish letters without their diacritics; the
                        calendar files are UTF-8 always
  TMPDIR                the folder of the copy of a batch that is no regular
                        file (default /tmp)
  The variables are read as they stand: the locale need not be installed.

More, with examples: man kalvinty-chart
)";

// The Polish text uses the same {name}s as the English one, so that one list of values fills both;
// a {name} is a key and stays untranslated. Option names, formats and the words found in JSON and
// CSV (critical, treble) also stay as they are typed or written. The literal is raw: its line
// breaks and quotes stand for themselves, and a closing parenthesis directly before a double quote
// would end it. Measure the 80 columns in characters and after filling, not in bytes: ż takes two
// bytes in UTF-8 but one column.
constexpr std::string_view kPolishHelp = R"(Użycie: kalvinty-chart --birth DATA [opcje] [-o PLIK]
  lub:  kalvinty-chart --birth DATA --critical [--from DATA --to DATA] [opcje]
  lub:  kalvinty-chart --birth DATA --compare DATA [--hour2 G] [opcje]
  lub:  kalvinty-chart --batch PLIK [--jobs N]
  lub:  kalvinty-chart --help | --version

Rysuje wykres biorytmów Kalvinty do pliku albo podaje jego liczby, bez okna: na
standardowym wyjściu tabelę {days} dni wykresu do czytania. DATA to D.M.RRRR
(7.5.1975) albo RRRR-MM-DD (1975-05-07), w latach od {first_year} do {last_year}.

Opcje:
  --birth DATA          data urodzenia (wymagana)
  --hour G              godzina urodzenia, od 0 do {last_hour} (domyślnie 0); po 12 wynik
                        jest o dzień mniejszy
  --date DATA           dzień docelowy (domyślnie dzisiaj)
  --name TEKST          imię, do nagłówka strony, tekstu i kalendarza (domyślnie
                        brak); najwyżej {name_characters} znaków, bez znaków sterujących
                        i kodów, które nie są znakami (U+FFFE, U+FFFF i podobne)
  --layout screen|page  wykres z okna programu (domyślnie) albo strona
                        drukowana przez "Wydrukuj"
  --size WxH|dialog     ekran: szerokość i wysokość wykresu, każda od 1 do {max_side}
                        (domyślnie {default_width}x{default_height}), albo dialog: rozmiar wykresu
                        w oknie programu, tak jak ten komputer układa okno (od
                        czcionki); obraz ma W na H + {legend_strip} pikseli, a pasek pod
                        wykresem mieści numery dni i legendę
  --dpi N               strona: rozdzielczość drukarki, od 1 do {max_dpi} (domyślnie
                        {default_dpi}). PDF to strona A4; PNG i SVG mieszczą tylko to, co
                        się drukuje, W + 2L na {page_units} jednostek po 0,4 cala
                        ({page_width} x {page_height} pikseli przy {default_dpi} dpi)
  --critical            dni krytyczne zamiast wykresu: te z {days} dni wykresu albo
                        z dni od --from do --to
  --from DATA           z --critical: pierwszy dzień listy (zamiast --date)
  --to DATA             z --critical: ostatni dzień, najwyżej {span_days} dni po
                        --from, więc lista obejmuje do {span_list_days} dni ({span_years} lat)
  --compare DATA        data urodzenia drugiej osoby: zgodność obu osób
  --hour2 G             godzina urodzenia drugiej osoby, od 0 do {last_hour} (domyślnie
                        0)
  --format F            png, svg, pdf, json, csv, text albo ics (domyślnie:
                        rozszerzenie -o, .txt dla text; text na standardowym
                        wyjściu)
  -o, --output PLIK     plik do zapisania; - albo brak to standardowe wyjście,
                        które przyjmuje też obrazy, chyba że jest terminalem
  --batch PLIK          jedno zlecenie w wierszu, z opcjami jak wyżej i z -o
                        PLIK w każdym (względem bieżącego katalogu), najwyżej
                        {line_kib} KiB na wiersz; puste wiersze i wiersze zaczynające
                        się od # są pomijane, cudzysłowy łączą słowa; - czyta
                        standardowe wejście. Najpierw sprawdzane są wszystkie
                        wiersze: zły wiersz sprawia, że nic nie zostaje
                        zapisane. Wejście, które nie jest zwykłym plikiem (-,
                        potok), czeka w tym czasie w pliku tymczasowym w $TMPDIR
                        (albo /tmp).
  --jobs N              z --batch: ile wierszy powstaje naraz, od 1 do {max_jobs}
                        (domyślnie po jednym na każdy procesor, którego program
                        może używać); pliki i komunikaty są te same przy każdym
                        N, komunikaty w kolejności wierszy
  -h, --help            pokazuje ten tekst
  --version             pokazuje wersję programu

Opcja bierze wartość z następnego słowa albo po '=' (--output=PLIK, -o=PLIK),
a krótka także wprost (-oPLIK). PNG mieści najwyżej {million_pixels} milionów pikseli. Plik
jest zastępowany w całości albo wcale, jeśli pozwala na to jego katalog, z jego
uprawnieniami i właścicielem, a w przeciwnym razie (lub gdy ma drugą nazwę)
zapisywany w miejscu, po zarezerwowaniu miejsca, jeśli system plików to umie,
tak że pełny dysk zostawia go bez zmian; dowiązanie symboliczne jest zapisywane
tam, gdzie wskazuje; FIFO i urządzenie są zapisywane wprost; plik zabezpieczony
przed zapisem zostaje bez zmian (kod 1).

Tekst:
  Na standardowe wyjście trafia tekst, chyba że --format wskaże inny format,
  czy to terminal, czy potok; skrypt prosi o --format json albo csv. Tabela ma
  jeden wiersz na dzień: datę, dzień życia, wartość każdego cyklu w procentach
  ze znakiem, 100 razy sinus zaokrąglony połówkami od zera (od -100 do +100),
  znak * po każdym cyklu, który tego dnia przechodzi przez zero, oraz znaki
  i krotność dnia krytycznego; dzień docelowy oznacza > (trójkąt w UTF-8). Każdy
  wiersz mieści się w 80 kolumnach: dłuższy, jak przy długim imieniu, jest
  łamany między słowami.

Liczby:
  JSON podaje lifeDays, daty, ramkę, numery dni, {days} punktów każdej krzywej
  dokładnie tak, jak rysuje je wykres (kolumna, data, dzień n, wartość sinusa,
  x, y) i dni krytyczne; CSV podaje jeden wiersz na dzień z tymi samymi
  liczbami.

Dni krytyczne:
  Dzień krytyczny cyklu to dzień, w którym cykl przechodzi przez zero: jego
  wartość jest tego dnia zerem albo ma tego dnia jeden znak, a następnego
  drugi. Przejście, które wypada między próbkami dwóch dni, należy więc do dnia
  wcześniejszego, ostatniego przed zmianą znaku. Dwa albo trzy cykle
  przechodzące przez zero jednego dnia dają podwójny albo potrójny dzień
  krytyczny. JSON podaje każdy dzień krytyczny raz, z krotnością (single,
  double albo treble) i cyklami; CSV podaje to samo w kolumnach critical
  i critical_cycles, pustych w inne dni. Z --critical text, JSON i CSV podają
  tylko dni krytyczne, a ics (iCalendar) ma dla każdego wydarzenie całodniowe,
  którego tytuł wymienia cykle, a w dzień podwójny albo potrójny także tę
  krotność; wydarzenie zachowuje swój UID w każdym eksporcie, więc ponowny
  import pliku uaktualnia wydarzenia.

Zgodność:
  Z --compare zgodność każdego cyklu to 100 x (1 - d / (P / 2)) procent, gdzie
  P to okres cyklu, a d różnica liczb dni życia obu osób modulo P, sprowadzona
  do przedziału od 0 do P/2: 100 dla tej samej fazy, 0 dla przeciwnych faz. Jest
  taka sama każdego dnia, a średnia to średnia z trzech cykli. JSON podaje je
  w compare, a CSV w ostatnich czterech kolumnach, bez zaokrągleń; tabela
  tekstowa podaje je pod dniami w całych procentach, średnią jako zaokrągloną
  średnią z trzech niezaokrąglonych wartości.

Kod wyjścia:
  0  gotowe
  1  nie udało się zapisać pliku albo standardowego wyjścia
  2  złe użycie albo złe dane; nic nie zostaje zapisane

Środowisko:
  LC_ALL, LC_MESSAGES, LANG
                        język komunikatów, --help i tekstów: polski, gdy
                        pierwsza z nich, która jest ustawiona, wskazuje pl
                        (pl_PL, pl_PL.UTF-8), w przeciwnym razie angielski
  LC_ALL, LC_CTYPE, LANG
                        kodowanie: UTF-8, gdy wskazuje je pierwsza z nich, która
                        jest ustawiona (pl_PL.UTF-8, C.UTF-8), w przeciwnym
                        razie zwykłe ASCII, polskie litery bez znaków
                        diakrytycznych; pliki kalendarza są zawsze w UTF-8
  TMPDIR                katalog kopii wsadu, który nie jest zwykłym plikiem
                        (domyślnie /tmp)
  Zmienne są czytane wprost: locale nie musi być zainstalowane.

Więcej, z przykładami: man kalvinty-chart
)";

// Returns the text with each {name} replaced by its value.
std::string Filled(std::string_view text,
                   std::initializer_list<std::pair<std::string_view, std::int64_t>> values) {
    // The result is built apart from the text, which is only a view, and a value seldom has the
    // length of its placeholder: {line_kib} takes 10 characters and becomes the two of 64. A line
    // of the constants can therefore look too long or too short in the source and still be right
    // once it is filled.
    std::string filled;
    // The first character of text not yet dealt with: whatever stands before it is already in
    // filled, copied or replaced. It counts positions in text, not in filled, and the two drift
    // apart with the first value whose length differs from its placeholder's.
    std::size_t at = 0;
    // Each round deals with one placeholder and the plain text before it. A placeholder has at
    // least its two braces, so at grows by two or more each time and the loop ends. An empty text
    // skips the loop and gives an empty string.
    while (at < text.size()) {
        // Searching by bytes is sound in the Polish text too: in UTF-8 a byte with the value of an
        // ASCII brace is never part of a longer character, so no cut falls inside a letter such as
        // ż.
        const std::size_t open = text.find('{', at);
        // The search starts at the opening brace, so that a closing brace standing before it is
        // plain text and cannot make a negative length below. When there was no opening brace,
        // open is npos, and find from there gives npos as well, so no test is needed between the
        // two searches.
        const std::size_t close = text.find('}', open);
        // Two cases end the loop early: no further opening brace, the usual one after the last
        // placeholder, and an opening brace that is never closed. In both at has not moved, so the
        // append after the loop copies the rest as it stands, an unclosed brace included.
        if (open == std::string_view::npos || close == std::string_view::npos) {
            break;
        }
        // The plain text up to the brace goes in first, to keep the order. It is empty when a
        // placeholder begins the text or directly follows another one, and in
        // {default_width}x{default_height} it is the single x for the second of them.
        filled.append(text.substr(at, open - at));
        // The name without its braces. In "most {line_kib} K" the braces are at 5 and 14, so the
        // name is the 8 characters from 6 on; the result is "most 64 K", and the next round starts
        // at 15. Nothing is trimmed, so a blank inside the braces would belong to the name and
        // match no entry.
        const std::string_view name = text.substr(open + 1, close - open - 1);
        // The whole name has to match, case included, so span_days and span_list_days cannot be
        // taken for each other; were a name listed twice, the first entry would win. A plain
        // search through the list is enough for some twenty names. The values are whole numbers
        // and are written in decimal without separators between thousands, so a limit with a
        // fraction or a unit needs its wording in the text itself.
        const auto* value = std::find_if(values.begin(), values.end(),
                                         [name](const auto& entry) { return entry.first == name; });
        // A name without a value stays as it is, for the help's test to find.
        filled += value == values.end() ? std::string(text.substr(open, close + 1 - open))
                                        : std::to_string(value->second);
        // Moves past the closing brace in the text, whether or not the name had a value. A name
        // left in place is thus not found again, which would repeat the round for ever, and a
        // value just written is not searched for braces.
        at = close + 1;
    }
    // Copies what follows the last placeholder, or the whole text if it has none. When the text
    // ends with a placeholder, at equals its size, and substr gives an empty view there; only a
    // position beyond the size would make it throw, and min rules that out.
    filled.append(text.substr(std::min(at, text.size())));
    return filled;
}

// Returns the help in the language, in UTF-8, its limits and defaults filled in.
std::string HelpIn(Language language) {
    // The page's size in pixels is no constant of its own but comes from the layout at the default
    // resolution, the same one that the help names beside it ("pixels at {default_dpi} dpi"). A
    // change of the layout or of that default therefore shows in the help without an edit here.
    const CanvasSize page = PageLayout(kDefaultDpi).canvas;
    // A new limit needs its {name} in both texts and one entry in this list; an entry that neither
    // text uses goes unnoticed. Any language but Polish gets the English text. The two quotients
    // are whole-number divisions: the line limit is 64 * 1024 bytes and gives exactly 64, as the
    // static_assert beside it ensures a whole number of KiB, while the pixel limit would lose a
    // remainder without notice, 2,500,000 being shown as 2, so it should stay a multiple of a
    // million.
    return Filled(language == Language::Polish ? kPolishHelp : kEnglishHelp,
                  {
                      {"days", kChartSamples},
                      {"first_year", kFirstYear},
                      {"last_year", kLastYear},
                      {"last_hour", kLastHour},
                      {"name_characters", static_cast<std::int64_t>(kMaxNameCharacters)},
                      {"max_side", kMaxChartSide},
                      {"default_width", kDefaultChartSize.width},
                      {"default_height", kDefaultChartSize.height},
                      {"legend_strip", kScreenLegendStrip},
                      {"max_dpi", kMaxDpi},
                      {"default_dpi", kDefaultDpi},
                      {"page_units", static_cast<std::int64_t>(kPageContentUnits)},
                      {"page_width", page.width},
                      {"page_height", page.height},
                      {"span_days", kMaxSpanDays},
                      // A list holds its first day and the days up to the last.
                      {"span_list_days", kMaxSpanDays + 1},
                      {"span_years", kMaxSpanYears},
                      {"line_kib", static_cast<std::int64_t>(kMaxBatchLineBytes / 1024)},
                      {"million_pixels", kMaxImagePixels / 1'000'000},
                      {"max_jobs", kMaxJobs},
                  });
}

}  // namespace

// Filling is done once for each language and the charset is applied on every call. The kept
// strings are in UTF-8 and depend on no locale, so calls with different locales can follow one
// another in any order and each gets its own language and charset.
std::string HelpText(const TextLocale& locale) {
    // Each language has its own static, because one static chosen by the locale would keep the
    // language of the first call for all later ones. Both are filled on the first call, whichever
    // language it asks for. The initialization of a local static is thread-safe in C++, so calls
    // made at the same time wait for it and see complete strings.
    static const std::string english = HelpIn(Language::English);
    // Being const, the kept texts cannot be altered by a conversion: a change of charset has to go
    // into the string that is returned. If filling throws, as for lack of memory, the static stays
    // uninitialized and the next call tries again.
    static const std::string polish = HelpIn(Language::Polish);
    // The conversion comes last, on the filled text, so whatever the placeholders brought in
    // passes through it as well. The caller gets a string of its own, not a reference to the kept
    // ones.
    return InCharset(locale.language == Language::Polish ? polish : english, locale);
}

// The view stays valid for the whole run, since it refers to a string literal and not to a local
// string. It takes no locale and is the same in both languages; it does not pass through InCharset
// either, so the version should hold ASCII characters only.
std::string_view VersionText() {
    // The three literals are joined at compile time, which works only while KALVINTY_VERSION is
    // defined with its quotes: "1.0" would give "kalvinty-chart 1.0" and a line end, a bare 1.0
    // would not compile. The line end is part of the text, so whoever prints it adds none.
    return "kalvinty-chart " KALVINTY_VERSION "\n";
}

}  // namespace kalvinty::exporter
