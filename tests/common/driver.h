// What a test does to the program's main dialog, and reads back from it, as its user would:
// the one interface over which the dialog tests of both builds are written
// (common/dialog_test.cpp, with the table of common/dialog_cases.h). Each build implements
// it once, in its DialogDriver: qt/dialog_driver.h on the real widgets offscreen,
// win32/dialog_driver.h on the real dialog manager under Wine. The shared tests reach
// behind the platform's neutral interface only through them.
//
// Every action returns once the dialog has handled it. The message boxes it shows on the
// way are answered with OK and their texts kept (TakeMessages), so that nothing is left
// waiting for a user.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/screen_audit.h"
#include "platform/printing.h"
#include "res/resource.h"

namespace kalvinty::test {

// A text for a field, by the field's control id.
struct FieldText {
    int id;
    std::string_view text;
};

// The worked example of the date and hour fields: born 7 May 1975 at hour 14, target date
// 5 March 2001; "Dni życia" then shows kWorkedExampleDays.
inline constexpr FieldText kWorkedExample[] = {
    {IDC_BIRTH_DAY, "7"}, {IDC_BIRTH_MONTH, "5"}, {IDC_BIRTH_YEAR, "1975"}, {IDC_HOUR, "14"},
    {IDC_DAY, "5"},       {IDC_MONTH, "3"},       {IDC_YEAR, "2001"}};
inline constexpr std::string_view kWorkedExampleDays = "9434";

class Driver {
public:
    virtual ~Driver() = default;

    // Replaces the whole text of an edit field, as typing over all of it would.
    virtual void SetText(int id, std::string_view utf8) = 0;
    // Puts the text on the clipboard and pastes it over the whole field, as Ctrl+V would.
    virtual void Paste(int id, std::string_view utf8) = 0;
    // Clicks the button; returns when its command has ended.
    virtual void Click(int id) = 0;
    // Presses Enter in the field, which the dialog takes as its OK command.
    virtual void PressEnter(int id) = 0;
    // Closes the window as the close button of its caption does.
    virtual void CloseWindow() = 0;
    // Ends the desktop session as the system tells a program: the signal SIGTERM on Linux,
    // WM_QUERYENDSESSION and then WM_ENDSESSION on Windows. Returns once the dialog has
    // handled it.
    virtual void EndSession() = 0;

    // Returns the text the control shows, in UTF-8.
    virtual std::string Text(int id) const = 0;
    // Returns the texts of the message boxes answered since the last call, in order.
    virtual std::vector<std::string> TakeMessages() = 0;
    // Returns the id of the dialog's control that has the keyboard focus, or 0 for none.
    virtual int FocusedId() = 0;
    // Returns the pixels of the chart's client area as the screen shows them, once every
    // paint that is due has been done.
    virtual audit::Pixels ChartPixels() = 0;
    // Returns whether the dialog is still shown.
    virtual bool IsOpen() const = 0;

    // Sets each field's text, in the order given.
    void Type(std::span<const FieldText> fields) {
        for (const FieldText& field : fields) {
            SetText(field.id, field.text);
        }
    }
    void TypeWorkedExample() { Type(kWorkedExample); }
};

// Returns whether the pixels are there and all white: a blank chart.
inline bool AllWhite(const audit::Pixels& pixels) {
    for (const std::uint32_t pixel : pixels.rgb) {
        if (pixel != 0xFFFFFF) {
            return false;
        }
    }
    return !pixels.rgb.empty();
}

// How a run of the main dialog ended: its end code, and the texts of the message boxes that
// its end showed after the script's last action, each answered with OK.
struct DialogEnd {
    int code = 0;
    std::vector<std::string> messages;
};

// Runs the program's main dialog modally, as its application object runs it, and the script
// once the dialog has shown itself and painted; "Wydrukuj" asks the printers. A script that
// leaves the dialog open fails the test, and the dialog is then cancelled.
DialogEnd RunMainDialogToItsEnd(const std::function<void(Driver&)>& script,
                                plat::PrinterChooser& printers = plat::SystemPrinterChooser());

// Runs the main dialog as RunMainDialogToItsEnd does, for an end that shows no box (any box
// fails the test). Returns the dialog's end code.
inline int RunMainDialog(const std::function<void(Driver&)>& script,
                         plat::PrinterChooser& printers = plat::SystemPrinterChooser()) {
    const DialogEnd end = RunMainDialogToItsEnd(script, printers);
    EXPECT_EQ(end.messages, std::vector<std::string>{}) << "boxes at the dialog's end";
    return end.code;
}

}  // namespace kalvinty::test
