// The main dialog end to end: fields, transfers and their messages, the life-day count,
// the birth-data file and the About box, through real widgets.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <sstream>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include "qt/dialog_driver.h"
#include "res/resource.h"
#include "ui/kalvintyDlg.h"

namespace kalvinty::test {
namespace {

// The fields are strings, so that a case can hold text that is no number. PrintTo leaves out the
// name: the first count case prints as 7.5.1975 h12 to 5.3.2001.
struct Form {
    std::string birthDay, birthMonth, birthYear, hour, day, month, year, name;
    friend void PrintTo(const Form& f, std::ostream* os) {
        *os << f.birthDay << "." << f.birthMonth << "." << f.birthYear << " h" << f.hour << " to "
            << f.day << "." << f.month << "." << f.year;
    }
};

// Replaces the text of all eight input fields, so nothing is left over from an earlier Fill. The
// dialog's members change only when a command transfers the fields.
void Fill(DialogDriver& d, const Form& f) {
    d.SetText(IDC_BIRTH_DAY, f.birthDay);
    d.SetText(IDC_BIRTH_MONTH, f.birthMonth);
    d.SetText(IDC_BIRTH_YEAR, f.birthYear);
    d.SetText(IDC_HOUR, f.hour);
    d.SetText(IDC_DAY, f.day);
    d.SetText(IDC_MONTH, f.month);
    d.SetText(IDC_YEAR, f.year);
    d.SetText(IDC_NAME, f.name);
}

// The dialog is built before the test body runs, yet tests write kalvint.txt in the body: the
// dialog reads the file when Run opens it, so the file must be written before Run.
class MainDialog : public testing::Test {
protected:
    ScratchDirectory scratch;
    CKalvintyDlg dlg;
    DialogDriver driver{dlg};
};

TEST_F(MainDialog, FirstStartShowsZerosTodayAndNoChart) {
    const std::time_t now = std::time(nullptr);
    const std::tm today = *std::localtime(&now);
    const int code = driver.Run([&](DialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_BIRTH_DAY), "0");
        EXPECT_EQ(d.Text(IDC_BIRTH_MONTH), "0");
        EXPECT_EQ(d.Text(IDC_BIRTH_YEAR), "0");
        EXPECT_EQ(d.Text(IDC_HOUR), "0");
        EXPECT_EQ(d.Text(IDC_DAY), std::to_string(today.tm_mday));
        // tm_mon counts from 0 and tm_year from 1900: March 2001 is held as 2 and 101.
        EXPECT_EQ(d.Text(IDC_MONTH), std::to_string(today.tm_mon + 1));
        EXPECT_EQ(d.Text(IDC_YEAR), std::to_string(today.tm_year + 1900));
        EXPECT_EQ(d.Text(IDC_LIFE_DAYS), "0");
        EXPECT_EQ(d.Text(IDC_NAME), "");
        EXPECT_EQ(d.FocusedId(), IDC_BIRTH_DAY);
        EXPECT_TRUE(AllWhite(d.ChartImage()));
        d.Click(plat::kIdCancel);
    });
    EXPECT_EQ(code, plat::kIdCancel);
    // With no file at the start, closing still writes one: birth day, month, year and hour on a
    // line each, with no line break after the last.
    EXPECT_EQ(ReadFile(scratch.path() / "kalvint.txt"), "0\n0\n0\n0");
}

TEST_F(MainDialog, ShowsTheStoredBirthData) {
    // Values may be parted by a space as well as a line break. The fourth value, the hour, is left
    // out and must show as 0.
    WriteFile(scratch.path() / "kalvint.txt", "12 3\n1980");
    driver.Run([](DialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_BIRTH_DAY), "12");
        EXPECT_EQ(d.Text(IDC_BIRTH_MONTH), "3");
        EXPECT_EQ(d.Text(IDC_BIRTH_YEAR), "1980");
        EXPECT_EQ(d.Text(IDC_HOUR), "0");
        d.Click(plat::kIdCancel);
    });
}

struct CountCase {
    Form form;
    std::string count;
    friend void PrintTo(const CountCase& c, std::ostream* os) { PrintTo(c.form, os); }
};

// MainDialog already brings in testing::Test, so the parameter interface is added on its own.
class LifeDayCount : public MainDialog, public testing::WithParamInterface<CountCase> {};

