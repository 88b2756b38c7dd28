// A dialog over the main dialog's template with a small form of the same kinds of field:
// the birth day (1 to 31), the hour (0 to 24, stored before its range check) and the name.
// What its handlers see is kept for the tests to look at.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/resources.h"
#include "res/resource.h"

namespace plat::win32::testing {

class FormDialog : public Dialog {
public:
    explicit FormDialog(int templateId = IDD_KALVINTY_DIALOG) : Dialog(templateId) {}

    std::int32_t birthDay = 1;
    std::int32_t hour = 0;
    std::string name;
    StaticControl chart;
    Icon icon = LoadIconResource(IDR_MAINFRAME);

    std::function<void(FormDialog&)> onCompute;
    std::vector<unsigned> sysCommands;
    int nameCommands = 0;
    int destroyed = 0;
    std::string nameAtDestroy;

    using Dialog::GetSystemMenu;
    using Dialog::SetIcon;

protected:
    const MessageMap& GetMessageMap() const override {
        static constexpr MessageEntry kEntries[] = {
            msg::SysCommand<&FormDialog::OnSysCommand>(),
            msg::QueryDragIcon<&FormDialog::OnQueryDragIcon>(),
            msg::Command<&FormDialog::OnCompute>(IDC_COMPUTE),
            msg::Command<&FormDialog::OnNameCommand>(IDC_NAME),
            msg::Destroy<&FormDialog::OnDestroy>(),
        };
        static constexpr MessageMap kMap{&Dialog::BaseMessageMap, kEntries};
        return kMap;
    }

    void DoDataExchange(DataExchange& dx) override {
        Dialog::DoDataExchange(dx);
        dx.Control(IDC_CHART, chart);
        dx.Text(IDC_BIRTH_DAY, birthDay);
        dx.MinMax(birthDay, 1, 31);
        dx.Text(IDC_HOUR, hour);
        dx.MinMax(hour, 0, 24);
        dx.Text(IDC_NAME, name);
    }

    bool OnInitDialog() override {
        Dialog::OnInitDialog();
        if (Menu* menu = GetSystemMenu()) {
            const std::string about = LoadResourceString(IDS_ABOUTBOX);
            if (!about.empty()) {
                menu->AppendSeparator();
                menu->AppendItem(IDM_ABOUTBOX, about);
            }
        }
        SetIcon(icon, true);
        SetIcon(icon, false);
        return true;
    }

    void OnSysCommand(unsigned id) {
        sysCommands.push_back(id);
        if ((id & 0xFFF0) != IDM_ABOUTBOX) {
            DefaultSysCommand(id);
        }
    }
    Icon OnQueryDragIcon() { return icon; }
    void OnCompute() {
        if (onCompute) {
            onCompute(*this);
        }
    }
    // The name field is an edit: its notifications must not arrive as commands.
    void OnNameCommand() { ++nameCommands; }
    void OnDestroy() {
        ++destroyed;
        nameAtDestroy = GetItemText(IDC_NAME);
        DefaultDestroy();
    }
};

}  // namespace plat::win32::testing
