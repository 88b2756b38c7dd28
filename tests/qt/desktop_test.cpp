// The dialog among the desktop's other programs: what screen readers hear of its fields and
// its chart, read through Qt's accessibility interface, and Qt's own dialogs in Polish.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QDialog>
#include <QPushButton>
#include <QWidget>

#include "platform/app.h"
#include "platform/qt/tests/qt_testing.h"
#include "qt/dialog_driver.h"
#include "res/resource.h"
#include "ui/kalvintyDlg.h"

namespace kalvinty::test {
namespace {

// Returns what assistive technologies read of a control: its name, or its description.
std::string Accessible(const plat::Dialog& dialog, int id, QAccessible::Text text) {
    QWidget* widget = plat::qt::ControlWidget(dialog, id);
    QAccessibleInterface* accessible =
        widget != nullptr ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    return accessible != nullptr ? accessible->text(text).toStdString() : "(no interface)";
}

struct NamedControl {
    int id;
    const char* name;
};

// The seven number fields, the count and the name by their labels; the buttons by their
// texts.
constexpr NamedControl kNames[] = {
    {IDC_BIRTH_DAY, "Data urodzenia, dzień"},
    {IDC_BIRTH_MONTH, "Data urodzenia, miesiąc"},
    {IDC_BIRTH_YEAR, "Data urodzenia, rok"},
    {IDC_HOUR, "Godzina urodzenia"},
    {IDC_DAY, "Data kalvintu, dzień"},
    {IDC_MONTH, "Data kalvintu, miesiąc"},
    {IDC_YEAR, "Data kalvintu, rok"},
    {IDC_LIFE_DAYS, "Dni życia"},
    {IDC_NAME, "Imię"},
    {IDC_CHART, "Kalvint"},
    {IDC_COMPUTE, "Licz kalvint"},
    {IDC_PRINT, "Wydrukuj"},
    {IDC_ABOUT, "O Programie"},
    {plat::kIdCancel, "Koniec"},
};

TEST(Accessibility, EveryFieldIsNamedByItsLabelsAndTheChartSaysWhatItShows) {
    ScratchDirectory scratch;
    CKalvintyDlg dlg;
    DialogDriver driver(dlg);
    driver.Run([&](DialogDriver& d) {
        for (const NamedControl& control : kNames) {
            EXPECT_EQ(Accessible(dlg, control.id, QAccessible::Name), control.name);
        }
        EXPECT_EQ(Accessible(dlg, IDC_CHART, QAccessible::Description),
                  "Pusty wykres: „Licz kalvint” rysuje biorytmy");

        d.TypeWorkedExample();
        d.Click(IDC_COMPUTE);
        EXPECT_EQ(Accessible(dlg, IDC_CHART, QAccessible::Description),
                  "Biorytmy fizyczny, psychiczny i intelektualny przez 40 dni wokół 05.03.2001; "
                  "dni życia: 9434");

        // A date that does not exist blanks the chart, and its description with it.
        d.SetText(IDC_DAY, "31");
        d.SetText(IDC_MONTH, "2");
        d.Click(IDC_COMPUTE);
        EXPECT_EQ(d.TakeMessages(), std::vector<std::string>{"Nie ma takiej daty: 31.02.2001."});
        EXPECT_EQ(Accessible(dlg, IDC_CHART, QAccessible::Description),
                  "Pusty wykres: „Licz kalvint” rysuje biorytmy");
        d.Click(plat::kIdCancel);
    });
}

class ProgramApplication final : public plat::Application {
public:
    bool InitInstance() override { return false; }
};

// Qt's translation of its own texts is installed with qt6-translations-l10n.
TEST(QtTexts, ThePrintDialogIsPolish) {
    ScratchDirectory scratch;
    ProgramApplication application;
    application.SetInterfaceLanguage("pl");
    CKalvintyDlg dlg;
    DialogDriver driver(dlg);
    std::string title;
    std::vector<std::string> buttons;
    driver.Run([&](DialogDriver& d) {
        d.Click(IDC_PRINT, [&](QWidget* modal) {
            title = modal->windowTitle().toStdString();
            for (const QPushButton* button : modal->findChildren<QPushButton*>()) {
                buttons.push_back(button->text().toStdString());
            }
            static_cast<QDialog*>(modal)->reject();
        });
        d.Click(plat::kIdCancel);
    });
    EXPECT_EQ(title, "Drukowanie");
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), "Anuluj"), buttons.end())
        << "no button Anuluj (Cancel)";
}

}  // namespace
}  // namespace kalvinty::test
