// The Linux dialog as its user sees it, audited as the Windows program is on the screen
// under Wine (win32/screen_test.cpp): the same states in the same order, the same checks,
// on the offscreen platform's surface of the real widgets, which is what the screen shows.
// The print dialog is replaced by the tests' printer; the window manager, which shows the
// minimised window on Linux, is not there, so the icon is audited as the window gives it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "common/dialog_cases.h"
#include "common/screen_audit.h"
#include "platform/qt/tests/qt_testing.h"
#include "qt/dialog_driver.h"
#include "res/resource.h"
#include "ui/kalvintyDlg.h"

namespace kalvinty::test {
namespace {

namespace fs = std::filesystem;

// How long the dialog may take to show what a step asks for.
constexpr int kPatienceMs = 5000;

plat::Rect ToRect(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// The visible controls of a dialog window, in template order, in its coordinates.
std::vector<audit::Control> ControlsOf(QWidget* window, const plat::Dialog* dialog) {
    std::vector<audit::Control> controls;
    for (QObject* child : window->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget == nullptr || widget->isWindow() || !widget->isVisible()) {
            continue;
        }
        audit::Control control{audit::Kind::Chart, ToRect(widget->geometry()),
                               ToRect(widget->geometry()), ""};
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            control.kind = edit->isReadOnly() ? audit::Kind::ReadOnlyEdit : audit::Kind::Edit;
            control.text = edit->text().toStdString();
        } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            control.kind = audit::Kind::Button;
            control.text = button->text().toStdString();
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            const bool icon = !label->pixmap().isNull();
            control.kind = icon ? audit::Kind::Icon : audit::Kind::Text;
            control.text = label->text().toStdString();
        } else if (dialog != nullptr) {
            // The chart: its image is the client area, inside the frame.
            const QSize image = plat::qt::ControlImage(*dialog, IDC_CHART).size();
            const QRect g = widget->geometry();
            const QPoint inset((g.width() - image.width()) / 2, (g.height() - image.height()) / 2);
            control.client = ToRect(QRect(g.topLeft() + inset, image));
        }
        controls.push_back(control);
    }
    return controls;
}

// Audits the window's surface until the audit finds nothing or the dialog has had its time;
// returns the last audit's faults.
std::vector<std::string> AuditOnScreen(QWidget* window, const plat::Dialog* dialog,
                                       const plat::testing::ReferenceRaster* chart) {
    std::vector<std::string> faults;
    QElapsedTimer clock;
    clock.start();
    do {
        QApplication::processEvents();
        faults = audit::AuditDialog(OnScreen(window), ControlsOf(window, dialog), chart);
    } while (!faults.empty() && clock.elapsed() < kPatienceMs);
    return faults;
}

class ScreenAudit : public testing::Test {
protected:
    ScreenAudit() {
        scratch.Write("kalvint.txt", audit::kBirthDataFile);
        pdf = scratch.path() / "chart.pdf";
    }

    std::optional<plat::testing::ReferenceRaster> Expected(DialogDriver& d) const {
        const QSize image = plat::qt::ControlImage(dlg, IDC_CHART).size();
        return audit::ExpectedChart({image.width(), image.height()},
                                    [&d](int id) { return d.Text(id); });
    }

    void Enter(DialogDriver& d, audit::State state);

    ScratchDirectory scratch;
    fs::path pdf;
    bool acceptPrint = false;
    plat::qt::PrinterFactory printers{[this](QPrinter& printer) {
        if (!acceptPrint) {
            return false;
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        return true;
    }};
    CKalvintyDlg dlg{nullptr, printers};
    DialogDriver driver{dlg};
};

void ScreenAudit::Enter(DialogDriver& d, audit::State state) {
    switch (state) {
        case audit::State::Start:
            return;
        case audit::State::Computed: {
            for (const auto& [id, text] : audit::kTypedForm) {
                d.SetText(id, text);
            }
            d.Click(IDC_COMPUTE);
            EXPECT_EQ(d.Text(IDC_LIFE_DAYS), audit::kFormDays);
            return;
        }
        case audit::State::RangeMessageClosed:
            d.SetText(IDC_HOUR, audit::kOutOfRangeHour);
            d.Click(IDC_COMPUTE);
            EXPECT_EQ(d.TakeMessages(), std::vector<std::string>{OutOfRange(0, 24)});
            return;
        case audit::State::AboutBoxClosed: {
            bool shown = false;
            d.Click(IDC_ABOUT, [&shown](QWidget* about) {
                shown = true;
                EXPECT_EQ(about->windowTitle().toStdString(), "About kalvinty");
                const std::vector<audit::Control> controls = ControlsOf(about, nullptr);
                EXPECT_EQ(audit::CompareKinds(controls, audit::kAboutBoxKinds), "");
                EXPECT_EQ(audit::Lines(AuditOnScreen(about, nullptr, nullptr)), "")
                    << "the About box";
                for (QPushButton* ok : about->findChildren<QPushButton*>()) {
                    ok->click();
                }
            });
            EXPECT_TRUE(shown) << "no About box";
            return;
        }
        case audit::State::PrintCancelled:
            acceptPrint = false;
            d.Click(IDC_PRINT);
            return;
        case audit::State::Uncovered: {
            QWidget cover;
            cover.setGeometry(d.Widget()->frameGeometry());
            cover.setAutoFillBackground(true);
            cover.setPalette(QPalette(QColor(0xFF, 0x00, 0xFF)));
            cover.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&cover));
            return;
        }
        case audit::State::Printed:
            // A valid hour again, so that the printout's transfer shows no message.
            d.SetText(IDC_HOUR, audit::kFormHour);
            d.SetText(IDC_DAY, audit::kPrintedTargetDay);
            acceptPrint = true;
            d.Click(IDC_PRINT);
            EXPECT_EQ(d.TakeMessages(), std::vector<std::string>{});
            EXPECT_GT(fs::exists(pdf) ? fs::file_size(pdf) : 0, 1000u) << "no page printed";
            EXPECT_EQ(d.Text(IDC_LIFE_DAYS), audit::kPrintedDays);
            return;
        case audit::State::Restored: {
            QWidget* window = d.Widget();
            window->showMinimized();
            QApplication::processEvents();
            EXPECT_TRUE(window->isMinimized());
            // What a window manager shows for the minimised window: the window's icon.
            const QImage icon = window->windowIcon().pixmap(QSize(32, 32)).toImage();
            EXPECT_EQ(audit::AuditIcon(PixelsOf(icon), {0, 0, icon.width(), icon.height()}), "")
                << "the minimised window's icon";
            window->showNormal();
            QApplication::processEvents();
            return;
        }
    }
}

TEST_F(ScreenAudit, PaintsEveryControlInEveryState) {
    driver.Run([this](DialogDriver& d) {
        QWidget* window = d.Widget();
        ASSERT_EQ(audit::CompareKinds(ControlsOf(window, &dlg), audit::kMainDialogKinds), "");
        for (const audit::StateCase& state : audit::kStates) {
            SCOPED_TRACE(std::string(state.name));
            Enter(d, state.state);
            const std::optional<plat::testing::ReferenceRaster> chart =
                state.chart ? Expected(d) : std::nullopt;
            EXPECT_EQ(chart.has_value(), state.chart) << "the fields ask for no chart";
            EXPECT_EQ(audit::Lines(AuditOnScreen(window, &dlg, chart ? &*chart : nullptr)), "");
        }
        d.Click(plat::kIdCancel);
    });
}

}  // namespace
}  // namespace kalvinty::test
