// The dialog on the Win32 dialog manager, driven through its controls as a user would: the
// data exchange and its messages, the ways a dialog ends, the system menu, the icon.
#include <gtest/gtest.h>

#include "form_dialog.h"
#include "platform/app.h"
#include "platform/win32/tests/win32_testing.h"
#include "scripted_user.h"

namespace plat::win32::testing {
namespace {

// Passes when the field holds the focus and its selection runs from 0 to the length of its text:
// "12a" needs 0 to 3, and an empty field 0 to 0.
void ExpectFocusOnWholeField(HWND window, int id) {
    const HWND field = GetDlgItem(window, id);
    EXPECT_EQ(GetFocus(), field);
    // Starts at 1, so a query that writes nothing back fails the check against 0 instead of
    // passing by chance.
    DWORD start = 1;
    DWORD end = 0;
    SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, static_cast<DWORD>(GetWindowTextLengthW(field)));
}

std::string FieldText(HWND window, int id) {
    return WindowText(GetDlgItem(window, id));
}

TEST(Dialog, StartsWithTheMembersInTheFieldsAndTheFocusOnTheFirst) {
    FormDialog dialog;
    dialog.birthDay = 31;
    dialog.hour = 25;  // out of range, yet shown without a message
    dialog.name = "Łucja";
    const std::vector<Step> steps = {
        Inspect(dialog,
                [](HWND window) {
                    EXPECT_EQ(FieldText(window, IDC_BIRTH_DAY), "31");
                    EXPECT_EQ(FieldText(window, IDC_HOUR), "25");
                    EXPECT_EQ(FieldText(window, IDC_NAME), "Łucja");
                    // OnInitDialog of FormDialog moves no focus itself, so this is where the
                    // dialog puts it on opening.
                    EXPECT_EQ(GetFocus(), GetDlgItem(window, IDC_BIRTH_DAY));
                    EXPECT_EQ(WindowText(window), "Kalvinty 1.0");
                }),
        Click(dialog, IDCANCEL),
    };
    const int result = RunWith(dialog, steps);
    EXPECT_EQ(result, kIdCancel);
}

// The exchange follows the order of DoDataExchange and stops at the first field that fails. "12a"
// fails as the birth day, so the valid "7" behind it is never read into hour.
TEST(Dialog, TextThatIsNoIntegerShowsTheMessageAndKeepsTheDialogOpen) {
    FormDialog dialog;
    std::string message;
    HWND owner = nullptr;
    // The steps run while RunWith keeps the dialog up, and they fill message and owner by
    // reference. The focus is inspected only after WaitForFocus, because answering the box does
    // not mean the dialog has the focus back yet.
    const std::vector<Step> steps = {
        TypeInto(dialog, IDC_BIRTH_DAY, "12a"),
        TypeInto(dialog, IDC_HOUR, "7"),
        Command(dialog, IDOK),
        AnswerMessageBox(dialog, message, &owner),
        WaitForFocus(dialog),
        Inspect(dialog,
                [&](HWND window) {
                    EXPECT_EQ(owner, window);
                    ExpectFocusOnWholeField(window, IDC_BIRTH_DAY);
                }),
        Click(dialog, IDCANCEL),
    };
    const int result = RunWith(dialog, steps);
    EXPECT_EQ(message, "Wpisz liczbę całkowitą.");
    EXPECT_EQ(result, kIdCancel);
    // Still the initial value: text that fails to parse leaves the member alone.
    EXPECT_EQ(dialog.birthDay, 1);
    EXPECT_EQ(dialog.hour, 0);  // after the failed field: not reached
}

// Each number is stored by Text and checked by the MinMax after it. Birth day 5 passes both; hour
// 25 is stored and then fails 0 to 24, which ends the exchange before the name.
TEST(Dialog, ValueOutOfRangeIsStoredAndShowsTheRangeMessage) {
    FormDialog dialog;
    // Differs from the typed "Ewa", so the last check can tell a name that was left alone from one
    // that was transferred.
    dialog.name = "Anna";
    std::string message;
    const int result = RunWith(
        dialog, {
                    TypeInto(dialog, IDC_BIRTH_DAY, "5"),
                    TypeInto(dialog, IDC_HOUR, "25"),
                    TypeInto(dialog, IDC_NAME, "Ewa"),
                    Command(dialog, IDOK),
                    AnswerMessageBox(dialog, message),
                    WaitForFocus(dialog),
                    Inspect(dialog, [](HWND window) { ExpectFocusOnWholeField(window, IDC_HOUR); }),
                    Click(dialog, IDCANCEL),
                });
    EXPECT_EQ(message, "Wpisz liczbę całkowitą z zakresu od 0 do 24.");
    EXPECT_EQ(result, kIdCancel);
    EXPECT_EQ(dialog.birthDay, 5);
    EXPECT_EQ(dialog.hour, 25);
    EXPECT_EQ(dialog.name, "Anna");
}

// The dialog manager turns Enter in a single-line edit into the default button's command. The
// first Enter meets birth day 0, below the minimum of 1, so the message comes and the dialog
// stays; the second finds every field valid and ends it.
TEST(Dialog, EnterInAFieldEndsWithOkOnceEveryFieldPasses) {
    FormDialog dialog;
    std::string message;
    const std::vector<Step> steps = {
        TypeInto(dialog, IDC_BIRTH_DAY, "0"),  PressKey(dialog, IDC_NAME, VK_RETURN),
        AnswerMessageBox(dialog, message),     TypeInto(dialog, IDC_BIRTH_DAY, " 31 "),
        TypeInto(dialog, IDC_HOUR, "24"),      TypeInto(dialog, IDC_NAME, "Zażółć gęślą jaźń"),
        PressKey(dialog, IDC_NAME, VK_RETURN),
    };
    const int result = RunWith(dialog, steps);
    EXPECT_EQ(message, "Wpisz liczbę całkowitą z zakresu od 1 do 31.");
    EXPECT_EQ(result, kIdOk);
    // Blanks around the number are accepted, and 31 here and 24 below are the upper limits
    // themselves, so both ranges include their ends.
    EXPECT_EQ(dialog.birthDay, 31);
    EXPECT_EQ(dialog.hour, 24);
    EXPECT_EQ(dialog.name, "Zażółć gęślą jaźń");
    EXPECT_EQ(dialog.destroyed, 1);
    // Read from the control during WM_DESTROY, which a window receives while its child windows
    // still exist.
    EXPECT_EQ(dialog.nameAtDestroy, "Zażółć gęślą jaźń");
}

// An edit reports changes through WM_COMMAND too, with its own id and a notification code in the
// high word. A map that matched the id alone would run OnNameCommand for the typing; a button's
// click has code 0 and must still get through.
TEST(Dialog, NotificationsOfAFieldAreNoCommands) {
    FormDialog dialog;
    int computed = 0;
    dialog.onCompute = [&computed](FormDialog&) { ++computed; };
    const std::vector<Step> steps = {
        TypeInto(dialog, IDC_NAME, "Ewa"),
        PressKey(dialog, IDC_NAME, VK_END),
        Click(dialog, IDC_COMPUTE),
        Click(dialog, IDCANCEL),
    };
    RunWith(dialog, steps);
    // Shows that commands do reach the map, so the zero below cannot come from a map that handles
    // nothing.
    EXPECT_EQ(computed, 1);
    EXPECT_EQ(dialog.nameCommands, 0);
}

// The ways of cancelling; none of them transfers what was typed.
enum class CancelBy { Button, EscapeKey, CloseCommand };

// Also supplies the suffix of the test names, as in
// Win32/DialogCancel.EndsWithoutTransfer/EscapeKey. The names must therefore be unique and hold
// only letters, digits and underscores.
std::string Name(CancelBy way) {
    switch (way) {
        case CancelBy::Button:
            return "Button";
        case CancelBy::EscapeKey:
            return "EscapeKey";
        case CancelBy::CloseCommand:
            return "CloseCommand";
    }
    return "Unknown";
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CancelBy; otherwise failures would not show the name.
void PrintTo(CancelBy way, std::ostream* out) {
    *out << Name(way);
}

class DialogCancel : public ::testing::TestWithParam<CancelBy> {};

TEST_P(DialogCancel, EndsWithoutTransfer) {
    FormDialog dialog;
    Step cancel;
    // The parameter is the way and not the step itself, because a step is bound to the dialog that
    // this test creates.
    switch (GetParam()) {
        case CancelBy::Button:
            cancel = Click(dialog, IDCANCEL);
            break;
        case CancelBy::EscapeKey:
            cancel = PressKey(dialog, IDC_HOUR, VK_ESCAPE);
            break;
        case CancelBy::CloseCommand:
            // Passes through OnSysCommand first. As SC_CLOSE is not the About id it goes on to
            // DefaultSysCommand, and the close ends as a cancel.
            cancel = PostSysCommand(dialog, SC_CLOSE);
            break;
    }
    const std::vector<Step> steps = {
        TypeInto(dialog, IDC_BIRTH_DAY, "7"),
        TypeInto(dialog, IDC_HOUR, "8"),
        TypeInto(dialog, IDC_NAME, "Ola"),
        cancel,
    };
    const int result = RunWith(dialog, steps);
    EXPECT_EQ(result, kIdCancel);
    // 7 and 8 lie within their ranges, so a transfer would have stored them; the initial values
    // show that none took place.
    EXPECT_EQ(dialog.birthDay, 1);
    EXPECT_EQ(dialog.hour, 0);
    EXPECT_EQ(dialog.name, "");
    EXPECT_EQ(dialog.destroyed, 1);
    // The typed name did reach the control, so the empty member above is not the result of typing
    // that went astray.
    EXPECT_EQ(dialog.nameAtDestroy, "Ola");
}

INSTANTIATE_TEST_SUITE_P(Win32, DialogCancel,
                         ::testing::Values(CancelBy::Button, CancelBy::EscapeKey,
                                           CancelBy::CloseCommand),
                         [](const auto& test) { return Name(test.param); });

TEST(Dialog, SystemMenuGetsTheAboutItemWhichReachesTheHandler) {
    FormDialog dialog;
    const int result = RunWith(
        dialog,
        {
            Inspect(dialog,
                    [](HWND window) {
                        // FALSE gives the window's own copy of the menu, the one OnInitDialog
                        // appended to; TRUE would reset it to the standard menu.
                        const HMENU menu = GetSystemMenu(window, FALSE);
                        ASSERT_NE(menu, nullptr);
                        const int count = GetMenuItemCount(menu);
                        // GetMenuItemCount returns -1 on failure, and the positions count - 1 and
                        // count - 2 below must not be negative. A failed assertion here leaves
                        // only the lambda, not the test.
                        ASSERT_GE(count, 2);
                        EXPECT_EQ(GetMenuItemID(menu, count - 1), static_cast<UINT>(IDM_ABOUTBOX));
                        wchar_t text[64] = {};
                        GetMenuStringW(menu, static_cast<UINT>(count - 1), text, 64, MF_BYPOSITION);
                        EXPECT_STREQ(text, L"&About kalvinty...");
                        MENUITEMINFOW separator{};
                        separator.cbSize = sizeof separator;
                        separator.fMask = MIIM_FTYPE;
                        GetMenuItemInfoW(menu, static_cast<UINT>(count - 2), TRUE, &separator);
                        EXPECT_TRUE(separator.fType & MFT_SEPARATOR);
                    }),
            PostSysCommand(dialog, IDM_ABOUTBOX),
            Inspect(dialog,
                    [&dialog](HWND) {
                        ASSERT_EQ(dialog.sysCommands.size(), 1u);
                        EXPECT_EQ(dialog.sysCommands[0], static_cast<unsigned>(IDM_ABOUTBOX));
                    }),
            PostSysCommand(dialog, SC_CLOSE),
        });
    EXPECT_EQ(result, kIdCancel);
    // OnSysCommand records an id before deciding about it, so the close appears here although it
    // is passed on to the default handling, while the About id stops at the handler.
    EXPECT_EQ(dialog.sysCommands,
              (std::vector<unsigned>{IDM_ABOUTBOX, static_cast<unsigned>(SC_CLOSE)}));
}

TEST(Dialog, WindowCarriesTheIconAndAnswersTheDragIconQuery) {
    FormDialog dialog;
    // A window without an icon answers 0, so with a null icon the comparisons below would pass
    // without proving anything.
    ASSERT_FALSE(dialog.icon.IsNull());
    const auto icon = reinterpret_cast<LRESULT>(dialog.icon.handle());
    const std::vector<Step> steps = {
        Inspect(dialog,
                [icon](HWND window) {
                    // OnInitDialog sets the same icon for both sizes, hence one handle for both
                    // answers. The drag query below takes another path, through OnQueryDragIcon.
                    EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_BIG, 0), icon);
                    EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), icon);
                    EXPECT_EQ(SendMessageW(window, WM_QUERYDRAGICON, 0, 0), icon);
                }),
        Click(dialog, IDCANCEL),
    };
    RunWith(dialog, steps);
}