TEST_P(LifeDayCount, ShowsTheCountWithoutAMessage) {
    driver.Run([](DialogDriver& d) {
        Fill(d, GetParam().form);
        d.Click(IDC_COMPUTE);
        EXPECT_EQ(d.TakeMessages(), std::vector<std::string>{});
        EXPECT_EQ(d.Text(IDC_LIFE_DAYS), GetParam().count);
        d.Click(plat::kIdCancel);
    });
}

// The count is the difference of the dates, plus one for a birth hour up to 12. From 7.5.1975 to
// 5.3.2001 is 9434 days: hour 12 gives 9435, hours 14 and 24 give 9434. On the day of birth itself
// hour 0 gives 1 and hour 13 gives 0. In 1900 February had 28 days, so 28.2 to 1.3 is 1 + 1 = 2. A
// birth date five days ahead gives -5 + 1 = -4, and its day also shows that blanks and a plus sign
// are accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, LifeDayCount,
    testing::Values(CountCase{{"7", "5", "1975", "12", "5", "3", "2001", ""}, "9435"},
                    CountCase{{"7", "5", "1975", "14", "5", "3", "2001", ""}, "9434"},
                    CountCase{{"7", "5", "1975", "24", "5", "3", "2001", ""}, "9434"},
                    CountCase{{"1", "1", "2000", "0", "1", "1", "2000", ""}, "1"},
                    CountCase{{"1", "1", "2000", "13", "1", "1", "2000", ""}, "0"},
                    CountCase{{"28", "2", "1900", "0", "1", "3", "1900", ""}, "2"},
                    CountCase{{" +10 ", "5", "2001", "0", "5", "5", "2001", ""}, "-4"}));

// A range error differs from text that is no integer: the value is kept and the count goes on. The
// second click has to warn again, since 25 is still in the field.
TEST_F(MainDialog, HourOutOfRangeWarnsButStillCounts) {
    driver.Run([](DialogDriver& d) {
        Fill(d, {"7", "5", "1975", "25", "5", "3", "2001", ""});
        d.Click(IDC_COMPUTE);
        d.SetText(IDC_NAME, "Anna");
        d.Click(IDC_COMPUTE);
        // Two equal messages, one for each click on Compute.
        EXPECT_EQ(d.TakeMessages(),
                  std::vector<std::string>(2, "Wpisz liczbę całkowitą z zakresu od 0 do 24."));
        EXPECT_EQ(d.FocusedId(), IDC_HOUR);
        EXPECT_EQ(d.Text(IDC_HOUR), "25");
        // This is the count to 5.3.2001, so that date had reached its members before the transfer
        // stopped at the hour.
        EXPECT_EQ(d.Text(IDC_LIFE_DAYS), "9434");
        // The transfer stopped at the hour, so the name never reached its member.
        EXPECT_EQ(d.Text(IDC_NAME), "");
        EXPECT_FALSE(AllWhite(d.ChartImage()));
        d.Click(plat::kIdCancel);
    });
}

TEST_F(MainDialog, TextThatIsNoIntegerShowsTheOldValueAgain) {
    driver.Run([](DialogDriver& d) {
        Fill(d, {"7", "5", "1975", "14", "5", "3", "2001", ""});
        // This first count puts the valid values into the members; they are what the fields must
        // return to below.
        d.Click(IDC_COMPUTE);
        d.SetText(IDC_BIRTH_YEAR, "19x5");
        d.SetText(IDC_YEAR, "2002");
        d.Click(IDC_COMPUTE);
        EXPECT_EQ(d.TakeMessages(), std::vector<std::string>{"Wpisz liczbę całkowitą."});
        EXPECT_EQ(d.FocusedId(), IDC_BIRTH_YEAR);
        EXPECT_EQ(d.Text(IDC_BIRTH_YEAR), "1975");
        // The typed 2002 is valid, but the transfer stopped at the birth year before it, so the
        // member still holds 2001 and the field shows that again.
        EXPECT_EQ(d.Text(IDC_YEAR), "2001");
        EXPECT_EQ(d.Text(IDC_LIFE_DAYS), "9434");
        d.Click(plat::kIdCancel);
    });
}

