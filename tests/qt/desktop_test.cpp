// The dialog among the desktop's other programs: what screen readers hear of its fields and
// its chart, read through Qt's accessibility interface, how its read-only field looks in
// light and dark palettes, and Qt's own dialogs in Polish.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "platform/app.h"
#include "platform/qt/tests/qt_testing.h"
#include "qt/dialog_driver.h"
#include "res/resource.h"
#include "res/tools/contrast.h"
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

QAccessibleInterface* InterfaceOf(const plat::Dialog& dialog, int id) {
    QWidget* widget = plat::qt::ControlWidget(dialog, id);
    return widget != nullptr ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

// Returns the texts of the labels that the control is labelled by.
std::vector<std::string> LabelledBy(const plat::Dialog& dialog, int id) {
    std::vector<std::string> labels;
    if (QAccessibleInterface* field = InterfaceOf(dialog, id)) {
        for (const auto& [label, relation] : field->relations(QAccessible::Label)) {
            labels.push_back(label->text(QAccessible::Name).toStdString());
        }
    }
    std::sort(labels.begin(), labels.end());
    return labels;
}

const std::string kColumnHeads = "dd        mm       rrrr";

// "Dni życia" can be read, not typed into: screen readers hear it read-only and not
// editable, while every other field is editable; it keeps its text for them to read.
TEST(Accessibility, TheCountIsReadOnlyAndTheOtherFieldsEditable) {
    ScratchDirectory scratch;
    CKalvintyDlg dlg;
    DialogDriver driver(dlg);
    driver.Run([&](DialogDriver& d) {
        for (const NamedControl& control : kNames) {
            QAccessibleInterface* field = InterfaceOf(dlg, control.id);
            ASSERT_NE(field, nullptr) << control.name;
            if (field->role() != QAccessible::EditableText) {
                continue;
            }
            const QAccessible::State state = field->state();
            const bool count = control.id == IDC_LIFE_DAYS;
            EXPECT_EQ(state.readOnly, count) << control.name;
            EXPECT_EQ(state.editable, !count) << control.name;
            ASSERT_NE(field->textInterface(), nullptr) << control.name;
        }
        d.TypeWorkedExample();
        d.Click(IDC_COMPUTE);
        QAccessibleInterface* count = InterfaceOf(dlg, IDC_LIFE_DAYS);
        EXPECT_EQ(count->text(QAccessible::Value).toStdString(), "9434");
        QAccessibleTextInterface* text = count->textInterface();
        EXPECT_EQ(text->characterCount(), 4);
        EXPECT_EQ(text->text(1, 3).toStdString(), "43");
        EXPECT_EQ(count->editableTextInterface(), nullptr);
        d.Click(plat::kIdCancel);
    });
}

// Each label over the start of a field is that field's label for screen readers.
TEST(Accessibility, FieldsAreLabelledByTheTextsOverThem) {
    ScratchDirectory scratch;
    CKalvintyDlg dlg;
    DialogDriver driver(dlg);
    driver.Run([&](DialogDriver& d) {
        using Labels = std::vector<std::string>;
        EXPECT_EQ(LabelledBy(dlg, IDC_BIRTH_DAY), (Labels{"Data urodzenia", kColumnHeads}));
        EXPECT_EQ(LabelledBy(dlg, IDC_HOUR), Labels{"Godzina"});
        EXPECT_EQ(LabelledBy(dlg, IDC_DAY), (Labels{"Data kalvintu", kColumnHeads}));
        EXPECT_EQ(LabelledBy(dlg, IDC_LIFE_DAYS), Labels{"Dni życia"});
        EXPECT_EQ(LabelledBy(dlg, IDC_NAME), Labels{"Imię"});
        // The month and the year stand under no label's start; their names say the label.
        EXPECT_EQ(LabelledBy(dlg, IDC_BIRTH_MONTH), Labels{});
        EXPECT_EQ(LabelledBy(dlg, IDC_YEAR), Labels{});
        d.Click(plat::kIdCancel);
    });
}

// Returns the colour that fills most of a field's face on the screen.
QColor FaceOf(QWidget* field) {
    const QImage shown = field->grab().toImage();
    std::map<QRgb, int> counts;
    for (int y = 3; y < shown.height() - 3; ++y) {
        for (int x = 3; x < shown.width() - 3; ++x) {
            ++counts[shown.pixel(x, y)];
        }
    }
    const auto most =
        std::max_element(counts.begin(), counts.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    return QColor(most->first);
}

// Like Windows, the read-only field shows the window's colour, in the desktop's light palette
// and in a dark one set while the dialog runs; the fields one types into show the base.
TEST(ReadOnlyField, ShowsTheWindowsColourInLightAndDarkPalettes) {
    ScratchDirectory scratch;
    const QPalette light = QApplication::palette();
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    CKalvintyDlg dlg;
    DialogDriver driver(dlg);
    driver.Run([&](DialogDriver& d) {
        for (const QPalette& palette : {light, dark}) {
            QApplication::setPalette(palette);
            QTest::qWait(20);
            const QWidget* window = d.Widget();
            EXPECT_EQ(FaceOf(plat::qt::ControlWidget(dlg, IDC_LIFE_DAYS)),
                      window->palette().color(QPalette::Window));
            EXPECT_EQ(FaceOf(plat::qt::ControlWidget(dlg, IDC_NAME)),
                      window->palette().color(QPalette::Base));
        }
        d.Click(plat::kIdCancel);
    });
    QApplication::setPalette(light);
}

// Panels and task bars show the window's icon outlined, so that it reads on dark ones too.
TEST(WindowIcon, ReadsOnDarkAndLightPanelsAtEverySize) {
    ScratchDirectory scratch;
    CKalvintyDlg dlg;
    DialogDriver driver(dlg);
    QIcon icon;
    driver.Run([&](DialogDriver& d) {
        icon = d.Widget()->windowIcon();
        d.Click(plat::kIdCancel);
    });
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_EQ(sizes.size(), 4);
    for (const QSize& size : sizes) {
        const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                pixels.push_back(image.pixel(x, y));
            }
        }
        const auto reading = kalvinty::icon::ReadOnPanels(pixels, size.width());
        EXPECT_TRUE(reading.Reads()) << size.width() << " px";
    }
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
