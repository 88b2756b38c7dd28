// The messages of kalvinty-chart, each in English and in Polish, in one table
// (catalogue.cpp): a message is made where something goes wrong, as its id and the values it
// names, and worded only where it is said, in the locale's language and charset
// (locale.h). The program's own table, not gettext (which needs the locale's data on the
// machine) nor Qt's translations (the runs that draw no picture start no Qt).
//
// A value is shown as given, byte for byte (a file name, a date as typed); only the
// sentence around it follows the charset.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "exporter/messages/locale.h"

namespace kalvinty::exporter {

enum class MessageId {
    // The spelling of the words.
    UnknownOption,
    MissingValue,
    TakesNoValue,
    UnexpectedArgument,
    DuplicateOption,
    ParserFailure,
    BatchAlone,
    JobsAreForBatch,
    // The values.
    NotADate,
    NoSuchDate,
    HourOutOfRange,
    DpiOutOfRange,
    JobsOutOfRange,
    BadSize,
    NoDialogSize,
    NameNotUtf8,
    NameTooLong,
    NameControlCharacter,
    NameNoncharacter,
    UnknownLayout,
    UnknownFormat,
    NoFormatForFile,
    EmptyOutputName,
    NulInOutputName,
    // How the options combine.
    MissingBirth,
    SizeIsForScreen,
    DpiIsForPage,
    SpanIsForCritical,
    SpanNeedsBoth,
    SpanReplacesDate,
    SpanBackwards,
    SpanTooLong,
    Hour2IsForCompare,
    CriticalOrCompare,
    CriticalIsNoPicture,
    CompareIsNoPicture,
    IcsNeedsCritical,
    FrameOptionWithCritical,
    FrameOptionWithText,
    ImageTooLarge,
    // A batch's lines.
    NotOnABatchLine,
    BatchLineNeedsOutput,
    BackslashEndsLine,
    UnterminatedQuote,
    OnLine,
    LineTooLong,
    WrittenByLine,
    BatchChanged,
    CannotReadInput,
    CannotCopyInput,
    CannotReadInputAgain,
    // Writing the results.
    CannotWriteStandardOutput,
    CannotWriteFile,
    CannotDrawFile,
    CannotDrawStandardOutput,
    PictureToTerminal,
    NotAFileName,
    WriteProtected,
    NotARegularFile,
    SystemError,
    // Drawing.
    SvgDidNotStart,
    PdfDidNotStart,
    NoMemoryForImage,
    NotAPictureFormat,
    NoPicturesModule,
    ListIsNoPicture,
    ChartIsNoCalendar,
    // The line after a usage error.
    TryHelp,
    kCount  // the number of messages
};

// One message: its id, the values its sentence names in the order of its {}, and what
// caused it, said after it behind ": " ("cannot write a.json: No space left on device").
struct Message {
    MessageId id{};
    std::vector<std::string> values;
    std::vector<Message> cause;  // none or one
};

// Returns the message of the id with its values.
Message MessageOf(MessageId id, std::initializer_list<std::string> values = {});

// Returns the message with its cause: "<message>: <cause>".
Message Because(Message message, Message cause);

// Returns the message that words a system error as the system words it in English (the C
// library's own text), and in Polish where the catalogue knows the error.
Message SystemReason(const std::error_code& error);

// Returns the message in the locale's language and charset, its cause after it; a {} without
// a value stays as it is.
std::string TextOf(const Message& message, const TextLocale& locale);

// Returns the sentence with each {} replaced by the next of the values, in order; a {}
// without a value stays as it is.
std::string Fill(std::string_view sentence, std::initializer_list<std::string_view> values);

}  // namespace kalvinty::exporter