// focus is the id of the control expected to have the focus after the message: the day field of
// the date at fault.
struct ImpossibleCase {
    Form form;
    std::string message;
    int focus;
    friend void PrintTo(const ImpossibleCase& c, std::ostream* os) { PrintTo(c.form, os); }
};

class ImpossibleDate : public MainDialog, public testing::WithParamInterface<ImpossibleCase> {};

TEST_P(ImpossibleDate, NamesTheDateAndShowsNoCountOrChart) {
    driver.Run([](DialogDriver& d) {
        Fill(d, {"7", "5", "1975", "14", "5", "3", "2001", ""});
        d.Click(IDC_COMPUTE);
        // The chart must be drawn at first, or the blank one below would prove nothing. If this
        // fails, the script ends here and Run closes the dialog.
        ASSERT_FALSE(AllWhite(d.ChartImage()));
        Fill(d, GetParam().form);
        d.Click(IDC_COMPUTE);
        EXPECT_EQ(d.TakeMessages(), std::vector<std::string>{GetParam().message});
        EXPECT_EQ(d.FocusedId(), GetParam().focus);
        // An impossible date leaves the count empty, neither 0 nor the 9434 from before.
        EXPECT_EQ(d.Text(IDC_LIFE_DAYS), "");
        EXPECT_TRUE(AllWhite(d.ChartImage()));
        // A later valid count brings the chart back.
        Fill(d, {"7", "5", "1975", "14", "5", "3", "2001", ""});
        d.Click(IDC_COMPUTE);
        EXPECT_EQ(d.Text(IDC_LIFE_DAYS), "9434");
        EXPECT_FALSE(AllWhite(d.ChartImage()));
        d.Click(plat::kIdCancel);
    });
}

// 1900 divides by 100 but not by 400, so it has no 29 February. The years 99 and 10000 are refused
// although day and month are fine. In the message day and month are padded to two digits and the
// year is not: 7, 5, 99 reads 07.05.99.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImpossibleDate,
    testing::Values(ImpossibleCase{{"31", "2", "2001", "0", "5", "3", "2001", ""},
                                   "Nie ma takiej daty: 31.02.2001.",
                                   IDC_BIRTH_DAY},
                    ImpossibleCase{{"29", "2", "1900", "0", "5", "3", "2001", ""},
                                   "Nie ma takiej daty: 29.02.1900.",
                                   IDC_BIRTH_DAY},
                    ImpossibleCase{{"7", "5", "1975", "0", "31", "4", "2001", ""},
                                   "Nie ma takiej daty: 31.04.2001.",
                                   IDC_DAY},
                    ImpossibleCase{{"7", "5", "99", "0", "5", "3", "2001", ""},
                                   "Nie ma takiej daty: 07.05.99.",
                                   IDC_BIRTH_DAY},
                    ImpossibleCase{{"7", "5", "1975", "0", "5", "3", "10000", ""},
                                   "Nie ma takiej daty: 05.03.10000.",
                                   IDC_DAY}));

// Koniec is the cancel button and transfers no fields. Without a click on Compute the members
// still hold what was read from the file, and that is what gets written back.
TEST_F(MainDialog, KoniecSavesTheBirthDataHeldNotTheTyped) {
    WriteFile(scratch.path() / "kalvint.txt", "7\n5\n1975\n14");
    const int code = driver.Run([](DialogDriver& d) {
        Fill(d, {"1", "1", "2000", "3", "5", "3", "2001", ""});
        d.Click(plat::kIdCancel);
    });
    EXPECT_EQ(code, plat::kIdCancel);
    EXPECT_EQ(ReadFile(scratch.path() / "kalvint.txt"), "7\n5\n1975\n14");
}

TEST_F(MainDialog, EnterWithValidFieldsClosesAndSavesTheTyped) {
    WriteFile(scratch.path() / "kalvint.txt", "7\n5\n1975\n14");
    const int code = driver.Run([](DialogDriver& d) {
        Fill(d, {"1", "1", "2000", "3", "5", "3", "2001", "Anna"});
        // Return acts as OK: it transfers the fields before closing, so unlike Koniec it saves
        // what was typed. The file takes the birth date and hour, not the name or the other date.
        d.PressKey(IDC_NAME, Qt::Key_Return);
    });
    EXPECT_EQ(code, plat::kIdOk);
    EXPECT_EQ(ReadFile(scratch.path() / "kalvint.txt"), "1\n1\n2000\n3");
}

