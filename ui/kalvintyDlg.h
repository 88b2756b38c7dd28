// The main dialog: the form (birth date and hour, target date, first name), the life-day
// count, the screen chart and the printout; and the About box.
#pragma once

#include <string_view>

#include "model/calendar.h"
#include "model/curves.h"
#include "model/page.h"
#include "ui/StdAfx.h"

class CKalvintyDlg : public plat::Dialog {
public:
    // "Wydrukuj" asks the printers for its printer: the system's print dialog unless a test
    // brings its own.
    explicit CKalvintyDlg(plat::Dialog* parent = nullptr,
                          plat::PrinterChooser& printers = plat::SystemPrinterChooser());
    ~CKalvintyDlg() override = default;

protected:
    const plat::MessageMap& GetMessageMap() const override;
    void DoDataExchange(plat::DataExchange& dx) override;
    bool OnInitDialog() override;

    void OnSysCommand(unsigned id);
    void OnPaint();
    plat::Icon OnQueryDragIcon();
    void OnCompute();
    void OnPrint();
    void OnDestroy();
    void OnAbout();

private:
    // Transfers from the controls, counts the days of life and shows every member again.
    // Returns false, after telling the user, when the birth or target date does not exist.
    bool RunLifeDayOperation();
    // The birth and the target date as the members hold them.
    kalvinty::Birth Birth() const;
    kalvinty::CalendarDate Target() const;
    // Tells screen readers what the chart shows: the count and the target date, or that it
    // is empty.
    void DescribeChart();
    void PaintMinimized();
    // Prints the page of the curves sampled for it. Returns what to tell the user when the
    // document could not be started or the page not be printed, nothing when it was.
    std::optional<std::string_view> PrintPage(plat::PrinterContext& printer,
                                              kalvinty::PageUnits units);

    plat::PrinterChooser& m_printers;
    plat::StaticControl m_chart;
    std::int32_t m_birthDay = 0;
    std::int32_t m_birthMonth = 0;
    std::int32_t m_birthYear = 0;
    std::int32_t m_day = 0;
    std::int32_t m_month = 0;
    std::int32_t m_year = 0;
    std::int32_t m_hour = 0;
    // Empty while the dates entered do not exist, so that no count is shown for them.
    std::optional<std::int32_t> m_lifeDays = 0;
    // The target's serial of the last count of existing dates: the chart's day labels count
    // from it.
    double m_targetSerial = 0.0;
    std::string m_name;
    plat::Icon m_hIcon;

    // The chart's state. One dialog lives per process, so keeping it here rather than
    // beside the dialog changes nothing, and lets every dialog start from a clean state.
    kalvinty::CurveSet m_curves;
    kalvinty::ChartFrame m_screenFrame;
    bool m_chartMeasured = false;
    bool m_curvesReady = false;
};

class CAboutDlg : public plat::Dialog {
public:
    CAboutDlg();
    ~CAboutDlg() override = default;
};