// Starts nothing; the test needs an application only to register the main window that a dialog
// without a parent is owned by.
class TestApplication : public Application {
public:
    bool InitInstance() override { return false; }
};

TEST(Dialog, DialogWithoutParentIsModalOverTheMainWindow) {
    TestApplication app;
    FormDialog main;
    Dialog about(IDD_ABOUTBOX);
    app.SetMainWindow(&main);
    // The starting values are the opposite of what is expected, so the checks at the end fail if
    // the inspecting step never runs.
    HWND mainWindow = nullptr;
    HWND aboutOwner = nullptr;
    BOOL mainEnabled = TRUE;
    int aboutResult = 0;
    // DoModal blocks inside the main dialog's click handler, so the next steps act on the inner
    // dialog. It must be closed before the click that cancels the main one.
    main.onCompute = [&](FormDialog&) { aboutResult = about.DoModal(); };
    const std::vector<Step> steps = {
        Click(main, IDC_COMPUTE),
        Inspect(about,
                [&](HWND window) {
                    // Taken while both dialogs are open; once RunWith returns, their windows are
                    // gone.
                    mainWindow = DialogWindow(main);
                    aboutOwner = GetWindow(window, GW_OWNER);
                    mainEnabled = IsWindowEnabled(DialogWindow(main));
                    EXPECT_EQ(WindowText(window), "About kalvinty");
                }),
        Click(about, IDOK),
        Click(main, IDCANCEL),
    };
    RunWith(main, steps);
    // Without this, an owner of null would equal a main window of null and the next check would
    // pass.
    EXPECT_NE(mainWindow, nullptr);
    EXPECT_EQ(aboutOwner, mainWindow);
    EXPECT_FALSE(mainEnabled);
    EXPECT_EQ(aboutResult, kIdOk);
}

}  // namespace
}  // namespace plat::win32::testing