TEST_F(MainDialog, EnterWithAnInvalidFieldKeepsTheDialogOpen) {
    WriteFile(scratch.path() / "kalvint.txt", "7\n5\n1975\n14");
    driver.Run([](DialogDriver& d) {
        Fill(d, {"1", "abc", "2000", "3", "5", "3", "2001", ""});
        // Pressed in the day field on purpose: the focus must then move to the month, whose text
        // is at fault.
        d.PressKey(IDC_BIRTH_DAY, Qt::Key_Return);
        EXPECT_EQ(d.TakeMessages(), std::vector<std::string>{"Wpisz liczbę całkowitą."});
        EXPECT_NE(d.Widget(), nullptr);
        EXPECT_EQ(d.FocusedId(), IDC_BIRTH_MONTH);
        d.Click(plat::kIdCancel);
    });
    // Only the day reached its member before the failure, and Koniec saved the members.
    EXPECT_EQ(ReadFile(scratch.path() / "kalvint.txt"), "1\n5\n1975\n14");
}

TEST_F(MainDialog, ClosingTheWindowDoesNotOpenTheAboutBox) {
    bool sawModal = false;
    const int code = driver.Run([&](DialogDriver& d) {
        // The handler notes a window that opens during the close and shuts it, so a stray About
        // box fails the check below and does not block the run.
        d.CloseWindow([&](QWidget* modal) {
            sawModal = true;
            modal->close();
        });
    });
    EXPECT_EQ(code, plat::kIdCancel);
    EXPECT_FALSE(sawModal);
}

enum class Opener { Button, SystemMenu };
enum class Closer { Ok, Escape, CloseButton };

// Makes a failing case name its opener and closer in words.
void PrintTo(Opener o, std::ostream* os) {
    *os << (o == Opener::Button ? "button" : "menu");
}
void PrintTo(Closer c, std::ostream* os) {
    switch (c) {
        case Closer::Ok:
            *os << "OK";
            break;
        case Closer::Escape:
            *os << "Escape";
            break;
        case Closer::CloseButton:
            *os << "close button";
            break;
    }
}

class AboutBox : public MainDialog,
                 public testing::WithParamInterface<std::tuple<Opener, Closer>> {};

TEST_P(AboutBox, OpensAndCloses) {
    const auto [opener, closer] = GetParam();
    std::string caption;
    bool closedIt = false;
    const auto answer = [&, closer = closer](QWidget* modal) {
        // The poll can find the box again before it has gone; one answer is enough, and caption
        // keeps its first value.
        if (closedIt) {
            return;
        }
        closedIt = true;
        caption = modal->windowTitle().toStdString();
        switch (closer) {
            case Closer::Ok:
                // The button is found by its text, so the box needs a push button that reads
                // exactly OK; without one it would stay open.
                for (auto* button : modal->findChildren<QPushButton*>()) {
                    if (button->text() == "OK") {
                        button->click();
                    }
                }
                break;
            case Closer::Escape: {
                // sendEvent does not take ownership, so the event can live on the stack.
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(modal, &escape);
                break;
            }
            case Closer::CloseButton:
                modal->close();
                break;
        }
    };
    driver.Run([&, opener = opener](DialogDriver& d) {
        switch (opener) {
            case Opener::Button:
                d.Click(IDC_ABOUT, answer);
                break;
            case Opener::SystemMenu:
                d.ChooseSystemMenuItem(IDM_ABOUTBOX, answer);
                break;
        }
        EXPECT_TRUE(closedIt);
        // Escape or a close meant for the About box must not reach the main dialog, which has to
        // be open for the click on Koniec.
        EXPECT_NE(d.Widget(), nullptr);
        d.Click(plat::kIdCancel);
    });
    // Checked after the run; caption stays empty if no box was ever answered.
    EXPECT_EQ(caption, "About kalvinty");
}

INSTANTIATE_TEST_SUITE_P(Ways, AboutBox,
                         testing::Combine(testing::Values(Opener::Button, Opener::SystemMenu),
                                          testing::Values(Closer::Ok, Closer::Escape,
                                                          Closer::CloseButton)));

}  // namespace
}  // namespace kalvinty::test
