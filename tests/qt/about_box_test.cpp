// The About box of the Qt build, from the button and from the stand-in for the system menu,
// closed with OK, Escape and its close button. What both builds share of the main dialog is
// in common/dialog_test.cpp.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

#include "qt/dialog_driver.h"
#include "res/resource.h"
#include "ui/kalvintyDlg.h"

namespace kalvinty::test {
namespace {

// Member order matters: the scratch directory is there before the dialog is built and outlives it,
// and the driver holds a reference to the dialog.
class MainDialog : public testing::Test {
protected:
    const ScratchDirectory scratch;
    CKalvintyDlg dlg;
    DialogDriver driver{dlg};
};

enum class Opener { Button, SystemMenu };
enum class Closer { Ok, Escape, CloseButton };

// GoogleTest finds this by argument-dependent lookup and uses it when it prints the parameter
// tuple.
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

// MainDialog already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class AboutBox : public MainDialog,
                 public testing::WithParamInterface<std::tuple<Opener, Closer>> {};

TEST_P(AboutBox, OpensAndCloses) {
    const auto [opener, closer] = GetParam();
    std::string caption;
    bool closedIt = false;
    // The init-capture copies closer, since a C++17 lambda cannot capture a structured binding by
    // name.
    const auto answer = [&, closer = closer](QWidget* modal) {
        // The driver polls on a timer and may call this again while the box is still visible. The
        // flag is set before the box is answered, so a repeated call does nothing.
        if (closedIt) {
            return;
        }
        closedIt = true;
        caption = modal->windowTitle().toStdString();
        switch (closer) {
            case Closer::Ok:
                for (auto* button : modal->findChildren<QPushButton*>()) {
                    if (button->text() == "OK") {
                        button->click();
                    }
                }
                break;
            case Closer::Escape: {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                // The key goes straight to the box, whatever has the focus, and is handled before
                // sendEvent returns.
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
        // The box is answered inside the driver call above, so the flag must be set by now. The
        // main dialog must still be there: closing its About box may not end it.
        EXPECT_TRUE(closedIt);
        EXPECT_NE(d.Widget(), nullptr);
        d.Click(plat::kIdCancel);
    });
    EXPECT_EQ(caption, "About kalvinty");
}

// Two openers times three closers give six tests.
INSTANTIATE_TEST_SUITE_P(Ways, AboutBox,
                         testing::Combine(testing::Values(Opener::Button, Opener::SystemMenu),
                                          testing::Values(Closer::Ok, Closer::Escape,
                                                          Closer::CloseButton)));

}  // namespace
}  // namespace kalvinty::test
