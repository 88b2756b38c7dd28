// Bad input through the real dialog: the catalogue of bad_input_cases.h, a line break
// pasted into a field, a printout of a huge name, and a damaged birth-data file at start.
// Nothing may crash, hang, show a wrong count or change "kalvint.txt" before the dialog
// closes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QPrinter>

#include "bad_input_cases.h"
#include "platform/qt/tests/qt_testing.h"
#include "qt/dialog_driver.h"
#include "res/resource.h"
#include "store/birth_data.h"
#include "ui/kalvintyDlg.h"

namespace kalvinty::test {
namespace {

namespace fs = std::filesystem;

bool DrawsAChart(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                return true;
            }
        }
    }
    return false;
}

void Type(DialogDriver& d, const std::vector<FieldText>& fields) {
    for (const FieldText& field : fields) {
        d.SetText(field.id, field.text);
    }
}

// Compares without printing a megabyte when they differ.
void ExpectText(const std::string& actual, const std::string& expected, int id) {
    if (expected.size() <= 100) {
        EXPECT_EQ(actual, expected) << "field " << id;
    } else {
        EXPECT_TRUE(actual == expected) << "field " << id << " shows " << actual.size()
                                        << " bytes, not the " << expected.size() << " typed";
    }
}

class BadInput : public testing::TestWithParam<BadInputCase> {
protected:
    ScratchDirectory scratch;
    CKalvintyDlg dlg;
    DialogDriver driver{dlg};
};

TEST_P(BadInput, GetsTheRuledOutcome) {
    const BadInputCase& c = GetParam();
    const fs::path file = scratch.path() / kBirthDataFileName;
    const std::string stored = FormatBirthData(kBaseBirth);
    WriteFile(file, stored);
    driver.Run([&](DialogDriver& d) {
        Type(d, BaseForm());
        d.Click(IDC_COMPUTE);
        ASSERT_EQ(d.TakeMessages(), std::vector<std::string>{});
        ASSERT_EQ(d.Text(IDC_LIFE_DAYS), kBaseCount);

        Type(d, c.typed);
        d.Click(IDC_COMPUTE);
        EXPECT_EQ(d.TakeMessages(), c.messages);
        if (c.focus != 0) {
            EXPECT_EQ(d.FocusedId(), c.focus);
        }
        EXPECT_EQ(d.Text(IDC_LIFE_DAYS), c.count);
        EXPECT_EQ(DrawsAChart(d.ChartImage()), c.chart);
        for (const FieldText& field : c.shown) {
            ExpectText(d.Text(field.id), field.text, field.id);
        }
        EXPECT_EQ(ReadFile(file), stored) << "the file changed while the dialog was open";
        d.Click(plat::kIdCancel);
    });
    EXPECT_EQ(ReadFile(file), FormatBirthData(c.saved));
}

INSTANTIATE_TEST_SUITE_P(Catalogue, BadInput, testing::ValuesIn(BadInputCatalogue()),
                         [](const testing::TestParamInfo<BadInputCase>& param) {
                             return param.param.name;
                         });

// A single-line field of this backend keeps a pasted line break; the text is then no
// integer, as it is when typed in by the tests above.
TEST(PastedInput, ALineBreakMakesTheTextNoInteger) {
    ScratchDirectory scratch;
    WriteFile(scratch.path() / kBirthDataFileName, FormatBirthData(kBaseBirth));
    CKalvintyDlg dlg;
    DialogDriver driver(dlg);
    driver.Run([&](DialogDriver& d) {
        Type(d, BaseForm());
        d.Click(IDC_COMPUTE);
        auto* edit = qobject_cast<QLineEdit*>(plat::qt::ControlWidget(dlg, IDC_BIRTH_MONTH));
        ASSERT_NE(edit, nullptr);
        QApplication::clipboard()->setText(QStringLiteral("2\r\n1999"));
        edit->selectAll();
        edit->paste();
        d.Click(IDC_COMPUTE);
        EXPECT_EQ(d.TakeMessages(), std::vector<std::string>{"Wpisz liczbę całkowitą."});
        EXPECT_EQ(d.FocusedId(), IDC_BIRTH_MONTH);
        EXPECT_EQ(d.Text(IDC_LIFE_DAYS), kBaseCount);
        d.Click(plat::kIdCancel);
    });
}

