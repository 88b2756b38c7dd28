// The catalogue of bad input of bad_input_cases.h on the Win32 dialog manager; the Linux
// tests run the same catalogue through the Qt backend. Nothing may crash, hang, show a wrong
// count or change "kalvint.txt" before the dialog closes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bad_input_cases.h"
#include "platform/app.h"
#include "platform/win32/tests/scripted_user.h"
#include "platform/win32/tests/win32_testing.h"
#include "platform/win32/unicode_win32.h"
#include "store/birth_data.h"
#include "ui/kalvintyDlg.h"
#include "win32/dialog_steps.h"

namespace kalvinty::win32test {
namespace {

using plat::win32::DialogWindow;
using plat::win32::testing::Click;
using plat::win32::testing::Inspect;
using plat::win32::testing::RunWith;
using plat::win32::testing::WaitForFocus;
using test::BadInputCase;
using test::FieldText;

class TestApplication : public plat::Application {
public:
    bool InitInstance() override { return false; }
};

// The file as this backend writes it: Windows line ends.
std::string OnDisk(const BirthData& data) {
    std::string text;
    for (const char c : FormatBirthData(data)) {
        if (c == '\n') {
            text += '\r';
        }
        text += c;
    }
    return text;
}

// Types the fields over in one step, in their order: the scripted user takes one step a
// tick, and typing field by field would make a catalogue this long crawl.
Step Type(const plat::Dialog& dialog, const std::vector<FieldText>& fields) {
    std::vector<std::pair<int, std::wstring>> texts;
    for (const FieldText& field : fields) {
        texts.emplace_back(field.id, plat::win32::Widen(field.text));
    }
    return [&dialog, texts = std::move(texts)] {
        const HWND window = DialogWindow(dialog);
        if (window == nullptr) {
            return false;
        }
        bool typed = true;
        for (const auto& [id, text] : texts) {
            typed = SetDlgItemTextW(window, id, text.c_str()) && typed;
        }
        return typed;
    };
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

// The dialog as the program's main window, started on the base birth data.
class KalvintyDialog : public testing::Test {
protected:
    KalvintyDialog() {
        app.SetMainWindow(&dlg);
        scratch.Write(kBirthDataFileName, OnDisk(test::kBaseBirth));
    }
    ~KalvintyDialog() override { app.SetMainWindow(nullptr); }

    TestApplication app;
    ScratchDirectory scratch;
    CKalvintyDlg dlg;
};

class BadInput : public KalvintyDialog, public testing::WithParamInterface<BadInputCase> {};

TEST_P(BadInput, GetsTheRuledOutcome) {
    const BadInputCase& c = GetParam();
    const std::string stored = scratch.Read(kBirthDataFileName);
    std::vector<std::string> baseMessages;
    std::vector<std::string> messages;
    std::vector<Step> steps = {Type(dlg, test::BaseForm())};
    steps.push_back(Click(dlg, IDC_COMPUTE));
    steps.push_back(AnswerMessages(dlg, baseMessages));
    steps.push_back(Inspect(
        dlg, [this](HWND) { EXPECT_EQ(dlg.GetItemText(IDC_LIFE_DAYS), test::kBaseCount); }));
    steps.push_back(Type(dlg, c.typed));
    steps.push_back(Click(dlg, IDC_COMPUTE));
    steps.push_back(AnswerMessages(dlg, messages));
    if (c.focus != 0) {
        steps.push_back(WaitForFocus(dlg));
    }
    steps.push_back(Inspect(dlg, [&](HWND window) {
        if (c.focus != 0) {
            EXPECT_EQ(FocusedId(window), c.focus);
        }
        EXPECT_EQ(dlg.GetItemText(IDC_LIFE_DAYS), c.count);
        EXPECT_EQ(!Snapshot::OfClientArea(GetDlgItem(window, IDC_CHART)).AllWhite(), c.chart);
        for (const FieldText& field : c.shown) {
            ExpectText(dlg.GetItemText(field.id), field.text, field.id);
        }
        EXPECT_EQ(scratch.Read(kBirthDataFileName), stored)
            << "the file changed while the dialog was open";
    }));
    steps.push_back(Click(dlg, plat::kIdCancel));
    EXPECT_EQ(RunWith(dlg, steps), plat::kIdCancel);
    EXPECT_EQ(baseMessages, std::vector<std::string>{});
    EXPECT_EQ(messages, c.messages);
    EXPECT_EQ(scratch.Read(kBirthDataFileName), OnDisk(c.saved));
}

INSTANTIATE_TEST_SUITE_P(Catalogue, BadInput, testing::ValuesIn(test::BadInputCatalogue()),
                         [](const testing::TestParamInfo<BadInputCase>& param) {
                             return param.param.name;
                         });

// Puts text on the clipboard and pastes it over the whole field, as Ctrl+V would.
Step Paste(const plat::Dialog& dialog, int id, const std::string& utf8) {
    return [&dialog, id, text = plat::win32::Widen(utf8)] {
        const HWND window = DialogWindow(dialog);
        const HWND field = window ? GetDlgItem(window, id) : nullptr;
        if (field == nullptr || !OpenClipboard(window)) {
            return false;
        }
        EmptyClipboard();
        const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
        const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
        bool placed = false;
        if (memory != nullptr) {
            std::memcpy(GlobalLock(memory), text.c_str(), bytes);
            GlobalUnlock(memory);
            placed = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
            if (!placed) {
                GlobalFree(memory);
            }
        }
        CloseClipboard();
        if (!placed) {
            return false;
        }
        SendMessageW(field, EM_SETSEL, 0, -1);
        SendMessageW(field, WM_PASTE, 0, 0);
        return true;
    };
}

// Unlike the Qt field, a single-line edit control keeps a pasted text only up to its first
// line break, so the rest never reaches the transfer; a text set whole keeps the line break
// and is no integer, as the catalogue has it.
using PastedInput = KalvintyDialog;

TEST_F(PastedInput, ALineBreakCutsTheTextAndTheRestIsLost) {
    std::vector<std::string> messages;
    const std::vector<Step> steps = {
        Type(dlg, test::BaseForm()),
        Paste(dlg, IDC_BIRTH_MONTH, "2\r\n1999"),
        Click(dlg, IDC_COMPUTE),
        AnswerMessages(dlg, messages),
        Inspect(dlg,
                [this](HWND) {
                    EXPECT_EQ(dlg.GetItemText(IDC_BIRTH_MONTH), "2");
                    // Born 7 February 1975, 89 days before the base form's 7 May.
                    EXPECT_EQ(dlg.GetItemText(IDC_LIFE_DAYS), "9523");
                }),
        Click(dlg, plat::kIdCancel),
    };
    RunWith(dlg, steps);
    EXPECT_EQ(messages, std::vector<std::string>{});
    EXPECT_EQ(scratch.Read(kBirthDataFileName), OnDisk({7, 2, 1975, 14}));
}

// A field takes a pasted text as long as on Linux: the edit control's default limit of
// 30 000 characters would keep only the start of it.
TEST_F(PastedInput, AMegabyteNameIsKeptWhole) {
    const std::string name = test::MegabyteName();
    std::vector<std::string> messages;
    std::string shown;
    const std::vector<Step> steps = {
        Type(dlg, test::BaseForm()),
        Paste(dlg, IDC_NAME, name),
        Click(dlg, IDC_COMPUTE),
        AnswerMessages(dlg, messages),
        Inspect(dlg, [this, &shown](HWND) { shown = dlg.GetItemText(IDC_NAME); }),
        Click(dlg, plat::kIdCancel),
    };
    RunWith(dlg, steps);
    EXPECT_EQ(messages, std::vector<std::string>{});
    EXPECT_EQ(shown.size(), name.size());
    EXPECT_TRUE(shown == name) << "the name came back changed";
}

}  // namespace
}  // namespace kalvinty::win32test
