// Dialogs built from the resource script, driven through their real widgets: geometry from
// the template's font, the data exchange rules, the keys and commands that end a dialog,
// the system menu and the chart control.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <iostream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/app.h"
#include "platform/dialog.h"
#include "platform/qt/session_qt.h"
#include "platform/qt/tests/qt_testing.h"
#include "res/resource.h"

namespace {

using plat::qt::ControlWidget;
using plat::qt::DialogWidget;

// Differs from the -1 that DoModal gives for a missing template, so a result of -99 says that the
// dialog ran and its script left it open.
constexpr int kStillOpen = -99;

// Template 102 with a data exchange like the main dialog's: integers with and without a
// range, and a plain text, in template order.
class TestDialog : public plat::Dialog {
public:
    TestDialog() : plat::Dialog(IDD_KALVINTY_DIALOG) {}

    void End(int code) { EndDialog(code); }

    // The zeros matter: the ending tests type 7 into the day field and read a 0 here as proof that
    // no transfer took place.
    std::int32_t birthDay = 0;
    std::int32_t birthMonth = 0;
    std::int32_t birthYear = 0;
    std::int32_t hour = 0;
    std::string name;
    // DoDataExchange attaches this to the chart's control, so the tests draw through it only from
    // a script that runs while the dialog is open.
    plat::StaticControl chart;

    int computes = 0;
    int paints = 0;
    int destroys = 0;
    // Recorded inside the Destroy handler, because once DoModal has returned it is too late to ask
    // whether the controls still existed at that moment.
    bool controlsAtDestroy = false;
    std::vector<unsigned> sysCommands;

protected:
    // Messages without an entry here go on to the base map, which is how Enter and Escape still
    // end this dialog. The map is static, so the returned reference outlives the call.
    const plat::MessageMap& GetMessageMap() const override {
        static constexpr plat::MessageEntry kEntries[] = {
            plat::msg::SysCommand<&TestDialog::OnSysCommand>(),
            plat::msg::Paint<&TestDialog::OnPaint>(),
            plat::msg::Command<&TestDialog::OnCompute>(IDC_COMPUTE),
            plat::msg::Destroy<&TestDialog::OnDestroy>(),
        };
        static const plat::MessageMap kMap{&plat::Dialog::BaseMessageMap, kEntries};
        return kMap;
    }

    // The order of the calls is what the exchange tests check. Each MinMax follows the Text of the
    // same member, so a number out of range is already stored when the check fails, and the fields
    // further down are not reached. An hour of 25 therefore ends up in hour while name keeps its
    // old value.
    void DoDataExchange(plat::DataExchange& dx) override {
        dx.Control(IDC_CHART, chart);
        dx.Text(IDC_BIRTH_DAY, birthDay);
        dx.MinMax(birthDay, 1, 31);
        dx.Text(IDC_BIRTH_MONTH, birthMonth);
        dx.MinMax(birthMonth, 1, 12);
        // The year has no range, so only a text that is no integer can stop the transfer here.
        dx.Text(IDC_BIRTH_YEAR, birthYear);
        dx.Text(IDC_HOUR, hour);
        dx.MinMax(hour, 0, 24);
        dx.Text(IDC_NAME, name);
    }

