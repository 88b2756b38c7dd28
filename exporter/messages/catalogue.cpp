/*
 * Words the program's messages: a table in read-only data pairs each id with an English and a
 * Polish sentence, and the text is built from it only when asked for. MessageOf, Because and
 * SystemReason make a Message that holds just an id, values and perhaps a cause, so the code that
 * meets a failure needs no locale. TextOf later looks up the sentence, fits it to the charset,
 * puts the values in and appends the chain of causes. System errors take a path of their own,
 * through a second table keyed by errno. Nothing here changes shared state, so the order of calls
 * matters only in that a message is made before it is worded.
 */
#include "exporter/messages/catalogue.h"

#include <cerrno>
#include <iterator>
#include <utility>

namespace kalvinty::exporter {

namespace {

// The views point at string literals, which live as long as the program, so a copy of an entry's
// text view never dangles.
struct Entry {
    // Read only by the compile-time check below the table; the lookup goes by position and does
    // not compare it.
    MessageId id;
    std::string_view english;
    std::string_view polish;
};

// Every message, at the index of its id. A sentence's {} are its values, in order; the
// Polish one names them in the same order.
constexpr Entry kMessages[] = {
    {MessageId::UnknownOption, "unknown option: {}", "nieznana opcja: {}"},
    {MessageId::MissingValue, "missing value for {}", "brak wartości opcji {}"},
    {MessageId::TakesNoValue, "{} takes no value", "opcja {} nie przyjmuje wartości"},
    {MessageId::UnexpectedArgument, "unexpected argument: {}", "nieoczekiwany argument: {}"},
    {MessageId::DuplicateOption, "duplicate option: {}", "powtórzona opcja: {}"},
    // The option parser's own words, for a failure that the scan does not name itself.
    {MessageId::ParserFailure, "{}", "{}"},
    {MessageId::BatchAlone,
     "--batch takes no other options but --jobs: put them on the batch's lines",
     "--batch nie przyjmuje innych opcji poza --jobs: podaj je w wierszach wsadu"},
    {MessageId::JobsAreForBatch, "--jobs is for --batch", "--jobs jest dla --batch"},

    {MessageId::NotADate, "not a date (D.M.YYYY or YYYY-MM-DD): {}",
     "to nie jest data (D.M.RRRR albo RRRR-MM-DD): {}"},
    {MessageId::NoSuchDate, "no such date: {}", "nie ma takiej daty: {}"},
    {MessageId::HourOutOfRange, "{} must be a whole number from {} to {}: {}",
     "opcja --{} musi być liczbą całkowitą od {} do {}: {}"},
    {MessageId::DpiOutOfRange, "dpi must be a whole number from {} to {}: {}",
     "opcja --dpi musi być liczbą całkowitą od {} do {}: {}"},
    {MessageId::JobsOutOfRange, "jobs must be a whole number from {} to {}: {}",
     "opcja --jobs musi być liczbą całkowitą od {} do {}: {}"},
    {MessageId::BadSize, "size must be WxH with W and H from {} to {}, or dialog: {}",
     "rozmiar to WxH, W i H od {} do {}, albo dialog: {}"},
    {MessageId::NoDialogSize, "the dialog's chart has no size from {} to {} on this machine",
     "wykres okna programu nie ma na tym komputerze rozmiaru od {} do {}"},
    {MessageId::NameNotUtf8, "the name is not valid UTF-8", "imię nie jest poprawnym UTF-8"},
    {MessageId::NameTooLong, "the name has {} characters, at most {}",
     "imię ma za dużo znaków: {}, najwyżej {}"},
    {MessageId::NameControlCharacter, "the name contains the control character {}",
     "imię zawiera znak sterujący {}"},
    {MessageId::NameNoncharacter, "the name contains the noncharacter {}",
     "imię zawiera kod, który nie jest znakiem: {}"},
    {MessageId::UnknownLayout, "unknown layout (screen or page): {}",
     "nieznany układ (screen albo page): {}"},
    {MessageId::UnknownFormat, "unknown format (png, svg, pdf, json, csv, text or ics): {}",
     "nieznany format (png, svg, pdf, json, csv, text albo ics): {}"},
    {MessageId::NoFormatForFile,
     "unknown format, give --format png, svg, pdf, json, csv, text or ics for {}",
     "nieznany format, podaj --format png, svg, pdf, json, csv, text albo ics dla {}"},
    {MessageId::EmptyOutputName, "empty file name for -o", "pusta nazwa pliku w -o"},
    {MessageId::NulInOutputName, "the file name for -o contains a NUL byte",
     "nazwa pliku w -o zawiera bajt NUL"},

    {MessageId::MissingBirth, "missing --birth DATE", "brak --birth DATA"},
    {MessageId::SizeIsForScreen, "--size is for --layout screen; the page's size follows --dpi",
     "--size jest dla --layout screen; rozmiar strony wynika z --dpi"},
    {MessageId::DpiIsForPage, "--dpi is for --layout page; the screen's size follows --size",
     "--dpi jest dla --layout page; rozmiar ekranu wynika z --size"},
    {MessageId::SpanIsForCritical, "--from and --to are for --critical",
     "--from i --to są dla --critical"},
    {MessageId::SpanNeedsBoth, "--from and --to go together: give both",
     "--from i --to idą w parze: podaj obie"},
    {MessageId::SpanReplacesDate, "--from and --to replace --date: give one or the other",
     "--from i --to zastępują --date: podaj jedno albo drugie"},
    {MessageId::SpanBackwards, "--to lies before --from: {}", "--to wypada przed --from: {}"},
    {MessageId::SpanTooLong, "--to lies more than {} days ({} years) after --from: {}",
     "--to wypada ponad {} dni ({} lat) po --from: {}"},
    {MessageId::Hour2IsForCompare, "--hour2 is for --compare", "--hour2 jest dla --compare"},
    {MessageId::CriticalOrCompare,
     "--critical and --compare are separate reports: give one of them",
     "--critical i --compare to osobne zestawienia: podaj jedno z nich"},
    {MessageId::CriticalIsNoPicture, "--critical lists days as text, json, csv or ics, not {}",
     "--critical podaje dni jako text, json, csv albo ics, nie {}"},
    {MessageId::CompareIsNoPicture, "--compare gives numbers as text, json or csv, not {}",
     "--compare podaje liczby jako text, json albo csv, nie {}"},
    {MessageId::IcsNeedsCritical, "ics holds critical days: add --critical",
     "ics zawiera dni krytyczne: dodaj --critical"},
    {MessageId::FrameOptionWithCritical,
     "{} is for charts in png, svg, pdf, json or csv; --critical has no frame",
     "{} jest dla wykresów w png, svg, pdf, json albo csv; --critical nie ma ramki"},
    {MessageId::FrameOptionWithText,
     "{} is for charts in png, svg, pdf, json or csv; the text table has no frame",
     "{} jest dla wykresów w png, svg, pdf, json albo csv; tabela tekstowa nie ma ramki"},
    {MessageId::ImageTooLarge,
     "image too large: {}x{} pixels, at most {} (SVG and PDF have no limit)",
     "obraz za duży: {}x{} pikseli, najwyżej {} (SVG i PDF nie mają ograniczenia)"},

    {MessageId::NotOnABatchLine, "{} is not allowed on a batch line",
     "opcja {} jest niedozwolona w wierszu wsadu"},
    {MessageId::BatchLineNeedsOutput, "a batch line needs -o FILE", "wiersz wsadu wymaga -o PLIK"},
    {MessageId::BackslashEndsLine, "a backslash ends the line",
     "wiersz kończy się ukośnikiem wstecznym"},
    {MessageId::UnterminatedQuote, "unterminated {} quote", "niezamknięty cudzysłów {}"},
    {MessageId::OnLine, "line {}", "wiersz {}"},
    {MessageId::LineTooLong, "longer than {} KiB ({} bytes), the most a batch line may hold",
     "dłuższy niż {} KiB ({} bajtów), najwięcej, ile może mieć wiersz wsadu"},
    {MessageId::WrittenByLine, "{} is written by line {}", "{} zapisuje już wiersz {}"},
    {MessageId::BatchChanged, "{} changed since its lines were checked",
     "{} zmienił się od sprawdzenia jego wierszy"},
    {MessageId::CannotReadInput, "cannot read {}", "nie można odczytać {}"},
    {MessageId::CannotCopyInput, "cannot copy {} to a temporary file",
     "nie można skopiować {} do pliku tymczasowego"},
    {MessageId::CannotReadInputAgain, "cannot read {} again", "nie można ponownie odczytać {}"},

    {MessageId::CannotWriteStandardOutput, "cannot write to standard output",
     "nie można pisać na standardowe wyjście"},
    {MessageId::CannotWriteFile, "cannot write {}", "nie można zapisać {}"},
    {MessageId::CannotDrawFile, "cannot draw {}", "nie można narysować {}"},
    {MessageId::CannotDrawStandardOutput, "cannot draw standard output",
     "nie można narysować obrazu na standardowe wyjście"},
    {MessageId::PictureToTerminal, "a {} picture does not go to a terminal: give -o FILE or a pipe",
     "obraz {} nie trafi na terminal: podaj -o PLIK albo potok"},
    {MessageId::NotAFileName, "not a file name", "to nie jest nazwa pliku"},
    {MessageId::WriteProtected, "the file is write-protected and was left as it is",
     "plik jest zabezpieczony przed zapisem i został bez zmian"},
    {MessageId::NotARegularFile, "not a regular file", "to nie jest zwykły plik"},
    // The system's own words, or the catalogue's Polish ones (TextOf).
    {MessageId::SystemError, "{}", "{}"},

    {MessageId::SvgDidNotStart, "the SVG generator did not start", "generator SVG nie wystartował"},
    {MessageId::PdfDidNotStart, "the PDF writer did not start", "zapis PDF nie wystartował"},
    {MessageId::NoMemoryForImage, "not enough memory for the image", "za mało pamięci na obraz"},
    {MessageId::NotAPictureFormat, "not a picture format", "to nie jest format obrazu"},
    {MessageId::NoPicturesModule, "the module of the pictures cannot be loaded: {}",
     "nie można wczytać modułu obrazów: {}"},
    {MessageId::ListIsNoPicture, "critical days are no picture", "dni krytyczne nie są obrazem"},
    {MessageId::ChartIsNoCalendar, "a chart is no calendar", "wykres nie jest kalendarzem"},

    {MessageId::TryHelp, "Try 'kalvinty-chart --help' for more information.",
     "Więcej informacji da polecenie 'kalvinty-chart --help'."},
};

// An id added to the enum without a row here, or a row without an id, stops the build. With a row
// too few, EntryOf would read past the end of the table for the last id. This relies on kCount
// staying the last enumerator.
static_assert(std::size(kMessages) == static_cast<std::size_t>(MessageId::kCount));
// The count alone would not notice two rows that have changed places, which would give each id the
// other's sentence. This check runs in the compiler and costs nothing at run time, so a new row
// must go at the same position as its id in the enum.
static_assert(
    [] {
        for (std::size_t i = 0; i < std::size(kMessages); ++i) {
            if (kMessages[i].id != static_cast<MessageId>(i)) {
                return false;
            }
        }
        return true;
    }(),
    "kMessages is indexed by MessageId");

// The system errors that reading and writing files meet, in Polish; any other keeps the
// system's English words.
constexpr std::pair<int, std::string_view> kPolishSystemErrors[] = {
    {EPERM, "Operacja niedozwolona"},
    {ENOENT, "Nie ma takiego pliku ani katalogu"},
    {EINTR, "Przerwane wywołanie systemowe"},
    {EIO, "Błąd wejścia/wyjścia"},
    {ENXIO, "Nie ma takiego urządzenia ani adresu"},
    {EBADF, "Niewłaściwy deskryptor pliku"},
    {EAGAIN, "Zasób chwilowo niedostępny"},
    {ENOMEM, "Za mało pamięci"},
    {EACCES, "Brak dostępu"},
    {EBUSY, "Urządzenie lub zasób zajęty"},
    {EEXIST, "Plik istnieje"},
    {EXDEV, "Dowiązanie między urządzeniami"},
    {ENODEV, "Nie ma takiego urządzenia"},
    {ENOTDIR, "To nie jest katalog"},
    {EISDIR, "To jest katalog"},
    {EINVAL, "Niepoprawny argument"},
    {ENFILE, "Za dużo otwartych plików w systemie"},
    {EMFILE, "Za dużo otwartych plików"},
    {ETXTBSY, "Plik wykonywalny jest w użyciu"},
    {EFBIG, "Plik jest za duży"},
    {ENOSPC, "Brak miejsca na urządzeniu"},
    {ESPIPE, "Niedozwolone przesunięcie"},
    {EROFS, "System plików tylko do odczytu"},
    {EMLINK, "Za dużo dowiązań"},
    {EPIPE, "Przerwany potok"},
    {ENAMETOOLONG, "Za długa nazwa pliku"},
    {ELOOP, "Za dużo poziomów dowiązań symbolicznych"},
    {EOPNOTSUPP, "Operacja nieobsługiwana"},
#ifdef EDQUOT
    {EDQUOT, "Przekroczony przydział dysku"},
#endif
};

// The id must be a real message, below kCount: the index is not checked here. The reference is
// into the static table and stays valid for the whole run.
const Entry& EntryOf(MessageId id) {
    return kMessages[static_cast<std::size_t>(id)];
}

// Returns the sentence with each {} replaced by the next of the values.
template <typename Values>
std::string Filled(std::string_view sentence, const Values& values) {
    // Goes once through the sentence and never through what it has put in, so a value that itself
    // contains {}, such as an odd file name, is shown as it is and takes no other value's place.
    // Values left over at the end are dropped.
    std::string text;
    auto next = std::begin(values);
    for (std::size_t i = 0; i < sentence.size(); ++i) {
        // At the last character substr gives one character, which cannot equal "{}", so a lone
        // brace there is copied like any other. Once the values run out the second condition fails
        // and the braces are copied too: "{} is written by line {}" with only a.json gives "a.json
        // is written by line {}".
        if (sentence.substr(i, 2) == "{}" && next != std::end(values)) {
            text += *next++;
            // Steps over the closing brace; the loop's own step passes the opening one.
            ++i;
        } else {
            text += sentence[i];
        }
    }
    return text;
}

// Returns the Polish words of a system error: values[1] is its errno, when it has one.
std::string_view PolishSystemError(const Message& message) {
    // SystemReason leaves values[1] empty for an error that is no errno, and std::stoi would throw
    // on an empty text.
    if (message.values.size() < 2 || message.values[1].empty()) {
        return {};
    }
    const int code = std::stoi(message.values[1]);
    for (const auto& [number, words] : kPolishSystemErrors) {
        if (number == code) {
            return words;
        }
    }
    // An empty view tells TextOf that there are no Polish words and that it must use the system's
    // own.
    return {};
}

}  // namespace

// The number of values is not compared with the number of {} in the sentence; a caller must give
// them in the order in which the sentence names them.
Message MessageOf(MessageId id, std::initializer_list<std::string> values) {
    return Message{id, std::vector<std::string>(values), {}};
}

// A cause that the message already had is replaced, not added to. A longer chain is therefore
// built from the inside: Because(a, Because(b, c)) reads "a: b: c".
Message Because(Message message, Message cause) {
    message.cause = {std::move(cause)};
    return message;
}

// Keeps both the system's words, as values[0], and the errno in decimal, as values[1], because the
// language is not known until TextOf runs. The words are fetched now, so the message does not
// depend on the error code afterwards.
Message SystemReason(const std::error_code& error) {
    // On POSIX both of the standard's categories hold errno values.
#ifdef _WIN32
    const bool errnoValue = error.category() == std::generic_category();
#else
    // Other categories number their errors in their own way: std::io_errc::stream is 1, which is
    // EPERM on Linux, and would be given the Polish words for that. Such an error gets an empty
    // number and keeps its own text.
    const bool errnoValue =
        error.category() == std::generic_category() || error.category() == std::system_category();
#endif
    return MessageOf(MessageId::SystemError,
                     {error.message(), errnoValue ? std::to_string(error.value()) : ""});
}

// Calls itself for the cause, so a chain of any depth is worded in one language and charset. On a
// full disk, CannotWriteFile with a.json and a SystemReason as its cause gives, in Polish and
// UTF-8, "nie można zapisać a.json: Brak miejsca na urządzeniu", and in ASCII "nie mozna zapisac
// a.json: Brak miejsca na urzadzeniu".
std::string TextOf(const Message& message, const TextLocale& locale) {
    const Entry& entry = EntryOf(message.id);
    std::string text;
    if (message.id == MessageId::SystemError) {
        const std::string_view polish = PolishSystemError(message);
        // Only the catalogue's Polish words pass through InCharset; the system's own text is a
        // value and goes out unchanged.
        text = locale.language == Language::Polish && !polish.empty()
                   ? InCharset(polish, locale)
                   : (message.values.empty() ? std::string() : message.values[0]);
    } else {
        // The charset is applied to the sentence before the values go in. The other way round, a
        // file name with letters outside ASCII would lose them in an ASCII locale and no longer
        // name the file. The braces are ASCII themselves, so they are still there to be filled.
        text = Filled(
            InCharset(locale.language == Language::Polish ? entry.polish : entry.english, locale),
            message.values);
    }
    // Runs at most once for a message made by Because, which stores a single cause; deeper causes
    // are added by the inner call.
    for (const Message& cause : message.cause) {
        text += ": ";
        text += TextOf(cause, locale);
    }
    return text;
}

// Fills a sentence that is not in the table, by the same rules as TextOf but without fitting it to
// a charset. The views need to last only for the call, since the result holds its own copy.
std::string Fill(std::string_view sentence, std::initializer_list<std::string_view> values) {
    return Filled(sentence, values);
}

}  // namespace kalvinty::exporter
