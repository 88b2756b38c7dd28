#include "win32/dialog_steps.h"

#include <fstream>
#include <iterator>

#include "platform/win32/tests/win32_testing.h"

namespace kalvinty::win32test {

namespace fs = std::filesystem;
using plat::win32::DialogWindow;
using plat::win32::testing::FrontBox;
using plat::win32::testing::MessageBoxText;

ScratchDirectory::ScratchDirectory() : previous_(fs::current_path()) {
    // Test cases run one process each, one after another or side by side: the process id
    // keeps their directories apart.
    path_ = fs::temp_directory_path() / ("kalvinty-e2e-" + std::to_string(GetCurrentProcessId()));
    std::error_code ignored;
    fs::remove_all(path_, ignored);
    fs::create_directories(path_);
    fs::current_path(path_);
}

ScratchDirectory::~ScratchDirectory() {
    fs::current_path(previous_);
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string ScratchDirectory::Read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ScratchDirectory::Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
}

void Append(std::vector<Step>& steps, std::vector<Step> more) {
    for (Step& step : more) {
        steps.push_back(std::move(step));
    }
}

std::vector<Step> TypeForm(const plat::Dialog& dialog, const cases::Form& form) {
    std::vector<Step> steps;
    for (const cases::Field& field : cases::kFields) {
        steps.push_back(
            plat::win32::testing::TypeInto(dialog, field.id, std::string(form.*field.typed)));
    }
    return steps;
}

Step AnswerMessages(const plat::Dialog& dialog, std::vector<std::string>& texts) {
    return [&dialog, &texts] {
        const HWND window = DialogWindow(dialog);
        if (window == nullptr) {
            return false;
        }
        // The user acts only between messages: a box answered here has closed by the next
        // tick, and no tick falls between the end of one box and the start of the next.
        if (const HWND box = FrontBox(window)) {
            texts.push_back(MessageBoxText(box));
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            return false;
        }
        // A modal box not yet shown has already disabled the dialog.
        return IsWindowEnabled(window) != FALSE;
    };
}

Step AnswerModal(const plat::Dialog& dialog, std::function<void(HWND modal)> answer) {
    return [&dialog, answer = std::move(answer)] {
        const HWND window = DialogWindow(dialog);
        const HWND modal = window ? FrontBox(window) : nullptr;
        if (modal == nullptr) {
            return false;
        }
        answer(modal);
        return true;
    };
}

int FocusedId(HWND dialog) {
    const HWND focus = GetFocus();
    return focus != nullptr && IsChild(dialog, focus) ? GetDlgCtrlID(focus) : 0;
}

}  // namespace kalvinty::win32test