    bool OnInitDialog() override {
        plat::Dialog::OnInitDialog();
        // The two additions follow the platform's own two items and become actions 2 and 3 of the
        // menu, since a separator counts as an action. The menu tests pick items by these
        // positions.
        if (plat::Menu* menu = GetSystemMenu()) {
            menu->AppendSeparator();
            menu->AppendItem(IDM_ABOUTBOX, "&About kalvinty...");
        }
        return true;
    }

private:
    void OnSysCommand(unsigned id) {
        // Recorded before it is acted on, so that a command which closes the dialog is in the list
        // as well.
        sysCommands.push_back(id);
        if (id != IDM_ABOUTBOX) {
            // Without this call closing and minimising would be recorded but have no effect. The
            // About item is held back, as it belongs to the dialog and not to the platform.
            DefaultSysCommand(id);
        }
    }
    void OnPaint() {
        ++paints;
        DefaultPaint();
    }
    void OnCompute() {
        // Counted before the transfer, whose result is ignored, so a click counts even when a
        // field fails.
        ++computes;
        UpdateData(true);
    }
    void OnDestroy() {
        ++destroys;
        controlsAtDestroy = ControlWidget(*this, IDC_BIRTH_DAY) != nullptr;
    }
};

// The About box's template, with the platform's defaults alone.
class PlainDialog : public plat::Dialog {
public:
    explicit PlainDialog(int templateId) : plat::Dialog(templateId) {}
    // RunModal needs an End that takes a code from each dialog class it is given.
    void End(int code) { EndDialog(code); }
};

// Runs the dialog modally with script running once it shows; a script that leaves the
// dialog open ends it with kStillOpen.
template <class D>
int RunModal(D& dialog, const std::function<void()>& script) {
    // The call is queued before DoModal blocks and runs in the dialog's own event loop. It holds
    // references to this function's parameters, so the dialog must be one that opens; the test of
    // a missing template calls DoModal directly.
    QTimer::singleShot(0, [&] {
        // Focus and key presses depend on an active window. A failed wait is reported, yet the
        // script still runs, so that the dialog is ended in either case.
        EXPECT_TRUE(QTest::qWaitForWindowActive(DialogWidget(dialog)));
        script();
        // A script may have ended the dialog already, and then its own code must stand. A
        // minimised window still counts as visible in Qt, so it is ended here too.
        if (QWidget* window = DialogWidget(dialog); window != nullptr && window->isVisible()) {
            dialog.End(kStillOpen);
        }
    });
    return dialog.DoModal();
}

struct Box {
    std::string title;
    std::string text;
    QMessageBox::Icon icon;
    int buttons;
};

// Runs action, answering with OK every message box that opens meanwhile.
std::vector<Box> AnsweringBoxes(const std::function<void()>& action) {
    // A message box blocks action in an event loop of its own, so the answer has to come from a
    // timer that fires inside that loop. The timer goes when the function returns; a box that
    // opens later gets no answer from it.
    std::vector<Box> boxes;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Everything the tests compare is copied before the click, which closes the box.
            boxes.push_back(Box{box->windowTitle().toStdString(), box->text().toStdString(),
                                box->icon(), static_cast<int>(box->buttons().size())});
            box->button(QMessageBox::Ok)->click();
        }
    });
    timer.start(5);
    action();
    return boxes;
}

QWidget* Control(const plat::Dialog& dialog, int id) {
    // A missing control is reported with its id, but null is still returned: a fatal assertion
    // cannot be used in a function that returns a value.
    QWidget* widget = ControlWidget(dialog, id);
    EXPECT_NE(widget, nullptr) << "control " << id;
    return widget;
}

void Type(const plat::Dialog& dialog, int id, const char* text) {
    // Replaces the whole text at once and drops any selection; an empty string clears the field.
    // The id must be that of a line edit, as the cast is not checked.
    static_cast<QLineEdit*>(Control(dialog, id))->setText(QString::fromUtf8(text));
}

// Windows' MulDiv rounding for the positive values of a template.
int MulDiv(int a, int b, int c) {
    // Adding half the divisor rounds to the nearest whole number, halves upwards: 5 units at a
    // base of 6 give (30 + 2) / 4 = 8 for the exact 7.5.
    return (a * b + c / 2) / c;
}

struct Geometry {
    int id;
    QRect dialogUnits;
};