// A field takes a pasted text of any length; the Windows tests paste the same name.
TEST(PastedInput, AMegabyteNameIsKeptWhole) {
    ScratchDirectory scratch;
    const std::string name = MegabyteName();
    CKalvintyDlg dlg;
    DialogDriver driver(dlg);
    driver.Run([&](DialogDriver& d) {
        Type(d, BaseForm());
        auto* edit = qobject_cast<QLineEdit*>(plat::qt::ControlWidget(dlg, IDC_NAME));
        ASSERT_NE(edit, nullptr);
        QApplication::clipboard()->setText(QString::fromStdString(name));
        edit->selectAll();
        edit->paste();
        d.Click(IDC_COMPUTE);
        EXPECT_EQ(d.TakeMessages(), std::vector<std::string>{});
        const std::string shown = d.Text(IDC_NAME);
        EXPECT_EQ(shown.size(), name.size());
        EXPECT_TRUE(shown == name) << "the name came back changed";
        d.Click(plat::kIdCancel);
    });
}

// The header line runs off the page, but what it shows is the name as typed.
TEST(PrintedInput, AMegabyteNamePrintsAsItIs) {
    ScratchDirectory scratch;
    const fs::path pdf = scratch.path() / "chart.pdf";
    plat::qt::PrinterFactory printers([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        printer.setResolution(600);
        return true;
    });
    const std::string name = MegabyteName();
    CKalvintyDlg dlg(nullptr, printers);
    DialogDriver driver(dlg);
    driver.Run([&](DialogDriver& d) {
        Type(d, BaseForm());
        d.SetText(IDC_NAME, name);
        d.Click(IDC_PRINT);
        EXPECT_EQ(d.TakeMessages(), std::vector<std::string>{});
        EXPECT_EQ(d.Text(IDC_LIFE_DAYS), kBaseCount);
        d.Click(plat::kIdCancel);
    });
    ASSERT_TRUE(fs::exists(pdf));
    const std::string text = RunCommand("pdftotext '" + pdf.string() + "' -");
    // The first line is the header as far as the page shows it.
    const std::string shown = text.substr(0, text.find('\n'));
    const std::string header = "05 Marzec 2001 " + name + " 9434";
    EXPECT_GT(shown.size(), 100u) << text.substr(0, 400);
    EXPECT_EQ(shown, header.substr(0, shown.size()));
}

// The program reads the file once at start: a damaged one is shown as far as it reads and
// replaced by a complete record at the end.
TEST(StoredInput, ADamagedFileIsReadAsFarAsItGoesAndReplacedWhole) {
    ScratchDirectory scratch;
    const fs::path file = scratch.path() / kBirthDataFileName;
    WriteFile(file, std::string("12\r\n3\0\x1a\xff garbage", 16));
    CKalvintyDlg dlg;
    DialogDriver driver(dlg);
    driver.Run([](DialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_BIRTH_DAY), "12");
        EXPECT_EQ(d.Text(IDC_BIRTH_MONTH), "3");
        EXPECT_EQ(d.Text(IDC_BIRTH_YEAR), "0");
        EXPECT_EQ(d.Text(IDC_HOUR), "0");
        d.Click(plat::kIdCancel);
    });
    EXPECT_EQ(ReadFile(file), "12\n3\n0\n0");
}

TEST(StoredInput, AFolderNamedLikeTheFileIsNeitherReadNorReplaced) {
    ScratchDirectory scratch;
    const fs::path file = scratch.path() / kBirthDataFileName;
    fs::create_directory(file);
    CKalvintyDlg dlg;
    DialogDriver driver(dlg);
    driver.Run([](DialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_BIRTH_DAY), "0");
        EXPECT_EQ(d.Text(IDC_HOUR), "0");
        Type(d, BaseForm());
        d.Click(IDC_COMPUTE);
        EXPECT_EQ(d.Text(IDC_LIFE_DAYS), kBaseCount);
        d.Click(plat::kIdCancel);
    });
    EXPECT_TRUE(fs::is_directory(file));
}

}  // namespace
}  // namespace kalvinty::test
