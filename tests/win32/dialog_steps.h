// What the Windows end-to-end tests add to the scripted user of the platform tests: a
// whole form typed at once, the message boxes of one command answered until the dialog has
// its turn again, the print dialog answered, a directory of the test's own for the
// birth-data file, and the pixels of a control.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/cross_platform_cases.h"
#include "platform/dialog.h"
#include "platform/win32/tests/scripted_user.h"
#include "platform/win32/tests/snapshot.h"
#include "platform/win32/windows_api.h"

namespace kalvinty::win32test {

using plat::win32::testing::Step;

// Makes a fresh empty directory the current one for the life of the object.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The bytes of a file in the directory, line ends as they are; empty when it is missing.
    std::string Read(const std::string& name) const;
    void Write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

void Append(std::vector<Step>& steps, std::vector<Step> more);

// Steps that type every field of the form.
std::vector<Step> TypeForm(const plat::Dialog& dialog, const cases::Form& form);

// Waits until the command that the step before started has ended, answering each message
// box on the way with OK and keeping its text.
Step AnswerMessages(const plat::Dialog& dialog, std::vector<std::string>& texts);

// Waits for a modal window over the dialog (the print dialog, the About box) and hands it to
// answer, which closes it.
Step AnswerModal(const plat::Dialog& dialog, std::function<void(HWND modal)> answer);

// Returns the id of the dialog's control that has the keyboard focus, or 0.
int FocusedId(HWND dialog);

using plat::win32::testing::kBlackPixel;
using plat::win32::testing::kGreenPixel;
using plat::win32::testing::kRedPixel;
using plat::win32::testing::kWhitePixel;
using plat::win32::testing::Snapshot;

}  // namespace kalvinty::win32test