TEST(DialogLayout, PlacesControlsByTheTemplateFontsBaseUnits) {
    const QFontMetrics metrics(QFont(QStringLiteral("MS Sans Serif"), 8));
    // The average width of the 52 letters, rounded to the nearest pixel by halving in two steps. A
    // total of 338 gives 13 and then 14 / 2 = 7 for the exact 6.5, while 312 gives 12 and then 13
    // / 2 = 6.
    const int baseX = (metrics.horizontalAdvance(
                           QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                           26 +
                       1) /
                      2;
    const int baseY = metrics.height();
    const auto pixels = [&](QRect du) {
        // Position and size are rounded separately, so a right edge can differ from the rounding
        // of the edge itself. With a base of 6 the chart starts at 8 and is 623 wide, ending at
        // 631, although its edge at 420 units would round to 630.
        return QRect(MulDiv(du.x(), baseX, 4), MulDiv(du.y(), baseY, 8),
                     MulDiv(du.width(), baseX, 4), MulDiv(du.height(), baseY, 8));
    };
    // The chart has to stay last, because the check of its client area takes its rectangle from
    // the end of the list.
    const std::vector<Geometry> controls = {
        {IDC_BIRTH_DAY, QRect(5, 192, 20, 14)},
        {IDC_NAME, QRect(320, 192, 115, 14)},
        {IDC_COMPUTE, QRect(425, 23, 50, 14)},
        {IDC_CHART, QRect(5, 5, 415, 165)},
    };

    TestDialog dialog;
    RunModal(dialog, [&] {
        QWidget* window = DialogWidget(dialog);
        EXPECT_EQ(window->size(), pixels(QRect(0, 0, 477, 210)).size());
        // Equal limits are what makes the window one of a fixed size, on which the refusal to be
        // maximised depends.
        EXPECT_EQ(window->minimumSize(), window->maximumSize());
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Kalvinty 1.0"));
        for (const Geometry& c : controls) {
            EXPECT_EQ(Control(dialog, c.id)->geometry(), pixels(c.dialogUnits)) << c.id;
        }
        // The chart's client area excludes its border and sunken edge, a pixel each.
        const plat::Rect client = dialog.chart.GetClientRect();
        const QRect frame = pixels(controls.back().dialogUnits);
        // Two pixels go on each side, four in each direction: a control 623 pixels wide has a
        // client area of 619.
        EXPECT_EQ(client, (plat::Rect{0, 0, frame.width() - 4, frame.height() - 4}));
        std::cout << "base units " << baseX << " x " << baseY << ", dialog client "
                  << window->width() << " x " << window->height() << ", chart control "
                  << frame.width() << " x " << frame.height() << ", chart client " << client.right
                  << " x " << client.bottom << "\n";
    });
}

struct ExchangeCase {
    const char* name;
    const char* birthDay;
    const char* birthMonth;
    const char* hour;
    // Empty when every field is valid. At most one text is expected otherwise, as the transfer
    // stops at its first failure.
    std::vector<std::string> messages;
    int focus;  // the field with the focus afterwards
    // The members after the transfer; the name is typed as "Anna" and stays "Ola" unless
    // the transfer reaches it.
    std::int32_t expectDay, expectMonth, expectHour;
    const char* expectName;
};

// GoogleTest finds this by the parameter's type and prints the case's name in its reports instead
// of the raw bytes of the structure.
void PrintTo(const ExchangeCase& c, std::ostream* os) {
    *os << c.name;
}

class DataExchangeTest : public testing::TestWithParam<ExchangeCase> {};

TEST_P(DataExchangeTest, StopsAtTheFirstFailingField) {
    const ExchangeCase& c = GetParam();
    TestDialog dialog;
    // The starting values differ from everything the cases type, so a member that still holds its
    // own afterwards was not reached by the transfer.
    dialog.birthDay = 3;
    dialog.birthMonth = 4;
    dialog.hour = 5;
    dialog.name = "Ola";
    RunModal(dialog, [&] {
        Type(dialog, IDC_BIRTH_DAY, c.birthDay);
        Type(dialog, IDC_BIRTH_MONTH, c.birthMonth);
        Type(dialog, IDC_HOUR, c.hour);
        Type(dialog, IDC_NAME, "Anna");
        // The click returns only after the handler and any box it opened are done, so the list is
        // complete here.
        const std::vector<Box> boxes = AnsweringBoxes(
            [&] { static_cast<QPushButton*>(Control(dialog, IDC_COMPUTE))->click(); });
        std::vector<std::string> texts;
        for (const Box& box : boxes) {
            texts.push_back(box.text);
            EXPECT_EQ(box.title, "Kalvinty");
            EXPECT_EQ(box.icon, QMessageBox::Warning);
            EXPECT_EQ(box.buttons, 1);
        }
        EXPECT_EQ(texts, c.messages);
        // The closed box has to hand activation back to the dialog before the application's focus
        // widget means anything.
        EXPECT_TRUE(QTest::qWaitForWindowActive(DialogWidget(dialog)));
        auto* focused = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(focused, nullptr);
        // Clicking from code does not move the focus, so in the valid case it is still on the
        // first field.
        EXPECT_EQ(focused, Control(dialog, c.focus));
        // Setting the text removed the selection, so a full selection now can only come from the
        // failed transfer. For the empty month field both sides are empty.
        if (!c.messages.empty()) {
            EXPECT_EQ(focused->selectedText(), focused->text());
        }
    });
    EXPECT_EQ(dialog.computes, 1);
    EXPECT_EQ(dialog.birthDay, c.expectDay);
    EXPECT_EQ(dialog.birthMonth, c.expectMonth);
    EXPECT_EQ(dialog.hour, c.expectHour);
    EXPECT_EQ(dialog.name, c.expectName);
}

// The expected members follow the order of the transfer. In DayOutOfRange, 32 is stored, the range
// 1 to 31 then fails, and month, hour and name keep 4, 5 and "Ola" although valid texts were typed
// for them.
INSTANTIATE_TEST_SUITE_P(
    Fields, DataExchangeTest,
    testing::Values(ExchangeCase{"AllValid", "7", "5", "14", {}, IDC_BIRTH_DAY, 7, 5, 14, "Anna"},
                    ExchangeCase{"NotAnInteger",
                                 "12a",
                                 "5",
                                 "14",
                                 {"Wpisz liczbę całkowitą."},
                                 IDC_BIRTH_DAY,
                                 3,
                                 4,
                                 5,
                                 "Ola"},
                    ExchangeCase{"LaterFieldNotAnInteger",
                                 "7",
                                 "",
                                 "14",
                                 {"Wpisz liczbę całkowitą."},
                                 IDC_BIRTH_MONTH,
                                 7,
                                 4,
                                 5,
                                 "Ola"},
                    ExchangeCase{"OutOfRangeIsStoredFirst",
                                 "7",
                                 "5",
                                 "25",
                                 {"Wpisz liczbę całkowitą z zakresu od 0 do 24."},
                                 IDC_HOUR,
                                 7,
                                 5,
                                 25,
                                 "Ola"},
                    ExchangeCase{"DayOutOfRange",
                                 "32",
                                 "5",
                                 "14",
                                 {"Wpisz liczbę całkowitą z zakresu od 1 do 31."},
                                 IDC_BIRTH_DAY,
                                 32,
                                 4,
                                 5,
                                 "Ola"}),
    [](const testing::TestParamInfo<ExchangeCase>& param) {
        // GoogleTest puts this into the test's name, so each case needs a unique name of letters
        // and digits.
        return std::string(param.param.name);
    });

struct EndCase {
    const char* name;
    std::function<void(TestDialog&)> act;
    int code;
    // Whether the typed values reach the members: OK transfers them, Cancel must leave them alone.
    bool transferred;
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class EndingTest : public testing::TestWithParam<EndCase> {};

void PressInField(TestDialog& dialog, Qt::Key key) {
    QTest::keyClick(Control(dialog, IDC_NAME), key);
}

TEST_P(EndingTest, EndsWithTheCommandsCode) {
    TestDialog dialog;
    std::vector<Box> boxes;
    const int code = RunModal(dialog, [&] {
        // All the ranged fields get valid values, since a day of 0 would make OK fail and keep the
        // dialog open.
        Type(dialog, IDC_BIRTH_DAY, "7");
        Type(dialog, IDC_BIRTH_MONTH, "5");
        Type(dialog, IDC_HOUR, "14");
        // No box is expected. Should one open all the same, it is answered and then reported below
        // instead of blocking the run.
        boxes = AnsweringBoxes([&] { GetParam().act(dialog); });
    });
    EXPECT_EQ(code, GetParam().code);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(dialog.birthDay, GetParam().transferred ? 7 : 0);
    // Every way of ending must send Destroy exactly once, while the controls still exist.
    EXPECT_EQ(dialog.destroys, 1);
    EXPECT_TRUE(dialog.controlsAtDestroy);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, EndingTest,
    testing::Values(EndCase{"Escape", [](TestDialog& d) { PressInField(d, Qt::Key_Escape); },
                            plat::kIdCancel, false},
                    EndCase{"EnterInAField", [](TestDialog& d) { PressInField(d, Qt::Key_Return); },
                            plat::kIdOk, true},
                    EndCase{"EnterOnTheKeypad",
                            [](TestDialog& d) { PressInField(d, Qt::Key_Enter); }, plat::kIdOk,
                            true},
                    EndCase{"Koniec",
                            [](TestDialog& d) {
                                static_cast<QPushButton*>(Control(d, plat::kIdCancel))->click();
                            },
                            plat::kIdCancel, false},
                    EndCase{"EnterOnKoniec",
                            [](TestDialog& d) {
                                // Enter belongs to the button that has the focus, not to OK. The
                                // day left at 0 proves it, as OK would have stored 7.
                                Control(d, plat::kIdCancel)->setFocus();
                                QTest::keyClick(Control(d, plat::kIdCancel), Qt::Key_Return);
                            },
                            plat::kIdCancel, false},
                    EndCase{"CloseButton",
                            [](TestDialog& d) {
                                DialogWidget(d)->close();
                                // The window's close button must pass through the system command
                                // first, so that a dialog can intercept it; the default handling
                                // then cancels.
                                EXPECT_EQ(d.sysCommands, std::vector<unsigned>{plat::kScClose});
                            },
                            plat::kIdCancel, false},
                    EndCase{"MenuClose",
                            [](TestDialog& d) {
                                QMenu* menu = DialogWidget(d)->findChild<QMenu*>(
                                    QStringLiteral("systemMenu"));
                                // Action 1 is the close item, after the one that minimises.
                                menu->actions().at(1)->trigger();
                            },
                            plat::kIdCancel, false}),
    [](const testing::TestParamInfo<EndCase>& param) { return std::string(param.param.name); });

TEST(Ending, EnterWithAFailingFieldKeepsTheDialogOpen) {
    TestDialog dialog;
    std::vector<Box> boxes;
    const int code = RunModal(dialog, [&] {
        Type(dialog, IDC_BIRTH_DAY, "x");
        boxes = AnsweringBoxes([&] { PressInField(dialog, Qt::Key_Return); });
        EXPECT_TRUE(DialogWidget(dialog)->isVisible());
        // Cancel transfers nothing, so the invalid day cannot hold the dialog open here. Its code
        // also shows that the Enter before did not end it.
        PressInField(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(code, plat::kIdCancel);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Wpisz liczbę całkowitą.");
}

TEST(Keyboard, TabVisitsTheTabStopsInTemplateOrder) {
    // The first field stands at both ends, so the 13 presses of Tab also prove that the focus
    // wraps round. The read-only field of the life's days is a stop as well.
    const std::vector<int> expected = {IDC_BIRTH_DAY, IDC_BIRTH_MONTH, IDC_BIRTH_YEAR, IDC_HOUR,
                                       IDC_DAY,       IDC_MONTH,       IDC_YEAR,       IDC_COMPUTE,
                                       IDC_PRINT,     plat::kIdCancel, IDC_LIFE_DAYS,  IDC_ABOUT,
                                       IDC_NAME,      IDC_BIRTH_DAY};
    TestDialog dialog;
    dialog.birthDay = 12;
    RunModal(dialog, [&] {
        auto* first = static_cast<QLineEdit*>(Control(dialog, IDC_BIRTH_DAY));
        EXPECT_EQ(QApplication::focusWidget(), first);
        EXPECT_EQ(first->selectedText(), QStringLiteral("12"));
        std::vector<int> visited = {IDC_BIRTH_DAY};
        for (std::size_t i = 1; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // Stays 0 when the focus lands on none of the expected controls, which then shows up
            // in the comparison of the lists.
            int id = 0;
            for (const int candidate : expected) {
                if (ControlWidget(dialog, candidate) == QApplication::focusWidget()) {
                    id = candidate;
                }
            }
            visited.push_back(id);
        }
        EXPECT_EQ(visited, expected);
        EXPECT_TRUE(static_cast<QLineEdit*>(Control(dialog, IDC_LIFE_DAYS))->isReadOnly());
    });
}

TEST(Keyboard, EnterAndSpaceOnAPushButtonClickIt) {
    TestDialog dialog;
    // Day and month must be within range: both clicks run the transfer, and with a day of 0 it
    // would open a message box that nothing here answers.
    dialog.birthDay = 7;
    dialog.birthMonth = 5;
    RunModal(dialog, [&] {
        QWidget* compute = Control(dialog, IDC_COMPUTE);
        compute->setFocus();
        QTest::keyClick(compute, Qt::Key_Return);
        QTest::keyClick(compute, Qt::Key_Space);
    });
    // One click for each key. Had Enter gone to the OK button, the dialog would have ended before
    // the second.
    EXPECT_EQ(dialog.computes, 2);
}

TEST(SystemMenu, HasThePlatformsItemsAndTheDialogsOwn) {
    TestDialog dialog;
    RunModal(dialog, [&] {
        QWidget* window = DialogWidget(dialog);
        auto* menu = window->findChild<QMenu*>(QStringLiteral("systemMenu"));
        ASSERT_NE(menu, nullptr);
        QStringList texts;
        for (const QAction* action : menu->actions()) {
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        EXPECT_EQ(texts, (QStringList{QStringLiteral("&Minimalizuj"), QStringLiteral("&Zamknij"),
                                      QStringLiteral("-"), QStringLiteral("&About kalvinty...")}));

        // Below the buttons, where no control lies.
        QTest::mousePress(window->windowHandle(), Qt::RightButton, {}, QPoint(788, 163));
        EXPECT_TRUE(menu->isVisible()) << "right button";
        menu->hide();
        // The press needs its release before the keyboard is tried. The point is in pixels of the
        // window, not dialog units, so a change to the template or its font can bring a control
        // under it.
        QTest::mouseRelease(window->windowHandle(), Qt::RightButton, {}, QPoint(788, 163));
        QTest::keyClick(Control(dialog, IDC_BIRTH_DAY), Qt::Key_F10, Qt::ShiftModifier);
        EXPECT_TRUE(menu->isVisible()) << "Shift+F10";
        menu->hide();

        // The items are triggered directly while the menu is hidden. Minimising comes last because
        // it changes the state of the window that the other steps use.
        menu->actions().at(3)->trigger();
        menu->actions().at(0)->trigger();
        EXPECT_TRUE(window->isMinimized());
    });
    // An exact list: opening and hiding the menu must not send a command of its own.
    EXPECT_EQ(dialog.sysCommands, (std::vector<unsigned>{IDM_ABOUTBOX, plat::kScMinimize}));
}

// In the open menu each item's letter chooses it: M minimises, Z closes, A is the dialog's.
TEST(SystemMenu, ItsItemsAreChosenByTheirLetters) {
    for (const auto& [key, command] :
         {std::pair{Qt::Key_M, plat::kScMinimize}, std::pair{Qt::Key_Z, plat::kScClose},
          std::pair{Qt::Key_A, unsigned{IDM_ABOUTBOX}}}) {
        TestDialog dialog;
        // The key is copied under its own name because C++17 does not let a lambda capture a
        // structured binding.
        const int code = RunModal(dialog, [&, key = key] {
            QTest::keyClick(Control(dialog, IDC_BIRTH_DAY), Qt::Key_F10, Qt::ShiftModifier);
            auto* menu = DialogWidget(dialog)->findChild<QMenu*>(QStringLiteral("systemMenu"));
            ASSERT_NE(menu, nullptr);
            // The popup must be on the screen before it is sent a key.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
            QTest::keyClick(menu, key);
            QTest::qWait(20);
        });
        EXPECT_EQ(dialog.sysCommands, std::vector<unsigned>{command}) << key;
        // Only closing ends the dialog. After the other two it is still open, minimised or not,
        // and RunModal ends it.
        EXPECT_EQ(code, command == plat::kScClose ? plat::kIdCancel : kStillOpen) << key;
    }
}

TEST(Chart, ShowsWhatItsDrawingContextDrawsInsideItsFrame) {
    TestDialog dialog;
    QImage before;
    QImage after;
    QImage shown;
    RunModal(dialog, [&] {
        before = plat::qt::ControlImage(dialog, IDC_CHART);
        {
            // The inner scope destroys the context before the image is read again.
            const std::unique_ptr<plat::DrawContext> dc = dialog.chart.GetDC();
            ASSERT_NE(dc, nullptr);
            dc->FillRect({0, 0, 10, 10}, plat::kRed);
        }
        after = plat::qt::ControlImage(dialog, IDC_CHART);
        shown = Control(dialog, IDC_CHART)->grab().toImage();
    });
    ASSERT_FALSE(before.isNull());
    EXPECT_EQ(before.pixelColor(0, 0), QColor(Qt::white));
    // The right and bottom edges of a rectangle are exclusive: a fill to 10 colours pixel 9 and
    // leaves pixel 10 white.
    EXPECT_EQ(after.pixelColor(9, 9), QColor(Qt::red));
    EXPECT_EQ(after.pixelColor(10, 10), QColor(Qt::white));
    // The image sits inside the two-pixel frame, whose inner pixel is the black border.
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(1, 1), QColor(Qt::black));
    // Two pixels of frame shift the picture, so this is row 10 of the image, the first one below
    // the fill.
    EXPECT_EQ(shown.pixelColor(2, 12), QColor(Qt::white));
}

// The dialog paints through its message map; drawing on the chart from there must not make
// the dialog paint again and again.
TEST(Chart, PaintingTheChartFromThePaintHandlerSettles) {
    TestDialog dialog;
    int settled = 0;
    RunModal(dialog, [&] {
        // The first paints have to be over before the count is taken as the baseline.
        QTest::qWait(50);
        EXPECT_GT(dialog.paints, 0);
        settled = dialog.paints;
        for (int i = 0; i < 3; ++i) {
            // The context is a temporary that ends with the statement. The wait after it gives the
            // event loop time for a repaint, which would raise the count.
            dialog.chart.GetDC()->FillRect({0, 0, 5, 5}, plat::kGreen);
            QTest::qWait(20);
        }
    });
    EXPECT_EQ(dialog.paints, settled);
}

TEST(AboutBox, ShowsTheIconAtItsSizeAndTakesEnterAsOk) {
    PlainDialog about(IDD_ABOUTBOX);
    const int code = RunModal(about, [&] {
        EXPECT_EQ(DialogWidget(about)->windowTitle(), QStringLiteral("About kalvinty"));
        // In Windows resource scripts -1 is the usual id of a static control that the program does
        // not address.
        auto* icon = qobject_cast<QLabel*>(ControlWidget(about, -1));
        ASSERT_NE(icon, nullptr);
        // The same 32 by 32 that IconMetrics returns, whatever size the template gives.
        EXPECT_EQ(icon->size(), QSize(32, 32));
        EXPECT_FALSE(icon->pixmap().isNull());
        auto* ok = qobject_cast<QPushButton*>(Control(about, plat::kIdOk));
        EXPECT_EQ(QApplication::focusWidget(), ok);
        QTest::keyClick(ok, Qt::Key_Return);
    });
    EXPECT_EQ(code, plat::kIdOk);
}

// A main window that counts the ends of the session it is told of, and leaves its own end
// to the platform.
class SessionDialog : public plat::Dialog {
public:
    SessionDialog() : plat::Dialog(IDD_KALVINTY_DIALOG) {}

    int endsOfSession = 0;
    int destroys = 0;

protected:
    const plat::MessageMap& GetMessageMap() const override {
        static constexpr plat::MessageEntry kEntries[] = {
            plat::msg::EndSession<&SessionDialog::OnEndSession>(),
            plat::msg::Destroy<&SessionDialog::OnDestroy>(),
        };
        static const plat::MessageMap kMap{&plat::Dialog::BaseMessageMap, kEntries};
        return kMap;
    }

private:
    // Ends nothing itself, so the dialog can only be closed by the watch, which ends the modal
    // windows after sending this message.
    void OnEndSession() { ++endsOfSession; }
    void OnDestroy() { ++destroys; }
};

class Program final : public plat::Application {
public:
    bool InitInstance() override { return false; }
};

// Two stop signals while a message box stands over a dialog over the main window: the main
// window hears of it once, every modal window ends, and no box opens afterwards.
TEST(EndOfSession, ReachesTheMainWindowOnceAndEndsEveryModalWindow) {
    Program app;
    // Must exist before the signals are sent, as their default handling would kill the test
    // process. Its destruction clears the mark of an ended session, so that message boxes open
    // again in later tests.
    const plat::qt::SessionWatch session;
    SessionDialog main;
    app.SetMainWindow(&main);
    PlainDialog about(IDD_ABOUTBOX);
    int aboutCode = kStillOpen;
    bool boxReturned = false;
    QTimer signaller;
    QObject::connect(&signaller, &QTimer::timeout, [&] {
        if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr) {
            // Stopped first, so that the pair of signals is sent only once. Both bytes may be read
            // together or one after the other; in the second case EndSession returns at once.
            signaller.stop();
            ::kill(::getpid(), SIGTERM);
            ::kill(::getpid(), SIGINT);
        }
    });
    // Each modal call blocks, so the next step is queued before it: the outer call runs in the
    // main window's loop and opens the About box, whose loop runs the inner call, which opens the
    // message box.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            signaller.start(5);
            about.ShowMessage("over the About box");
            boxReturned = true;
        });
        aboutCode = about.DoModal();
    });
    const int mainCode = main.DoModal();

    // Has to run while the watch still lives. A box that did open would be answered and then
    // reported as a failure.
    const std::vector<Box> later = AnsweringBoxes([&] { main.ShowMessage("after the end"); });
    // The main window is destroyed before the application object, which must not keep a pointer to
    // it.
    app.SetMainWindow(nullptr);

    EXPECT_EQ(main.endsOfSession, 1);
    EXPECT_EQ(main.destroys, 1);
    EXPECT_EQ(mainCode, plat::kIdCancel);
    EXPECT_EQ(aboutCode, plat::kIdCancel);
    EXPECT_TRUE(boxReturned);
    EXPECT_TRUE(plat::qt::SessionHasEnded());
    EXPECT_TRUE(later.empty()) << "a box opened after the end of the session";
}

// Asks the window for the maximised state twice, as a title bar's button and as a window
// manager would, and returns its size and state afterwards.
struct AfterMaximise {
    QSize before;
    QSize after;
    Qt::WindowStates states;
};
AfterMaximise Maximise(QWidget* window) {
    AfterMaximise result{window->size(), {}, {}};
    // Asks the native window first and the widget second, so the window has to be shown already.
    // Each wait lets the event loop deliver the change and take it back before the next step.
    window->windowHandle()->setWindowStates(Qt::WindowMaximized);
    QTest::qWait(20);
    window->showMaximized();
    QTest::qWait(20);
    result.after = window->size();
    // Read from the native window, because a widget can hold a state of its own.
    result.states = window->windowHandle()->windowStates();
    return result;
}

// The dialogs and the message boxes have a fixed size: a maximise request changes nothing.
TEST(FixedSize, AMaximiseRequestLeavesDialogsAndMessageBoxesAtTheirSize) {
    TestDialog dialog;
    AfterMaximise main;
    AfterMaximise box;
    RunModal(dialog, [&] {
        main = Maximise(DialogWidget(dialog));
        // Queued before ShowMessage blocks, and run in the box's own loop; the click on OK then
        // lets ShowMessage return.
        QTimer::singleShot(0, [&] {
            auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(shown, nullptr);
            box = Maximise(shown);
            shown->button(QMessageBox::Ok)->click();
        });
        dialog.ShowMessage("Wpisz liczbę całkowitą.");
    });
    EXPECT_EQ(main.after, main.before);
    EXPECT_EQ(main.states, Qt::WindowNoState);
    EXPECT_EQ(box.after, box.before);
    EXPECT_EQ(box.states, Qt::WindowNoState);

    PlainDialog about(IDD_ABOUTBOX);
    AfterMaximise aboutBox;
    RunModal(about, [&] { aboutBox = Maximise(DialogWidget(about)); });
    EXPECT_EQ(aboutBox.after, aboutBox.before);
    EXPECT_EQ(aboutBox.states, Qt::WindowNoState);
}

TEST(Dialog, WithoutTheTemplateDoesNotRun) {
    PlainDialog missing(4242);
    // Called without RunModal, because no event loop starts that would run a script.
    EXPECT_EQ(missing.DoModal(), -1);
}

}  // namespace
